// The T64 directory lister: the raw tape name, the table, every slot up
// to the count, and images shorter than their header or their count.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/t64_lister.h"

static std::string tape(const Bytes &bytes)
{
    return report_of(list_t64_directory, bytes);
}

static const char head[] =
    "Filename            C64s     1541 Start/End\n"
    "=============================================\n";

TEST(T64Lister, WorkedExample)
{
    EXPECT_EQ(tape(worked_tape()), worked_tape_report);
}

TEST(T64Lister, NoFiles)
{
    T64Builder t(text_bytes("EMPTY"), 0, 4);
    t.entry(0, 1, 0x82, 0x0801, 0x0900, text_bytes("IGNORED"));
    EXPECT_EQ(tape(t.bytes), std::string("Name: \"EMPTY\"\n") + head + "No files found.\n");
}

TEST(T64Lister, CountDecidesHowManySlotsAreListed)
{
    T64Builder t(text_bytes("T"), 1, 3);
    t.entry(0, 1, 0x82, 0xC000, 0xC100, padded("ONE", 16, 0xA0));
    t.entry(1, 1, 0x82, 0xC000, 0xC100, padded("TWO", 16, 0xA0));
    EXPECT_EQ(tape(t.bytes), std::string("Name: \"T\"\n") + head +
                                 "ONE\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0    "
                                 "Normal   PRG  $c000-$c100\n");
}

TEST(T64Lister, EntryTypesAndFileTypes)
{
    T64Builder t(text_bytes("TYPES"), 6, 6);
    const Bytes name = padded("X", 16, ' ');
    t.entry(0, 0, 0x81, 0, 0xFFFF, name);
    t.entry(1, 2, 0x01, 0xABCD, 0x1234, name);
    t.entry(2, 3, 0xC2, 1, 2, name);
    t.entry(3, 4, 0x84, 1, 2, name);
    t.entry(4, 255, 0xFF, 1, 2, name);
    t.entry(5, 1, 0xC4, 1, 2, hex("AB C0 C2 EB 20 20 20 20 20 20 20 20 20 20 20 20"));
    const std::string x = "X                   ";
    EXPECT_EQ(tape(t.bytes), std::string("Name: \"TYPES\"\n") + head +
                                 x + "Free     SEQ  $0000-$ffff\n" +
                                 x + "Unknown  ???  $abcd-$1234\n" +
                                 x + "Snapshot PRG< $0001-$0002\n" +
                                 x + "Unknown  REL  $0001-$0002\n" +
                                 x + "Unknown  ???  $0001-$0002\n" +
                                 "+-|@                " + "Normal   REL< $0001-$0002\n");
}

TEST(T64Lister, TapeNameIsPrintedAsStored)
{
    Bytes name = text_bytes("AB");
    name.insert(name.end(), {0xA0, 0x01, 0xFF, 0x7F});
    T64Builder t(name, 0, 0);
    EXPECT_EQ(tape(t.bytes), std::string("Name: \"AB\xA0\x01\xFF\x7F\"\n") + head + "No files found.\n");

    // Exactly 24 bytes without a zero: the whole field, nothing after it.
    T64Builder full(padded("FULL", 24, 'x'), 0, 0);
    full.bytes.push_back('Z');
    EXPECT_EQ(tape(full.bytes), std::string("Name: \"FULLxxxxxxxxxxxxxxxxxxxx\"\n") + head + "No files found.\n");
}

TEST(T64Lister, CountBeyondTheImageListsOnlyWholeEntries)
{
    T64Builder t(text_bytes("SHORT"), 500, 2);
    t.entry(0, 1, 0x82, 0x0801, 0x0900, padded("A", 16, ' '));
    t.entry(1, 1, 0x82, 0x0801, 0x0900, padded("B", 16, ' '));
    Bytes bytes = t.bytes;
    bytes.resize(bytes.size() - 1); // the second entry lacks its last byte
    EXPECT_EQ(tape(bytes), std::string("Name: \"SHORT\"\n") + head +
                               "A                   Normal   PRG  $0801-$0900\n");
}

TEST(T64Lister, ImageShorterThanItsHeader)
{
    // Detection lets 7-byte images through. The name is what is present
    // of it; a missing count means no files.
    EXPECT_EQ(tape(text_bytes("C64S ta")), std::string("Name: \"\"\n") + head + "No files found.\n");
    Bytes cut = T64Builder(text_bytes("CUT NAME"), 3, 3).bytes;
    cut.resize(40 + 3);
    EXPECT_EQ(tape(cut), std::string("Name: \"CUT\"\n") + head);
    cut.resize(37);
    EXPECT_EQ(tape(cut), std::string("Name: \"\"\n") + head + "No files found.\n");
}
