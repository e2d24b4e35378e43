// The disk reader on disks built here for each drive: geometry, directory,
// the bytes of files by their chains and each way a chain fails.
#include "disk/disk_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "capture.h"
#include "cli/dispatch.h"
#include "disk/disk_listing.h"
#include "fixtures.h"

namespace {

// Tests the disk reader on images made by D64Builder for seven disk formats, and the tape reader
// on one built tape. The usual path is to build the disk, take an ExactCopy, call read_directory,
// then either capture what write_disk_directory prints or pass an entry's index to read_file. A
// file comes back as the bytes read so far plus a stop record, which chain_fault_text turns into a
// message. Expected values are worked out by hand or filled in by counting, so a wrong sector,
// order or length shows up as a difference.
struct GeometryCase {
    DiskFormat format;
    Drive drive;
    std::int32_t size;
    // The size with one error byte added per block: 174848 / 256 = 683, and 174848 + 683 = 175531.
    // It is 0 where the format has no such variant.
    std::int32_t error_size;
    unsigned track; // a track and sector, and its block number
    unsigned sector;
    std::int32_t block;
};

// Block numbers worked out from the zones: D71 track 36 follows the 683
// blocks of side one; D81 track 40 follows 39 tracks of 40; D80 track 39
// follows 38 of 29; D82 track 78 follows the 2083 blocks of side one.
const GeometryCase geometry_cases[] = {
    {DISK_D64_35, Drive::D64_35, 174848, 175531, 18, 0, 357},
    {DISK_D64_40, Drive::D64_40, 196608, 197376, 36, 0, 683},
    {DISK_D64_42, Drive::D64_42, 205312, 206114, 42, 16, 801},
    {DISK_D71, Drive::D71, 349696, 351062, 53, 0, 683 + 357},
    {DISK_D81, Drive::D81, 819200, 822400, 40, 0, 1560},
    {DISK_D80, Drive::D80, 533248, 0, 39, 0, 1102},
    {DISK_D82, Drive::D82, 1066496, 0, 78, 0, 2083},
};

TEST(DiskGeometry, SizesAndBlocksOfEachDrive)
{
    for (const GeometryCase &c : geometry_cases) {
        SCOPED_TRACE(disk_geometries[c.format].drive);
        EXPECT_EQ(disk_size(c.format, false), c.size);
        EXPECT_EQ(disk_size(c.format, true), c.error_size);
        EXPECT_EQ(disk_block(c.format, c.track, c.sector), c.block);
        // The tracks and their sectors as the builder lays the drive out.
        const D64Builder built(c.drive);
        EXPECT_EQ(static_cast<std::int32_t>(built.bytes.size()), c.size);
        const auto tracks = static_cast<unsigned>(built.sectors.size() - 1);
        for (unsigned track = 1; track <= tracks; ++track)
            EXPECT_EQ(disk_sectors_on(c.format, track), static_cast<unsigned>(built.sectors[track])) << track;
        EXPECT_EQ(disk_sectors_on(c.format, tracks + 1), 0u);
        EXPECT_EQ(disk_block(c.format, 0, 0), -1);
        EXPECT_EQ(disk_block(c.format, tracks + 1, 0), -1);
        EXPECT_EQ(disk_block(c.format, 1, static_cast<unsigned>(built.sectors[1])), -1);
        EXPECT_EQ(disk_block(c.format, tracks, static_cast<unsigned>(built.sectors[tracks]) - 1) + 1, c.size / 256);
    }
}

TEST(DiskGeometry, RecognisedByTailAndExactSize)
{
    // Filled in by recognise_disk; it is compared only after a call that returned true.
    DiskFormat format{};
    EXPECT_TRUE(recognise_disk("a.D81", 822400, format));
    EXPECT_EQ(format, DISK_D81);
    EXPECT_TRUE(recognise_disk("games.d64", 206114, format));
    EXPECT_EQ(format, DISK_D64_42);
    EXPECT_TRUE(recognise_disk("x.d82", 1066496, format));
    EXPECT_EQ(format, DISK_D82);
    // One byte over the size of a D81 is enough to be refused.
    EXPECT_FALSE(recognise_disk("a.d81", 819201, format));
    // The size is that of a 35-track D64, but the name says D71: tail and size must belong to the
    // same format.
    EXPECT_FALSE(recognise_disk("a.d71", 174848, format));
    // disk_size gives 0 for a D80 with error bytes, and an empty file must not match that 0.
    EXPECT_FALSE(recognise_disk("a.d80", 0, format));
    // A dot is needed here, whereas detect_file_kind accepts the bare name d64.
    EXPECT_FALSE(recognise_disk("d64", 174848, format));
    EXPECT_TRUE(is_disk_name("X.D71"));
    EXPECT_FALSE(is_disk_name("x.d65"));
}

// Test data whose values run 3, 10, 17 and on, modulo 256. The pattern repeats after 256 bytes,
// not after the 254 a sector holds, so two neighbouring full sectors differ and a swapped or
// repeated one is noticed.
Bytes counting(std::size_t count)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

std::string listing(const Bytes &bytes, DiskFormat format, int partition = -1)
{
    const ExactCopy copy(bytes);
    const DiskDirectory disk = read_directory(format, copy.image());
    return report_text([&](const ReportOutput &out) { write_disk_directory(out, disk, partition); });
}

// Where each drive's BAM keeps its free counts, written out from the
// drives' layouts: the block, the first count's offset, the bytes between
// counts, and the tracks counted there; and the tracks left out.
struct BamPlace {
    int track;
    int sector;
    std::size_t offset;
    std::size_t stride;
    int first_track;
    int last_track;
};

struct BamCase {
    DiskFormat format;
    Drive drive;
    std::vector<BamPlace> places;
    std::vector<int> left_out;
};

const BamCase bam_cases[] = {
    // The 1541 counts tracks 1 to 35 at 18/0 from 4, also on longer disks.
    {DISK_D64_35, Drive::D64_35, {{18, 0, 0x04, 4, 1, 35}}, {18}},
    {DISK_D64_40, Drive::D64_40, {{18, 0, 0x04, 4, 1, 35}}, {18}},
    {DISK_D64_42, Drive::D64_42, {{18, 0, 0x04, 4, 1, 35}}, {18}},
    // The 1571 keeps side two's counts at 18/0 from 0xDD, one a byte.
    {DISK_D71, Drive::D71, {{18, 0, 0x04, 4, 1, 35}, {18, 0, 0xDD, 1, 36, 70}}, {18, 53}},
    // The 1581: 40/1 for tracks 1 to 40, 40/2 for 41 to 80, six bytes a track from 0x10.
    {DISK_D81, Drive::D81, {{40, 1, 0x10, 6, 1, 40}, {40, 2, 0x10, 6, 41, 80}}, {40}},
    // The 8050: 38/0 for tracks 1 to 50, 38/3 for 51 to 77, five bytes a track from 6.
    {DISK_D80, Drive::D80, {{38, 0, 0x06, 5, 1, 50}, {38, 3, 0x06, 5, 51, 77}}, {39}},
    // The 8250: 38/0, 38/3, 38/6 and 38/9, fifty tracks each.
    {DISK_D82,
     Drive::D82,
     {{38, 0, 0x06, 5, 1, 50}, {38, 3, 0x06, 5, 51, 100}, {38, 6, 0x06, 5, 101, 150}, {38, 9, 0x06, 5, 151, 154}},
     {39}},
};

const BamCase &bam_case_of(DiskFormat format)
{
    return *std::find_if(std::begin(bam_cases), std::end(bam_cases),
                         [&](const BamCase &c) { return c.format == format; });
}

// A directory with a file of each kind, a scratched entry (not listed),
// its blocks free from the BAM; the same on every drive, at its places.
struct DirectoryCase {
    DiskFormat format;
    Drive drive;
    // Track and sector of the first directory block; the entries below are written there.
    int directory_track;
    int directory_sector;
    // The formats larger than the plain D64, the D81 and D80 apart, put the file beyond track 35,
    // so the block arithmetic of their later tracks is used too.
    int data_track;
    const char *dos_type;
    // 11 in each row, the 5 and 6 that the test writes into the BAM.
    std::string blocks_free;
};

TEST(DiskDirectory, ListedInTheD64ListersColumnsOnEveryDrive)
{
    const DirectoryCase cases[] = {
        {DISK_D64_35, Drive::D64_35, 18, 1, 1, "2A", "11 BLOCKS FREE.\n"},
        {DISK_D64_40, Drive::D64_40, 18, 1, 38, "2A", "11 BLOCKS FREE.\n"},
        {DISK_D64_42, Drive::D64_42, 18, 1, 41, "2A", "11 BLOCKS FREE.\n"},
        {DISK_D71, Drive::D71, 18, 1, 40, "2A", "11 BLOCKS FREE.\n"},
        {DISK_D81, Drive::D81, 40, 3, 1, "3D", "11 BLOCKS FREE.\n"},
        {DISK_D80, Drive::D80, 39, 1, 1, "2C", "11 BLOCKS FREE.\n"},
        {DISK_D82, Drive::D82, 39, 1, 150, "2C", "11 BLOCKS FREE.\n"},
    };
    for (const DirectoryCase &c : cases) {
        SCOPED_TRACE(disk_geometries[c.format].drive);
        D64Builder disk(c.drive);
        disk.header("TEST DISK", "01", c.dos_type)
            .entry(c.directory_track, c.directory_sector, 0, 0x82, "HELLO", 1)
            .start(c.directory_track, c.directory_sector, 0, c.data_track, 0)
            .entry(c.directory_track, c.directory_sector, 1, 0x00, "OLD", 3)
            .entry(c.directory_track, c.directory_sector, 2, 0xC1, "NOTES", 2)
            .chain({{c.data_track, 0}}, counting(10));
        // The free count of the first data track and of the last track
        // that the BAM counts, at the drive's places, 5 and 6.
        const BamCase &bam = bam_case_of(c.format);
        const int last = bam.places.back().last_track;
        for (const BamPlace &place : bam.places) {
            for (int t : {1, last}) {
                if (t < place.first_track || t > place.last_track)
                    continue;
                disk.put(place.track, place.sector,
                         place.offset + place.stride * static_cast<std::size_t>(t - place.first_track),
                         {static_cast<std::uint8_t>(t == 1 ? 5 : 6)});
            }
        }
        EXPECT_EQ(listing(disk.bytes, c.format), std::string("0 \"TEST DISK       \" 01 ") + c.dos_type +
                                                     "\n"
                                                     "1    \"HELLO\"            PRG\n"
                                                     "2    \"NOTES\"            SEQ<\n" +
                                                     c.blocks_free);
    }
}

TEST(DiskDirectory, ColumnsMatchTheD64Listers)
{
    // A disk on which both of the D64 lister's counts agree: nothing
    // scratched, and a BAM that leaves 664 less the files' blocks free.
    D64Builder disk;
    disk.header("TEST DISK", "01", "2A")
        .entry(18, 1, 0, 0x82, "HELLO", 5)
        .entry(18, 1, 1, 0x81, Bytes{'R', 0xA0, 'M'}, 2)
        .entry(18, 1, 2, 0xC2, "SIXTEEN CHARS!!!", 120)
        .entry(18, 1, 3, 0x80, "", 0);
    disk.put(18, 0, 4 * 1, {21}).put(18, 0, 4 * 2, {16}).put(18, 0, 4 * 32, {7}).put(18, 0, 4 * 35, {17});
    for (int track = 3; track <= 31; ++track)
        if (track != 18)
            disk.put(18, 0, 4 * static_cast<std::size_t>(track), {17});
    const ExactCopy copy(disk.bytes);
    const std::string d64_lister = report_text([&](const ReportOutput &out) { show_file(out, RUN_AUTO, "x.d64", copy.image(), 0, VIEW_C64); });
    EXPECT_NE(d64_lister.find("537 BLOCKS FREE."), std::string::npos) << d64_lister;
    EXPECT_EQ(listing(disk.bytes, DISK_D64_35), d64_lister);
}

TEST(DiskDirectory, BlocksFreeLeaveOutTheDirectoryTracks)
{
    // A D71 counts side two from 18/0 at 0xDD, without track 53; a D81
    // both BAM blocks without track 40; a D80 both without track 39.
    D64Builder d71(Drive::D71);
    // The 200s belong to tracks 18 and 53 and would stand out if they were added. Track 17 and
    // track 36, the first at 0xDD, give 21 + 21 = 42.
    d71.put(18, 0, 4 * 18, {200}).put(18, 0, 0xDD + (53 - 36), {200}).put(18, 0, 4 * 17, {21}).put(18, 0, 0xDD, {21});
    // The text is cut after its first line, because these disks are given no header and only the
    // count matters.
    EXPECT_EQ(listing(d71.bytes, DISK_D71).substr(listing(d71.bytes, DISK_D71).find('\n') + 1),
              "42 BLOCKS FREE.\n");
    D64Builder d81(Drive::D81);
    // The same offset means different tracks in the two blocks: in 40/1 it is track 40, left out,
    // and in 40/2 it is track 80, counted. That gives 40 + 40 = 80.
    d81.put(40, 1, 0x10 + 6 * 39, {200}).put(40, 1, 0x10, {40}).put(40, 2, 0x10 + 6 * 39, {40});
    EXPECT_EQ(listing(d81.bytes, DISK_D81).substr(listing(d81.bytes, DISK_D81).find('\n') + 1), "80 BLOCKS FREE.\n");
    D64Builder d80(Drive::D80);
    // The 200 is at the place of track 39, since 6 + 5 * 38 is the 39th count. What remains is 29
    // from the first BAM block and 23 from the second, 52.
    d80.put(38, 0, 6 + 5 * 38, {200}).put(38, 0, 6, {29}).put(38, 3, 6 + 5 * 26, {23});
    EXPECT_EQ(listing(d80.bytes, DISK_D80).substr(listing(d80.bytes, DISK_D80).find('\n') + 1), "52 BLOCKS FREE.\n");
}

// Takes the copy by reference. read_file is given only the directory and no image, so the tests
// keep the copy alive for as long as they use the result.
DiskDirectory directory_of(const ExactCopy &copy, DiskFormat format)
{
    return read_directory(format, copy.image());
}

// A free count of its own for each track, so that a count read from the
// wrong track's place changes the sum.
std::uint8_t free_count_of(int track)
{
    return static_cast<std::uint8_t>(track % 11 + 1);
}

TEST(DiskDirectory, BlocksFreeAreTheBamsCountsOfEveryTrackAndNoOtherByte)
{
    // Every byte of each BAM block and of the block after it holds 0xFF
    // but the counts: the bitmaps, the links, the 1541's unused counts of
    // tracks 36 to 42 and whatever follows a block's last track. Only the
    // counts of the drive's tracks, less the directory's, are summed.
    for (const BamCase &c : bam_cases) {
        SCOPED_TRACE(disk_geometries[c.format].drive);
        D64Builder disk(c.drive);
        for (const BamPlace &place : c.places) {
            disk.put(place.track, place.sector, 0, Bytes(256, 0xFF));
            disk.put(place.track, place.sector + 1, 0, Bytes(256, 0xFF));
        }
        std::int32_t expected = 0;
        for (const BamPlace &place : c.places) {
            for (int track = place.first_track; track <= place.last_track; ++track) {
                const std::size_t at = place.offset + place.stride * static_cast<std::size_t>(track - place.first_track);
                disk.put(place.track, place.sector, at, {free_count_of(track)});
                if (std::find(c.left_out.begin(), c.left_out.end(), track) == c.left_out.end())
                    expected += free_count_of(track);
            }
        }
        const ExactCopy copy(disk.bytes);
        EXPECT_EQ(directory_header(directory_of(copy, c.format), -1).blocks_free, expected);
    }
}

TEST(DiskDirectory, AFortyTrackDiskListsAsTheD64ListerListsIt)
{
    // A full 40-track disk: files on tracks 1 and 40, the BAM as a 1541
    // writes it for 35 tracks, and the counts of tracks 36 to 40 where
    // the 40-track DOS extensions keep them, which the 1541 does not
    // count: 664 less the 3 blocks taken on track 1.
    D64Builder disk(40);
    disk.header("FORTY TRACKS", "40", "2A")
        .entry(18, 1, 0, 0x82, "FIRST", 2).start(18, 1, 0, 1, 0).chain({{1, 0}, {1, 1}}, counting(300))
        .entry(18, 1, 1, 0x81, "LAST", 1).start(18, 1, 1, 40, 16).chain({{40, 16}}, counting(30))
        .entry(18, 1, 2, 0x82, "LINKED", 2).start(18, 1, 2, 40, 0).chain({{40, 0}, {1, 2}}, counting(400))
        .bam_used(3);
    for (int track = 36; track <= 40; ++track)
        disk.bam_free(track, 17);
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D64_40);
    EXPECT_EQ(read_file(directory, 0).bytes, counting(300));
    EXPECT_EQ(read_file(directory, 1).bytes, counting(30));
    EXPECT_EQ(read_file(directory, 2).bytes, counting(400));
    const std::string expected = "0 \"FORTY TRACKS    \" 40 2A\n"
                                 "2    \"FIRST\"            PRG\n"
                                 "1    \"LAST\"             SEQ\n"
                                 "2    \"LINKED\"           PRG\n"
                                 "661 BLOCKS FREE.\n";
    EXPECT_EQ(listing(disk.bytes, DISK_D64_40), expected);
    EXPECT_EQ(report_text([&](const ReportOutput &out) { show_file(out, RUN_AUTO, "x.d64", copy.image(), 0, VIEW_C64); }), expected);
}

