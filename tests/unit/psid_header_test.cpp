// The PSID header summary: texts as stored, big-endian words, and files
// that end inside the header.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/psid_header.h"

static std::string summary(const Bytes &bytes)
{
    return report_of(show_psid_header, bytes);
}

static const char table_head[] =
    "Songs  Default Init  Play \n"
    "==========================\n";

TEST(PsidHeader, WorkedExample)
{
    EXPECT_EQ(summary(worked_tune()), worked_tune_report);
}

TEST(PsidHeader, TextFields)
{
    const std::string full32(32, 'N');
    Bytes bytes = psid_header(full32, "", "1987 \xA9 Latin-1 \xE9", 256, 0, 0, 0xABCD);
    // The author field is empty; the name fills its 32 bytes and is
    // followed directly by the author field, which must not show.
    EXPECT_EQ(summary(bytes),
              "Name:       " + full32 + "\n"
              "Author:     \n"
              "Copyright:  1987 \xA9 Latin-1 \xE9\n\n" +
                  table_head + "256    0       $0000 $abcd\n");
}

TEST(PsidHeader, TextsFillingTheirWholeField)
{
    // Each field holds 32 bytes and no zero, and the bytes that follow it
    // are not zero either, so a text read past its field would show.
    const std::string name(32, 'N'), author(32, 'A'), released(32, 'R');
    Bytes bytes = psid_header(name, author, released, 1, 1, 0x1000, 0x1003);
    for (std::size_t i = 118; i < bytes.size(); ++i)
        bytes[i] = 'X';
    EXPECT_EQ(summary(bytes), "Name:       " + name + "\nAuthor:     " + author + "\nCopyright:  " + released +
                                  "\n\n" + table_head + "1      1       $1000 $1003\n");
    // The same when the file ends right after the last text field.
    bytes.resize(118);
    EXPECT_EQ(summary(bytes), "Name:       " + name + "\nAuthor:     " + author + "\nCopyright:  " + released +
                                  "\n\n" + table_head + "1      1       $1000 $1003\n");
}

TEST(PsidHeader, ControlBytesAreWrittenAsStored)
{
    Bytes bytes = psid_header("A\x01" "B", std::string("\x1B[2J\r", 6), "\x7F\x80\xFF", 1, 1, 0, 0);
    bytes[22 + 4] = 'Z'; // past the name's terminator: not shown
    EXPECT_EQ(summary(bytes), std::string("Name:       A\x01" "B\nAuthor:     \x1B[2J\r\nCopyright:  \x7F\x80\xFF\n\n") +
                                  table_head + "1      1       $0000 $0000\n");
}

TEST(PsidHeader, LargestValues)
{
    EXPECT_EQ(summary(psid_header("", "", "", 65535, 65535, 0xFFFF, 0xFFFF)),
              std::string("Name:       \nAuthor:     \nCopyright:  \n\n") + table_head +
                  "65535  65535   $ffff $ffff\n");
}

TEST(PsidHeader, FileEndingInsideTheHeader)
{
    // What lies past the end reads as zero bytes: a cut text ends where the
    // file does, a missing word shows as 0.
    Bytes bytes = psid_header("Tune", "Someone Unnamed", "", 5, 2, 0x1000, 0x1003);
    bytes.resize(54 + 7);
    EXPECT_EQ(summary(bytes), std::string("Name:       Tune\nAuthor:     Someone\nCopyright:  \n\n") + table_head +
                                  "5      2       $1000 $1003\n");
    bytes.resize(15);
    EXPECT_EQ(summary(bytes), std::string("Name:       \nAuthor:     \nCopyright:  \n\n") + table_head +
                                  "0      0       $1000 $1003\n");
    EXPECT_EQ(summary(text_bytes("PSID")), std::string("Name:       \nAuthor:     \nCopyright:  \n\n") +
                                               table_head + "0      0       $0000 $0000\n");
}
