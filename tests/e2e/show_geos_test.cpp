// petpeek-show on GEOS files built here from the format: the info block's
// report, the Convert form that --bytes writes, one VLIR record's bytes, and
// a hostile VLIR index; stdout, stderr and status compared byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

namespace {

class ShowGeos : public testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

std::string repeat(const std::string &piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// A frame with a bar down the middle and across lines 5 and 10.
std::vector<std::string> framed_icon()
{
    std::vector<std::string> icon(21, "#..........##..........#");
    icon[0] = icon[5] = icon[10] = icon[20] = std::string(24, '#');
    return icon;
}

// Bytes counting up by step from 0, modulo 256.
Bytes counting(std::size_t count, unsigned step)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(i * step);
    return out;
}

const Bytes sequential_data = counting(300, 7);
const Bytes record_0 = counting(20, 1);
const Bytes record_2 = counting(300, 3);
const Bytes made = hex("58 08 13 0D 23"); // 1988-08-19 13:35

const GeosInfo sequential_info{framed_icon(), 0x83, 6, 0, "Seq App     V1.0", "Some Author", "", "A sequential file"};
const GeosInfo vlir_info{framed_icon(), 0x83, 7, 1, "Write Image V2.1", "", "geoWrite    V2.1",
                         "FIRST LINE\rSECOND LINE"};

// A sequential application and a VLIR document of three slots (the
// second empty), then a USR file whose GEOS type byte is set but whose
// info block is off the disk.
Bytes geos_disk()
{
    D64Builder disk(35);
    // No next sector; records at 20/2 and 20/3, and the slot between empty.
    Bytes index = hex("00 FF 14 02 00 FF 14 03");
    index.resize(256, 0);
    disk.header("GEOS DISK", "GD", "2A")
        .entry(18, 1, 0, 0x83, "SEQAPP", 3)
        .start(18, 1, 0, 19, 1)
        .geos(18, 1, 0, 19, 0, 0, 6)
        .put(18, 1, 0x19, made)
        .put(19, 0, 0, geos_info_block(sequential_info))
        .chain({{19, 1}, {19, 2}}, sequential_data)
        .entry(18, 1, 1, 0x83, "VLIRDOC", 5)
        .start(18, 1, 1, 20, 0)
        .geos(18, 1, 1, 20, 1, 1, 7)
        .put(18, 1, 32 + 0x19, made)
        .put(20, 0, 0, index)
        .put(20, 1, 0, geos_info_block(vlir_info))
        .chain({{20, 2}}, record_0)
        .chain({{20, 3}, {20, 4}}, record_2)
        .entry(18, 1, 2, 0x83, "STRAY", 1)
        .start(18, 1, 2, 21, 0)
        .geos(18, 1, 2, 99, 0, 0, 4)
        .chain({{21, 0}}, text_bytes("PLAIN\r"));
    return disk.bytes;
}

std::string ascii_icon()
{
    std::string out;
    for (const std::string &line : framed_icon())
        out += (out.empty() ? "Icon:        " : "             ") + line + "\n";
    return out;
}

// Two pixel lines a text line: the first pair, with the frame's top, then
// a pair of plain lines, the pair with line 5 below, plain ones, the pair
// with line 10 above, more plain ones, and line 20 alone.
std::string block_icon()
{
    const std::string upper = "\u2588" + repeat("\u2580", 10) + "\u2588\u2588" + repeat("\u2580", 10) + "\u2588";
    const std::string lower = "\u2588" + repeat("\u2584", 10) + "\u2588\u2588" + repeat("\u2584", 10) + "\u2588";
    const std::string plain = "\u2588" + std::string(10, ' ') + "\u2588\u2588" + std::string(10, ' ') + "\u2588";
    const std::vector<std::string> lines{upper, plain, lower, plain, plain, upper,
                                         plain, plain, plain, plain, repeat("\u2580", 24)};
    std::string out;
    for (const std::string &line : lines)
        out += (out.empty() ? "Icon:        " : "             ") + line + "\n";
    return out;
}

std::string sequential_report(const std::string &icon)
{
    return "SEQAPP:\n"
           "GEOS type:   application\n"
           "Structure:   sequential, 300 bytes\n"
           "Class:       Seq App     V1.0\n"
           "Author:      Some Author\n"
           "Description: A sequential file\n" +
           icon;
}

const std::string vlir_report = "VLIRDOC:\n"
                                "GEOS type:   application data\n"
                                "Structure:   VLIR, 3 records\n"
                                "Class:       Write Image V2.1\n"
                                "Author:\n"
                                "Parent:      geoWrite    V2.1\n"
                                "Description: FIRST LINE\n"
                                "             SECOND LINE\n" +
                                ascii_icon() +
                                "Record 0:    20 bytes\n"
                                "Record 1:    none\n"
                                "Record 2:    300 bytes\n";

std::string text_of(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The Convert form's first block: the directory entry from its type byte
// on, with the tracks and sectors zero, then the signature.
Bytes signature_block(const std::string &name, std::uint8_t structure, std::uint8_t geos_type, const Bytes &date,
                      unsigned blocks)
{
    Bytes block{0x83, 0, 0};
    const Bytes padded_name = padded(name, 16, 0xA0);
    block.insert(block.end(), padded_name.begin(), padded_name.end());
    block.insert(block.end(), {0, 0, structure, geos_type});
    block.insert(block.end(), date.begin(), date.end());
    block.insert(block.end(), {static_cast<std::uint8_t>(blocks), 0});
    const Bytes signature = text_bytes("PRG formatted GEOS file V1.0");
    block.insert(block.end(), signature.begin(), signature.end());
    block.resize(254, 0);
    return block;
}

// The info block without its link.
Bytes info_part(const GeosInfo &info)
{
    const Bytes block = geos_info_block(info);
    return Bytes(block.begin() + 2, block.end());
}

Bytes joined(const std::vector<Bytes> &parts)
{
    Bytes out;
    for (const Bytes &part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST_F(ShowGeos, InfoBlockIconAndRecords)
{
    const ScratchFolder folder;
    folder.write("geos.d64", geos_disk());
    expect_cases({
        {{"geos.d64", "seqapp"}, sequential_report(ascii_icon()), "", 0},
        {{"geos.d64", "vlirdoc"}, vlir_report, "", 0},
        {{"--entry", "2", "geos.d64"}, vlir_report, "", 0},
        // No info block on the disk: a USR file as before.
        {{"geos.d64", "stray"}, "STRAY:\nPLAIN\n", "", 0},
    });
    setenv("LC_ALL", "C.UTF-8", 1);
    expect_cases({{{"geos.d64", "seqapp"}, sequential_report(block_icon()), "", 0}});
}

TEST_F(ShowGeos, BytesInTheConvertFormAndOneRecord)
{
    const ScratchFolder folder;
    folder.write("geos.d64", geos_disk());
    // A record's blocks and its last byte's index (bytes used + 1): 1 and
    // 21 for 20 bytes, none for the empty slot, 2 and 47 for 300 bytes;
    // every record but the last fills its blocks.
    Bytes sizes = hex("01 15 00 FF 02 2F");
    sizes.resize(254, 0);
    Bytes first_record = record_0;
    first_record.resize(254, 0);
    const Bytes vlir_form = joined({signature_block("VLIRDOC", 1, 7, made, 5), info_part(vlir_info), sizes,
                                    first_record, record_2});
    const Bytes sequential_form =
        joined({signature_block("SEQAPP", 0, 6, made, 3), info_part(sequential_info), sequential_data});
    expect_cases({
        {{"--bytes", "geos.d64", "vlirdoc"}, text_of(vlir_form), "", 0},
        {{"--bytes", "--entry", "1", "geos.d64"}, text_of(sequential_form), "", 0},
        {{"--entry", "2", "--record", "0", "geos.d64"}, text_of(record_0), "", 0},
        {{"--bytes", "--entry", "2", "--record", "2", "geos.d64"}, text_of(record_2), "", 0},
        {{"--entry", "2", "--record", "1", "geos.d64"}, "", "geos.d64: record 1 of entry 2 holds no data\n", 1},
        {{"--entry", "2", "--record", "3", "geos.d64"}, "", "geos.d64: entry 2 has no record 3\n", 1},
        {{"--entry", "1", "--record", "0", "geos.d64"}, "", "geos.d64: entry 1 is no GEOS VLIR file\n", 1},
        {{"--entry", "3", "--record", "0", "geos.d64"}, "", "geos.d64: entry 3 is no GEOS VLIR file\n", 1},
    });
}

// The sectors of a chain of count sectors from track 1 sector 0 on,
// each track in turn, skipping the directory's.
std::vector<std::pair<int, int>> long_chain(const D64Builder &disk, std::size_t count)
{
    std::vector<std::pair<int, int>> sectors;
    for (int track = 1; sectors.size() < count; ++track)
        for (int sector = 0; track != 18 && sector < disk.sectors[static_cast<std::size_t>(track)] &&
                             sectors.size() < count;
             ++sector)
            sectors.push_back({track, sector});
    return sectors;
}

TEST_F(ShowGeos, AHostileIndexStaysWithinTheDisk)
{
    // One chain of 300 sectors. HOSTILE's first record starts 50 sectors
    // into it, and all but four of its 127 slots point there too; one
    // points at the index sector, one at a sector that links to itself,
    // one off the disk. BIG's only record is the whole chain, longer than
    // the Convert form can say.
    D64Builder disk(35);
    const std::vector<std::pair<int, int>> chain = long_chain(disk, 300);
    Bytes index(256, 0x00);
    index[1] = 0xFF;
    for (std::size_t n = 0; n < 127; ++n) {
        index[2 + 2 * n] = static_cast<std::uint8_t>(chain[50].first);
        index[3 + 2 * n] = static_cast<std::uint8_t>(chain[50].second);
    }
    const Bytes odd_slots = hex("1F 00 20 00 63 00"); // slots 2, 3 and 4
    std::copy(odd_slots.begin(), odd_slots.end(), index.begin() + 6);
    Bytes big_index(256, 0);
    big_index[1] = 0xFF;
    big_index[2] = 1;
    GeosInfo info{framed_icon(), 0x83, 3, 1, "Hostile     V1.0", "", "", ""};
    disk.header("HOSTILE", "HO", "2A")
        .entry(18, 1, 0, 0x83, "HOSTILE", 2)
        .start(18, 1, 0, 31, 0)
        .geos(18, 1, 0, 31, 1, 1, 3)
        .put(31, 0, 0, index)
        .put(31, 1, 0, geos_info_block(info))
        .put(32, 0, 0, hex("20 00"))
        .chain(chain, counting(300 * 254, 1))
        .entry(18, 1, 1, 0x83, "BIG", 2)
        .start(18, 1, 1, 33, 0)
        .geos(18, 1, 1, 33, 1, 1, 3)
        .put(33, 0, 0, big_index)
        .put(33, 1, 0, geos_info_block(info));
    const ScratchFolder folder;
    folder.write("hostile.d64", disk.bytes);

    const std::string twice = " is reached twice (a loop)\n";
    const std::string other = " belongs to another part of the file\n";
    std::string records = "Record 0:    63500 bytes\n"
                          "Record 1:    0 bytes, not read to its end: track 3 sector 8" + other +
                          "Record 2:    0 bytes, not read to its end: track 31 sector 0" + other +
                          "Record 3:    254 bytes, not read to its end: track 32 sector 0" + twice +
                          "Record 4:    0 bytes, not read to its end: a link leads to track 99 sector 0, "
                          "which the disk does not have\n";
    for (int n = 5; n < 127; ++n)
        records += "Record " + std::to_string(n) + ":" + std::string(n < 10 ? 4 : n < 100 ? 3 : 2, ' ') +
                   "0 bytes, not read to its end: track 3 sector 8" + other;
    const std::string head = "GEOS type:   data file\n"
                             "Structure:   VLIR, 127 records\n"
                             "Class:       Hostile     V1.0\n"
                             "Author:\n"
                             "Description:\n" +
                             ascii_icon();
    const RunResult shown = run_petpeek({"hostile.d64", "hostile"});
    EXPECT_EQ(shown.out, "HOSTILE:\n" + head + records);
    EXPECT_EQ(shown.status, 1);

    // The Convert form: the first record's 250 blocks, the looping one's
    // block, and for every other slot none.
    Bytes sizes;
    for (std::size_t n = 0; n < 127; ++n) {
        const Bytes pair = n == 0 ? hex("FA FF") : n == 3 ? hex("01 FF") : hex("00 FF");
        sizes.insert(sizes.end(), pair.begin(), pair.end());
    }
    const Bytes data = counting(300 * 254, 1);
    const Bytes first(data.begin() + 50 * 254, data.end());
    // The looping sector holds its link and zeros.
    const RunResult bytes = run_petpeek({"--bytes", "hostile.d64", "hostile"});
    EXPECT_EQ(bytes.out, text_of(joined({signature_block("HOSTILE", 1, 3, Bytes(5, 0), 2), info_part(info), sizes,
                                         first, Bytes(254, 0)})));
    EXPECT_EQ(bytes.err, "hostile.d64: not read to its end: track 3 sector 8" + other);
    EXPECT_EQ(bytes.status, 1);

    expect_cases({
        {{"--bytes", "hostile.d64", "big"},
         "",
         "hostile.d64: a record is longer than the Convert form holds (255 blocks)\n",
         1},
        {{"--entry", "2", "--record", "0", "hostile.d64"}, text_of(data), "", 0},
        {{"--entry", "1", "--record", "3", "hostile.d64"}, std::string(254, '\0'),
         "hostile.d64: not read to its end: track 32 sector 0" + twice, 1},
    });
}

} // namespace