struct LastTrackCase {
    DiskFormat format;
    Drive drive;
    int directory_track;
    int directory_sector;
    std::vector<std::pair<int, int>> chain;
    std::pair<int, int> past; // the first sector the disk does not have
};

TEST(DiskFile, FilesOnTheFirstAndLastTracksOfEveryDrive)
{
    // Each chain runs from the last sector of the disk's last track to the
    // first of its first, and over where a side or zone begins.
    const LastTrackCase cases[] = {
        {DISK_D64_35, Drive::D64_35, 18, 1, {{35, 16}, {1, 0}, {31, 0}}, {36, 0}},
        {DISK_D64_40, Drive::D64_40, 18, 1, {{40, 16}, {1, 0}, {36, 0}}, {41, 0}},
        {DISK_D64_42, Drive::D64_42, 18, 1, {{42, 16}, {1, 0}, {41, 0}}, {43, 0}},
        {DISK_D71, Drive::D71, 18, 1, {{70, 16}, {1, 0}, {36, 20}, {35, 16}}, {71, 0}},
        {DISK_D81, Drive::D81, 40, 3, {{80, 39}, {1, 0}, {41, 0}, {39, 39}}, {81, 0}},
        {DISK_D80, Drive::D80, 39, 1, {{77, 22}, {1, 0}, {50, 26}, {51, 0}, {40, 26}}, {78, 0}},
        {DISK_D82, Drive::D82, 39, 1, {{154, 22}, {1, 0}, {77, 22}, {78, 28}, {101, 0}, {151, 0}}, {155, 0}},
    };
    for (const LastTrackCase &c : cases) {
        SCOPED_TRACE(disk_geometries[c.format].drive);
        const Bytes data = counting(254 * c.chain.size() - 100);
        D64Builder disk(c.drive);
        disk.entry(c.directory_track, c.directory_sector, 0, 0x82, "WHOLE", 1)
            .start(c.directory_track, c.directory_sector, 0, c.chain.front().first, c.chain.front().second)
            .chain(c.chain, data)
            .entry(c.directory_track, c.directory_sector, 1, 0x82, "PAST", 1)
            .start(c.directory_track, c.directory_sector, 1, c.chain.front().first, c.chain.front().second - 1)
            .chain({{c.chain.front().first, c.chain.front().second - 1}}, counting(254));
        disk.put(c.chain.front().first, c.chain.front().second - 1, 0,
                 {static_cast<std::uint8_t>(c.past.first), static_cast<std::uint8_t>(c.past.second)});
        const ExactCopy copy(disk.bytes);
        const DiskDirectory directory = directory_of(copy, c.format);
        const FileBytes whole = read_file(directory, 0);
        EXPECT_EQ(whole.stop.fault, CHAIN_WHOLE);
        EXPECT_EQ(whole.bytes, data);
        const FileBytes past = read_file(directory, 1);
        EXPECT_EQ(past.bytes, counting(254));
        EXPECT_EQ(chain_fault_text(past.stop), "not read to its end: a link leads to track " +
                                                   std::to_string(c.past.first) +
                                                   " sector 0, which the disk does not have");
    }
}

