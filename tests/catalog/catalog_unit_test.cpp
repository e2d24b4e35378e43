// petpeek-catalog's parts called directly: the digests against their
// published test values, the JSON strings, and the records of each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "capture.h"
#include "catalog/catalog_digest.h"
#include "catalog/catalog_entry.h"
#include "catalog/catalog_query.h"
#include "catalog/catalog_store.h"
#include "fixtures.h"
#include "viewers/basic_lister.h"

static std::vector<CatalogEntry> entries_of(const std::string &name, const Bytes &bytes)
{
    return entries_of_bytes(name, "", bytes.data(), bytes.size());
}

// FIPS 180's "abc" and the empty message; CRC-32's check value of
// "123456789", as the CRC catalogues give it for CRC-32/ISO-HDLC.
TEST(CatalogDigest, PublishedValues)
{
    const Bytes abc = text_bytes("abc");
    EXPECT_EQ(sha1_hex(abc.data(), abc.size()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_hex(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    const Bytes check = text_bytes("123456789");
    EXPECT_EQ(crc32_hex(check.data(), check.size()), "cbf43926");
    EXPECT_EQ(crc32_hex(nullptr, 0), "00000000");
}

TEST(CatalogJson, StringsForPython)
{
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"esc\x1b\n\x7f", "\"esc\\u001b\\u000a\\u007f\""},
        {"Gr\xc3\xbc\xc3\x9f" "e", "\"Gr\xc3\xbc\xc3\x9f" "e\""},        // valid UTF-8 stays
        {"\xff\xc3", "\"\\udcff\\udcc3\""},                            // no UTF-8: surrogateescape
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},                 // an encoded surrogate is none
        {"\xe0\x80\xaf", "\"\\udce0\\udc80\\udcaf\""},                 // overlong
        {"\xf0\x9f\xaf\x80", "\"\xf0\x9f\xaf\x80\""},                  // the legacy block's glyphs
    };
    for (const auto &c : cases)
        EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

TEST(CatalogEntries, KindNamesGoBothWays)
{
    for (int k = 0; k <= KIND_PC64; ++k) {
        FileKind kind;
        ASSERT_TRUE(kind_of_name(kind_name(static_cast<FileKind>(k)), kind));
        EXPECT_EQ(kind, k);
    }
    FileKind kind;
    EXPECT_FALSE(kind_of_name("tap", kind));
}

// The listing is the lister's own: the same text that petpeek-show writes
// into a pipe.
TEST(CatalogEntries, BasicTextAsTheListerWritesIt)
{
    // 10 POKE53280,0 : 20 PRINT "HI"
    const Bytes program = hex("01 08  0E 08 0A 00 97 35 33 32 38 30 2C 30 00"
                              "  19 08 14 00 99 20 22 48 49 22 00  00 00");
    const auto entries = entries_of("border.prg", program);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, KIND_BASIC);
    EXPECT_EQ(entries[0].basic, "10 POKE53280,0\n20 PRINT \"HI\"\n");
    const ExactCopy copy(program);
    EXPECT_EQ(entries[0].basic, capture_stdout([&] { list_basic_program(copy.image(), 0x0801, VIEW_C64); }));
    EXPECT_EQ(entries[0].load_address, 0x0801);
    EXPECT_EQ(entries[0].size, static_cast<std::int64_t>(program.size()));
}

TEST(CatalogEntries, TuneTexts)
{
    Bytes tune = psid_header("Commando", "Rob Hubbard", "1985 Elite", 1, 1, 0x1000, 0x1003);
    tune.push_back(0x00);
    tune.push_back(0x10);
    const auto entries = entries_of("commando.sid", tune);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, KIND_PSID);
    EXPECT_EQ(entries[0].tune_name, "Commando");
    EXPECT_EQ(entries[0].tune_author, "Rob Hubbard");
    EXPECT_EQ(entries[0].tune_released, "1985 Elite");
    // A load address of 0 in the header: the data's first two bytes.
    EXPECT_EQ(entries[0].load_address, 0x1000);
}

// A disk's name and ID in the forms of its header; the padding of
// shifted spaces is not part of them.
TEST(CatalogEntries, DiskNameAndId)
{
    const D64Builder disk = D64Builder().header("GAMES DISK", "G1", "2A");
    const auto entries = entries_of("games.d64", disk.bytes);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, KIND_D64);
    EXPECT_EQ(entries[0].disk_name, "GAMES DISK");
    EXPECT_EQ(entries[0].disk_ascii, "GAMES DISK");
    EXPECT_EQ(entries[0].disk_id, "G1");
    EXPECT_EQ(entries[0].load_address, -1);
}

// A PC64 container's C64 name with ESC in it: stored as it is, shown as
// a control picture on a UTF-8 screen and as "@" where petpeek's pipe
// form shows it.
TEST(CatalogEntries, ControlBytesInAName)
{
    Bytes container = text_bytes("C64File");
    container.push_back(0);
    const Bytes name = text_bytes("ESC\x1bNAME");
    container.insert(container.end(), name.begin(), name.end());
    container.resize(26, 0);
    container.push_back(0x01);
    container.push_back(0x08);
    const auto entries = entries_of("esc.p00", container);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, KIND_PC64);
    EXPECT_EQ(entries[0].name, "ESC\x1bNAME");
    EXPECT_EQ(entries[0].name_shown, "ESC\xe2\x90\x9bNAME");
    EXPECT_EQ(entries[0].name_ascii, "ESC@NAME");
    EXPECT_EQ(entries[0].load_address, 0x0801);
}

TEST(CatalogStore, DefaultPlaceByXdg)
{
    const struct {
        const char *data_home;
        const char *home;
        const char *path;
    } cases[] = {
        {"/data", "/home/u", "/data/petpeek/catalogue.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        {"", "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        // A relative XDG_DATA_HOME is one to ignore.
        {"data", "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        {nullptr, nullptr, ""},
    };
    const char *data_before = std::getenv("XDG_DATA_HOME");
    const char *home_before = std::getenv("HOME");
    const std::string data_saved = data_before ? data_before : "", home_saved = home_before ? home_before : "";
    for (const auto &c : cases) {
        c.data_home ? setenv("XDG_DATA_HOME", c.data_home, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(default_catalogue_path(), c.path);
    }
    data_before ? setenv("XDG_DATA_HOME", data_saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home_before ? setenv("HOME", home_saved.c_str(), 1) : unsetenv("HOME");
}
