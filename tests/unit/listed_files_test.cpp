// The files of a disk as the web page lists and saves them: the name shown,
// the name saved under (a safe file name, its tail by type) and the bytes
// that petpeek-show --bytes --entry writes.
#include "show/page_listing.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

const Bytes program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");

struct ListedCase {
    std::uint8_t type;
    Bytes name;
    const char *shown;
    const char *save_name;
    bool has_data;
};

// Each a D64 entry: a slash, a dot, a blank and a star become "_" (and
// the C64's left arrow, 0x5F, which ASCII has as "_", is kept); a
// leading dot too, so that no saved file is hidden; the type picks the
// tail, and a file without data keeps its name.
const ListedCase listed_cases[] = {
    {0x82, text_bytes("HELLO"), "HELLO", "HELLO.prg", true},
    {0x81, text_bytes("A/B.C D*"), "A/B.C D*", "A_B_C_D_.seq", true},
    {0x83, text_bytes(".."), "..", "__.usr", true},
    {0x84, text_bytes("REC-1_2"), "REC-1\u21902", "REC-1_2.rel", true},
    {0x80, text_bytes("----"), "----", "----.prg", false},
};

TEST(ListedFiles, NamesShownAndSavedAndTheBytesOfEach)
{
    D64Builder disk(35);
    disk.header("LISTED", "01", "2A");
    int slot = 0;
    for (const ListedCase &c : listed_cases) {
        disk.entry(18, 1, slot, c.type, c.name, 1);
        if (c.has_data)
            disk.start(18, 1, slot, 1, slot, c.type == 0x84 ? 10 : 0).chain({{1, slot}}, program);
        ++slot;
    }
    std::vector<ListedFile> files;
    ASSERT_TRUE(list_image_files("listed.d64", disk.bytes.data(), disk.bytes.size(), files));
    ASSERT_EQ(files.size(), std::size(listed_cases));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(listed_cases[i].save_name);
        EXPECT_EQ(files[i].shown, listed_cases[i].shown);
        EXPECT_EQ(files[i].save_name, listed_cases[i].save_name);
        EXPECT_EQ(files[i].has_data, listed_cases[i].has_data);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(image_file_bytes("listed.d64", disk.bytes.data(), disk.bytes.size(), i, bytes));
        EXPECT_EQ(bytes, listed_cases[i].has_data ? program : Bytes{});
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(image_file_bytes("listed.d64", disk.bytes.data(), disk.bytes.size(), files.size(), bytes));
    EXPECT_FALSE(list_image_files("listed.prg", program.data(), program.size(), files));
}

TEST(ListedFiles, AGeosFileIsSavedInTheConvertForm)
{
    // A sequential GEOS file of one sector: its Convert form is the
    // entry and signature, the info block, then the data.
    const GeosInfo info{std::vector<std::string>(21, std::string(24, '#')), 0x83, 6, 0, "App", "", "", ""};
    D64Builder disk(35);
    disk.header("LISTED", "01", "2A")
        .entry(18, 1, 0, 0x83, "APP", 2)
        .start(18, 1, 0, 1, 1)
        .geos(18, 1, 0, 1, 0, 0, 6)
        .put(1, 0, 0, geos_info_block(info))
        .chain({{1, 1}}, program);
    std::vector<ListedFile> files;
    ASSERT_TRUE(list_image_files("listed.d64", disk.bytes.data(), disk.bytes.size(), files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].save_name, "APP.cvt");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(image_file_bytes("listed.d64", disk.bytes.data(), disk.bytes.size(), 0, bytes));
    ASSERT_EQ(bytes.size(), 2 * 254 + program.size());
    EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 58), "PRG formatted GEOS file V1.0");
    const Bytes block = geos_info_block(info);
    EXPECT_EQ(Bytes(bytes.begin() + 254, bytes.begin() + 508), Bytes(block.begin() + 2, block.end()));
    EXPECT_EQ(Bytes(bytes.begin() + 508, bytes.end()), program);
}

} // namespace