TEST(DiskFile, BytesByTheSectorChain)
{
    // 600 bytes fill two sectors of 254 and 92 bytes of a third. The chain jumps from track 1 to
    // 79 and back to 2, so the data is right only if the links are followed rather than the order
    // of the blocks.
    const Bytes data = counting(600);
    D64Builder disk(Drive::D81);
    disk.entry(40, 3, 0, 0x82, "PROGRAM", 3).start(40, 3, 0, 1, 0).chain({{1, 0}, {79, 39}, {2, 5}}, data);
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D81);
    ASSERT_EQ(directory.entries.size(), 1u);
    const FileBytes file = read_file(directory, 0);
    EXPECT_EQ(file.stop.fault, CHAIN_WHOLE);
    EXPECT_EQ(file.bytes, data);
}

// A chain that is whole when built and is then damaged by patches over the first bytes of some of
// its sectors, where the link is.
struct FaultCase {
    const char *what;
    std::vector<std::pair<int, int>> chain;
    std::vector<std::pair<std::pair<int, int>, Bytes>> patches; // block, then bytes at 0
    // How much data must still be returned, counted in full sectors of 254.
    std::size_t bytes_before;
    std::string message;
};

TEST(DiskFile, EachChainFaultShowsWhatWasReadThenItsMessage)
{
    const FaultCase cases[] = {
        {"loop", {{1, 0}, {1, 1}, {1, 2}}, {{{1, 2}, hex("01 01")}}, 3 * 254,
         "not read to its end: track 1 sector 1 is reached twice (a loop)"},
        {"link off the disk", {{1, 0}, {1, 1}}, {{{1, 1}, hex("24 00")}}, 2 * 254,
         "not read to its end: a link leads to track 36 sector 0, which the disk does not have"},
        {"sector beyond its track", {{1, 0}}, {{{1, 0}, hex("12 13")}}, 254,
         "not read to its end: a link leads to track 18 sector 19, which the disk does not have"},
        // 00 01 is a last sector of no bytes, as the DOS ends a file
        // whose length is a multiple of 254, or writes an empty one.
        {"last sector of no bytes", {{1, 0}, {1, 1}}, {{{1, 1}, hex("00 01")}}, 254, ""},
        {"empty file", {{1, 0}}, {{{1, 0}, hex("00 01")}}, 0, ""},
        {"last byte 0", {{1, 0}}, {{{1, 0}, hex("00 00")}}, 0,
         "not read to its end: the last sector, track 1 sector 0, says 0 bytes are used"},
        {"into the directory", {{1, 0}}, {{{1, 0}, hex("12 01")}}, 254,
         "not read to its end: a link leads to track 18 sector 1, which holds the directory"},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes data = counting(254 * c.chain.size());
        D64Builder disk;
        disk.entry(18, 1, 0, 0x82, "F", 1).start(18, 1, 0, 1, 0).chain(c.chain, data);
        for (const auto &[block, bytes] : c.patches)
            disk.put(block.first, block.second, 0, bytes);
        const ExactCopy copy(disk.bytes);
        const FileBytes file = read_file(directory_of(copy, DISK_D64_35), 0);
        EXPECT_EQ(file.bytes, Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.bytes_before)));
        EXPECT_EQ(chain_fault_text(file.stop), c.message);
    }
}

TEST(DiskFile, EntriesThatShareSectorsAreEachReadWholeAsTheDosReadsThem)
{
    // SECOND's chain joins FIRST's at 1/1; THIRD is FIRST again, as the
    // entries of directory art are: each gives the bytes that LOAD does.
    const Bytes first = counting(300);
    D64Builder disk;
    disk.entry(18, 1, 0, 0x82, "FIRST", 2).start(18, 1, 0, 1, 0).chain({{1, 0}, {1, 1}}, first);
    disk.entry(18, 1, 1, 0x82, "SECOND", 2).start(18, 1, 1, 2, 0).chain({{2, 0}}, counting(254));
    disk.put(2, 0, 0, hex("01 01"));
    disk.entry(18, 1, 2, 0x82, "THIRD", 2).start(18, 1, 2, 1, 0);
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D64_35);
    EXPECT_EQ(read_file(directory, 0).bytes, first);
    EXPECT_EQ(directory.entries[0].shares_chain_with, -1);
    const FileBytes second = read_file(directory, 1);
    EXPECT_EQ(second.stop.fault, CHAIN_WHOLE);
    Bytes joined = counting(254);
    joined.insert(joined.end(), first.begin() + 254, first.end());
    EXPECT_EQ(second.bytes, joined);
    EXPECT_EQ(directory.entries[1].shares_chain_with, 0);
    EXPECT_EQ(directory.entries[1].shared_track, 1u);
    EXPECT_EQ(directory.entries[1].shared_sector, 1u);
    EXPECT_EQ(read_file(directory, 2).bytes, first);
    EXPECT_EQ(directory.entries[2].shares_chain_with, 0);
    EXPECT_EQ(directory.entries[2].shared_sector, 0u);
}

// 400 bytes fill 36/0 and part of 70/16, both on side two, so the error byte must be looked up by
// the block number on the whole disk. Value 0x05 is reported as DOS error 23. Only the 254 bytes
// before the marked sector are returned.
TEST(DiskFile, ASectorTheErrorBytesMarkBadNamesItsDosError)
{
    D64Builder disk(Drive::D71, true);
    disk.entry(18, 1, 0, 0x81, "TEXT", 2).start(18, 1, 0, 36, 0).chain({{36, 0}, {70, 16}}, counting(400));
    disk.error_byte(70, 16, 0x05);
    const ExactCopy copy(disk.bytes);
    const FileBytes file = read_file(directory_of(copy, DISK_D71), 0);
    EXPECT_EQ(file.bytes, counting(254));
    EXPECT_EQ(chain_fault_text(file.stop),
              "not read to its end: the error bytes mark track 70 sector 16 bad (DOS error 23)");
}

TEST(DiskFile, AChainLongerThanTheDiskHasBlocksForFiles)
{
    // Through every block but the directory's: 682 sectors, of which the
    // 1541 keeps 664 for files.
    std::vector<std::pair<int, int>> all;
    // Sectors per track fall by zone: 17 * 21 + 7 * 19 + 6 * 18 + 5 * 17 = 683. Only 18/1 is left
    // out, since meeting it would stop the chain as reached twice, not as too long.
    for (int t = 1; t <= 35; ++t)
        for (int s = 0; s < (t <= 17 ? 21 : t <= 24 ? 19 : t <= 30 ? 18 : 17); ++s)
            if (!(t == 18 && s == 1))
                all.push_back({t, s});
    D64Builder disk;
    disk.chain(all, counting(all.size() * 254));
    disk.entry(18, 1, 0, 0x82, "LONG", 682).start(18, 1, 0, 1, 0);
    const ExactCopy copy(disk.bytes);
    const FileBytes file = read_file(directory_of(copy, DISK_D64_35), 0);
    // Reading stops after 664 sectors, which is 683 less the 19 of track 18, although no sector
    // repeats and the entry itself claims 682.
    EXPECT_EQ(file.bytes.size(), 664u * 254);
    EXPECT_EQ(chain_fault_text(file.stop), "not read to its end: the chain is longer than the disk has blocks for files");
}

TEST(DiskDirectory, D81PartitionsThatAreSubdirectoriesAreListedAndOpened)
{
    D64Builder disk(Drive::D81);
    disk.header("MAIN", "AB", "3D")
        .entry(40, 3, 0, 0x85, "PART", 120).start(40, 3, 0, 41, 0)
        .entry(40, 3, 1, 0x85, "ODD", 120).start(40, 3, 1, 50, 1)  // not from sector 0
        .entry(40, 3, 2, 0x85, "CROSS", 120).start(40, 3, 2, 39, 0) // over track 40
        .header_at(41, "INNER", "CD", "3D")
        .entry(41, 3, 0, 0x82, "GAME", 1).start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, counting(20))
        .put(41, 2, 0x10 + 6 * 1, {17}) // track 42 free in the partition's BAM
        .put(41, 2, 0x10, {30})         // its own track 41 is not counted
        .put(41, 2, 0x10 + 6 * 3, {9}); // track 44 is outside it
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D81);
    ASSERT_EQ(directory.entries.size(), 4u);
    EXPECT_EQ(directory.entries[3].partition, 0);
    EXPECT_EQ(read_file(directory, 3).bytes, counting(20));
    EXPECT_EQ(report_text([&](const ReportOutput &out) { write_disk_directory(out, directory, 0); }),
              "0 \"INNER           \" CD 3D\n"
              "1    \"GAME\"             PRG\n"
              "17 BLOCKS FREE.\n");
    const std::string top = report_text([&](const ReportOutput &out) { write_disk_directory(out, directory, -1); });
    EXPECT_NE(top.find("120  \"PART\"             CBM\n"), std::string::npos) << top;
    EXPECT_EQ(top.find("GAME"), std::string::npos) << top;
}

TEST(DiskFile, RelFilesKeepTheirRecordLength)
{
    D64Builder disk;
    // The last argument of start, 20, is the record length stored in the entry. The data is read
    // along its chain like that of other types.
    disk.entry(18, 1, 0, 0x84, "RECORDS", 3).start(18, 1, 0, 17, 0, 20).chain({{17, 0}}, counting(60));
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D64_35);
    EXPECT_EQ(directory.entries[0].record_length, 20u);
    EXPECT_EQ(read_file(directory, 0).bytes, counting(60));
}

TEST(DiskFile, ScratchedDelAndSeparatorEntriesHaveNoDataButADelWithAChainHas)
{
    D64Builder disk;
    disk.entry(18, 1, 0, 0x80, "----------------", 0).entry(18, 1, 1, 0x00, "GONE", 1).start(18, 1, 1, 1, 0);
    disk.entry(18, 1, 2, 0x80, "KEPT", 1).start(18, 1, 2, 3, 0).chain({{3, 0}}, counting(9));
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D64_35);
    ASSERT_EQ(directory.entries.size(), 2u);
    EXPECT_FALSE(has_data(directory.entries[0]));
    EXPECT_TRUE(has_data(directory.entries[1]));
    EXPECT_TRUE(is_del(directory.entries[1]));
    EXPECT_EQ(read_file(directory, 1).bytes, counting(9));
}

TEST(DiskDirectory, SubdirectoriesThatShareADirectoryChainAreListedOnce)
{
    // Four partitions, each a sub-directory by its layout: TWO's and
    // THREE's directory sectors link on to ONE's, and FOUR is ONE again.
    // However many share it, its entries are read once.
    D64Builder disk(Drive::D81);
    disk.entry(40, 3, 0, 0x85, "ONE", 120).start(40, 3, 0, 41, 0)
        .entry(40, 3, 1, 0x85, "TWO", 120).start(40, 3, 1, 44, 0)
        .entry(40, 3, 2, 0x85, "THREE", 120).start(40, 3, 2, 47, 0)
        .entry(40, 3, 3, 0x85, "FOUR", 120).start(40, 3, 3, 41, 0)
        .entry(41, 3, 0, 0x82, "GAME", 1).start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, counting(20))
        .entry(44, 3, 0, 0x82, "OWN", 1).start(44, 3, 0, 45, 0)
        .chain({{45, 0}}, counting(30))
        .link(44, 3, 41, 3)
        .link(47, 3, 41, 3);
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D81);
    ASSERT_EQ(directory.entries.size(), 6u);
    EXPECT_EQ(directory.entries[4].partition, 0);
    EXPECT_EQ(directory.entries[5].partition, 1);
    EXPECT_EQ(directory.entries[0].directory_listed_by, directory_own);
    EXPECT_EQ(directory.entries[1].directory_listed_by, directory_own);
    EXPECT_EQ(directory.entries[2].directory_listed_by, directory_own);
    EXPECT_EQ(directory.entries[3].directory_listed_by, 0);
}

TEST(DiskDirectory, ABlockCountOfFiveDigitsStaysApartFromTheName)
{
    D64Builder disk(Drive::D81);
    disk.header("BIG", "BG", "3D").entry(40, 3, 0, 0x82, "OUT4", 65535);
    const ExactCopy copy(disk.bytes);
    EXPECT_EQ(report_text([&](const ReportOutput &out) { write_disk_directory(out, directory_of(copy, DISK_D81), -1); }),
              "0 \"BIG             \" BG 3D\n"
              "65535 \"OUT4\"             PRG\n"
              "0 BLOCKS FREE.\n");
}

// One pattern tried on one name, with the expected answer.
struct MatchCase {
    const char *pattern;
    const char *name;
    bool matches;
};

TEST(LoadNameMatching, AsTheC64sLoadMatches)
{
    const MatchCase cases[] = {
        {"HELLO", "HELLO", true},   {"hello", "HELLO", true},     {"HEL", "HELLO", false},
        {"HELLO!", "HELLO", false}, {"HEL*", "HELLO", true},      {"*", "ANY", true},
        {"H?LLO", "HELLO", true},   {"H?LLO", "HULLO", true},     {"?", "", false},
        {"H*XYZ", "HELLO", true},   {"HELLO?", "HELLO", false},   {"", "", true},
        {"A B", "A B", true},       {"hello", "hello", true},     {"ab", "a[", false},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        // The name as the directory holds it, with its fill cut.
        const Bytes name = text_bytes(c.name);
        EXPECT_EQ(load_name_matches(c.pattern, std::strlen(c.pattern), name.data(),
                                    static_cast<unsigned>(name.size())),
                  c.matches);
    }
}

TEST(LoadNameMatching, ShiftedLettersAndShiftedSpacesAreFoundAsTyped)
{
    // "eLITE" with a shifted E, and "AB CD" with a shifted space inside.
    const Bytes shifted{0xC5, 'L', 'I', 'T', 'E'};
    EXPECT_TRUE(load_name_matches("elite", 5, shifted.data(), 5));
    EXPECT_TRUE(load_name_matches("ELITE", 5, shifted.data(), 5));
    const Bytes spaced{'A', 'B', 0xA0, 'C', 'D'};
    EXPECT_TRUE(load_name_matches("ab cd", 5, spaced.data(), 5));
    EXPECT_FALSE(load_name_matches("abXcd", 5, spaced.data(), 5));
}

TEST(LoadNameMatching, EveryNameTypedAsTypedNameGivesIsFound)
{
    // Each byte alone, and a name of all of them: the typed form finds
    // the name it was made from.
    Bytes every(256);
    for (unsigned byte = 0; byte < 256; ++byte) {
        every[byte] = static_cast<std::uint8_t>(byte);
        const std::uint8_t one = static_cast<std::uint8_t>(byte);
        const std::string typed = typed_name(&one, 1);
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_NE(typed, "*");
        EXPECT_TRUE(load_name_matches(typed.data(), 1, &one, 1)) << byte;
    }
    EXPECT_EQ(typed_name(Bytes{0xC5, 'L', 0x69, 0xA0, '1', 0x12, '*'}.data(), 7), "ELI 1??");
}

TEST(DiskDirectory, ShiftedSpacePaddingIsNotPartOfTheName)
{
    D64Builder disk;
    disk.entry(18, 1, 0, 0x82, Bytes{'A', 0xA0, 'B'}, 1);
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = directory_of(copy, DISK_D64_35);
    const DiskEntry &entry = directory.entries[0];
    // Only the fill at the end is cut. The 0xA0 between A and B is part of the name, so the length
    // is 3 and the pattern A alone does not match.
    EXPECT_EQ(entry.name_length, 3u);
    EXPECT_TRUE(load_name_matches("A?B", 3, entry.name, entry.name_length));
    EXPECT_FALSE(load_name_matches("A", 1, entry.name, entry.name_length));
}

// A tape file's bytes as the reader leaves them in the image: its start
// address and data when it was read, none otherwise.
static Bytes bytes_of(const ExactCopy &copy, const TapeFile &file)
{
    return file.holding == TAPE_READ ? tape_file_bytes(copy.image(), file.start_address, file.offset, file.length)
                                     : Bytes{};
}

TEST(TapeFiles, DataAtTheEntrysOffsetAndEndsTheTapeAgreesOn)
{
    T64Builder tape(text_bytes("TAPE"), 3, 3);
    tape.entry(0, 1, 0x82, 0x0801, 0x0805, padded("FIRST", 16, ' '))   // exact
        .entry(1, 1, 0x82, 0xC000, 0xC3C6, padded("SECOND", 16, ' ')) // runs to the next offset
        .entry(2, 1, 0x82, 0x1000, 0x0000, padded("THIRD", 16, 0xA0)); // runs to the tape's end
    Bytes bytes = tape.bytes;
    const auto offset = [&](std::size_t slot, std::uint32_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[64 + 32 * slot + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at >> (8 * i));
    };
    const std::uint32_t base = static_cast<std::uint32_t>(bytes.size());
    offset(0, base);
    offset(1, base + 10);
    offset(2, base + 16);
    const Bytes data = counting(20);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const ExactCopy copy(bytes);
    const std::vector<TapeFile> files = read_tape(copy.image());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(bytes_of(copy, files[0]), (Bytes{0x01, 0x08, data[0], data[1], data[2], data[3]}));
    EXPECT_FALSE(files[0].end_disagrees);
    EXPECT_EQ(bytes_of(copy, files[1]), (Bytes{0x00, 0xC0, data[10], data[11], data[12], data[13], data[14], data[15]}));
    EXPECT_TRUE(files[1].end_disagrees);
    EXPECT_EQ(bytes_of(copy, files[2]), (Bytes{0x00, 0x10, data[16], data[17], data[18], data[19]}));
    EXPECT_TRUE(files[2].end_disagrees);
    EXPECT_EQ(files[2].name_length, 5u);
}

// A tape whose directory says count entries, each from its own slot, with
// the data after the directory.
struct TapeLayout {
    Bytes bytes;
    void offset(std::size_t slot, std::uint32_t at)
    {
        for (int i = 0; i < 4; ++i)
            bytes[64 + 32 * slot + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at >> (8 * i));
    }
};

TapeLayout tape_of(unsigned count, unsigned start, unsigned end)
{
    T64Builder tape(text_bytes("TAPE"), count, count);
    for (unsigned i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        tape.entry(i, 1, 0x82, start, end, padded(name, 16, ' '));
    }
    return TapeLayout{tape.bytes};
}

TEST(TapeFiles, EachEntrysDataEndsAtTheNextOffsetInTheTapeWhateverTheDirectoryOrder)
{
    TapeLayout tape = tape_of(3, 0x1000, 0x0000);
    const std::uint32_t base = static_cast<std::uint32_t>(tape.bytes.size());
    tape.offset(0, base + 12);
    tape.offset(1, base);
    tape.offset(2, base + 5);
    const Bytes data = counting(20);
    tape.bytes.insert(tape.bytes.end(), data.begin(), data.end());
    const ExactCopy copy(tape.bytes);
    const std::vector<TapeFile> files = read_tape(copy.image());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(bytes_of(copy, files[0]).size(), 2u + 8);
    EXPECT_TRUE(files[0].to_tape_end);
    EXPECT_EQ(bytes_of(copy, files[1]), (Bytes{0x00, 0x10, data[0], data[1], data[2], data[3], data[4]}));
    EXPECT_FALSE(files[1].to_tape_end);
    EXPECT_EQ(bytes_of(copy, files[2]).size(), 2u + 7);
}

TEST(TapeFiles, EntriesOutsideTheDataAreKeptWithoutBytes)
{
    // One inside the directory's slots, one past the tape's end.
    TapeLayout tape = tape_of(3, 0x0801, 0x0803);
    const std::uint32_t base = static_cast<std::uint32_t>(tape.bytes.size());
    tape.offset(0, 64 + 32);
    tape.offset(1, base);
    tape.offset(2, base + 2);
    tape.bytes.insert(tape.bytes.end(), {7, 8});
    const ExactCopy copy(tape.bytes);
    const std::vector<TapeFile> files = read_tape(copy.image());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].holding, TAPE_OUTSIDE);
    EXPECT_TRUE(bytes_of(copy, files[0]).empty());
    EXPECT_EQ(files[1].holding, TAPE_READ);
    EXPECT_EQ(bytes_of(copy, files[1]), (Bytes{0x01, 0x08, 7, 8}));
    EXPECT_EQ(files[2].holding, TAPE_OUTSIDE);
}

TEST(TapeFiles, EntriesThatShareTheirDataTakeTwiceTheTapesSizeAtMost)
{
    // 500 entries of one offset, each of whose end address says the rest
    // of the tape: two of them fit the budget, the rest keep no bytes.
    TapeLayout tape = tape_of(500, 0x0801, 0x0800);
    const std::uint32_t base = static_cast<std::uint32_t>(tape.bytes.size());
    for (std::size_t slot = 0; slot < 500; ++slot)
        tape.offset(slot, base);
    const Bytes data = counting(100000);
    tape.bytes.insert(tape.bytes.end(), data.begin(), data.end());
    const ExactCopy copy(tape.bytes);
    const std::vector<TapeFile> files = read_tape(copy.image());
    ASSERT_EQ(files.size(), 500u);
    std::size_t total = 0;
    std::size_t read = 0;
    for (const TapeFile &file : files) {
        total += bytes_of(copy, file).size();
        read += file.holding == TAPE_READ;
        EXPECT_EQ(bytes_of(copy, file).empty(), file.holding == TAPE_OVER_BUDGET);
    }
    EXPECT_EQ(read, 2u);
    EXPECT_LE(static_cast<std::int64_t>(total), files_byte_budget(static_cast<std::int64_t>(tape.bytes.size())) + 4);
    EXPECT_EQ(bytes_of(copy, files[1]).size(), 2u + data.size());
}

TEST(DiskImage, NoReadOutsideTheImageWhateverItsBytesSay)
{
    // Every directory byte 0xFF on every drive: nothing to list, nothing
    // read past the image (a sanitizer build would catch it).
    for (const GeometryCase &c : geometry_cases) {
        Bytes bytes(static_cast<std::size_t>(c.size), 0xFF);
        const ExactCopy copy(bytes);
        const DiskDirectory directory = read_directory(c.format, copy.image());
        for (std::size_t i = 0; i < directory.entries.size(); ++i)
            read_file(directory, i);
        report_text([&](const ReportOutput &out) { write_disk_directory(out, directory, -1); });
    }
}

} // namespace
