// Disks written as GCR by the fixtures, read back through the decoder into
// the disk reader: the same sectors as the D64 or D71, damage in the track
// map and in the one chain that needs the damaged sector.
#include "disk/gcr_disk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/disk_image.h"
#include "fixtures.h"

namespace {

Bytes counting(std::size_t count, unsigned from = 0)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(from + i * 3);
    return bytes;
}

// Two files: ONE over 17/4, 17/5 and 17/6; TWO on track 20.
D64Builder two_files(Drive drive = Drive::D64_35)
{
    D64Builder d(drive);
    d.header("GCR DISK", "ID", "2A")
        .bam_used(5)
        .entry(18, 1, 0, 0x82, "ONE", 3)
        .start(18, 1, 0, 17, 4)
        .chain({{17, 4}, {17, 5}, {17, 6}}, counting(700))
        .entry(18, 1, 1, 0x82, "TWO", 2)
        .start(18, 1, 1, 20, 0)
        .chain({{20, 0}, {20, 1}}, counting(300, 7));
    return d;
}

std::vector<std::string> lines(std::initializer_list<const char *> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

const char clean_speeds[] =
    "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35 (as a 1541 writes them)";

// The disk's track data as the disk reader gets it, and its error bytes.
void expect_same_disk(const GcrDisk &disk, const Bytes &d64, DiskFormat format)
{
    ASSERT_EQ(disk.format, format);
    const std::size_t blocks = static_cast<std::size_t>(disk_blocks(format));
    ASSERT_EQ(disk.image.size(), blocks * 257);
    EXPECT_TRUE(std::equal(d64.begin(), d64.begin() + static_cast<std::ptrdiff_t>(blocks * 256), disk.image.begin()));
    EXPECT_EQ(std::count(disk.image.begin() + static_cast<std::ptrdiff_t>(blocks * 256), disk.image.end(), 1),
              static_cast<std::ptrdiff_t>(blocks));
}

DiskDirectory directory_of(const GcrDisk &disk)
{
    DiskDirectory directory = read_directory(disk.format, FileImage{disk.image.data(),
                                                                    static_cast<std::int32_t>(disk.image.size())});
    directory.from_gcr = true;
    return directory;
}

GcrDisk g64_disk(const Bytes &g64)
{
    const ExactCopy copy(g64);
    return decode_g64_disk(parse_g64(copy.image()));
}

} // namespace

TEST(GcrDisk, G64ReadsAsItsD64)
{
    const D64Builder d = two_files();
    const GcrDisk disk = g64_disk(g64_image(gcr_tracks(d.bytes, Drive::D64_35)));
    expect_same_disk(disk, d.bytes, DISK_D64_35);
    EXPECT_EQ(track_map_lines(disk),
              lines({"Track map of the G64: 35 tracks, 683 of 683 sectors read whole", clean_speeds,
                     "Half tracks: none"}));
}

TEST(GcrDisk, NibReadsAsItsD64)
{
    const D64Builder d = two_files();
    for (std::size_t skip : {std::size_t{0}, std::size_t{3333}}) {
        const ExactCopy copy(nib_image(gcr_tracks(d.bytes, Drive::D64_35), skip));
        const GcrDisk disk = decode_nib_disk(parse_nib(copy.image()));
        expect_same_disk(disk, d.bytes, DISK_D64_35);
        EXPECT_EQ(track_map_lines(disk),
                  lines({"Track map of the NIB: 35 tracks, 683 of 683 sectors read whole", clean_speeds,
                         "Half tracks: none"}));
    }
}

TEST(GcrDisk, G71ReadsAsItsD71)
{
    D64Builder d = two_files(Drive::D71);
    d.chain({{53, 0}}, counting(100));
    const GcrDisk disk = g64_disk(g64_image(gcr_tracks(d.bytes, Drive::D71), true));
    expect_same_disk(disk, d.bytes, DISK_D71);
    EXPECT_EQ(track_map_lines(disk),
              lines({"Track map of the G71: 70 tracks, 1366 of 1366 sectors read whole",
                     "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35, 3 on 36-52, 2 on 53-59, "
                     "1 on 60-65, 0 on 66-70 (as a 1571 writes them)",
                     "Half tracks: none"}));
}

// Sectors on tracks 36 to 40 make it a disk of 40 tracks.
TEST(GcrDisk, FortyTracks)
{
    D64Builder d(Drive::D64_40);
    d.header("LONG", "ID", "2A").chain({{40, 16}}, counting(100));
    const GcrDisk disk = g64_disk(g64_image(gcr_tracks(d.bytes, Drive::D64_40)));
    expect_same_disk(disk, d.bytes, DISK_D64_40);
}

// A flipped bit in 17/5's data block: ONE stops there, TWO is whole.
TEST(GcrDisk, DamagedSectorStopsOnlyItsChain)
{
    const D64Builder d = two_files();
    std::vector<Bytes> tracks = gcr_tracks(d.bytes, Drive::D64_35);
    tracks[16][gcr_sector_span * 5 + 5 + gcr_header_span + 40] ^= 0x08;
    const GcrDisk disk = g64_disk(g64_image(tracks));
    const std::vector<std::string> map = track_map_lines(disk);
    EXPECT_EQ(map, lines({"Track map of the G64: 35 tracks, 682 of 683 sectors read whole",
                          "  track 17: sector 5 with a data checksum error", clean_speeds, "Half tracks: none"}));
    const DiskDirectory directory = directory_of(disk);
    ASSERT_EQ(directory.entries.size(), 2u);
    const FileBytes one = read_file(directory, 0);
    EXPECT_EQ(one.stop.fault, CHAIN_GCR_DAMAGED);
    EXPECT_EQ(chain_fault_text(one.stop), "not read to its end: track 17 sector 5 is damaged in the GCR (DOS error 23)");
    EXPECT_EQ(one.bytes, counting(254));
    const FileBytes two = read_file(directory, 1);
    EXPECT_EQ(two.stop.fault, CHAIN_WHOLE);
    EXPECT_EQ(two.bytes, counting(300, 7));
}

TEST(GcrDisk, DamageInTheTrackMap)
{
    const D64Builder d = two_files();
    const std::vector<Bytes> clean = gcr_tracks(d.bytes, Drive::D64_35);
    struct Case {
        const char *what;
        void (*damage)(std::vector<Bytes> &);
        std::vector<std::string> middle;
        unsigned track, sector;
        std::uint8_t error_byte;
    };
    const Case cases[] = {
        {"a track cut short inside sector 8's data",
         [](std::vector<Bytes> &t) { t[19].resize(gcr_sector_span * 8 + 100); },
         {"  track 20: sectors 9, 10, 11, 12, 13, 14, 15, 16, 17 and 18 missing; sector 8 with a data checksum error"},
         20, 9, 2},
        {"the sync before 3/2's data block gone",
         [](std::vector<Bytes> &t) {
             std::fill_n(t[2].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 2 + 5 + gcr_header_span - 5), 5,
                         0x55);
         },
         {"  track 3: sector 2 without a data block"}, 3, 2, 4},
        {"the sync before 4/7's header gone",
         [](std::vector<Bytes> &t) {
             std::fill_n(t[3].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 7), 5, 0x55);
         },
         {"  track 4: sector 7 missing"}, 4, 7, 2},
        {"a bit of 5/1's header checksum",
         [](std::vector<Bytes> &t) { t[4][gcr_sector_span + 6] ^= 0x20; },
         {"  track 5: sector 1 with a header checksum error"}, 5, 1, 9},
        {"track 35 all sync", [](std::vector<Bytes> &t) { t[34].assign(6000, 0xFF); },
         {"  track 35: sync all round, no sector (a protection track)"}, 35, 0, 3},
        {"track 34 of no sync", [](std::vector<Bytes> &t) { t[33].assign(6000, 0x55); },
         {"  track 34: no sync mark, no sector (unformatted, or a protection track)"}, 34, 3, 3},
        {"track 33 of another format",
         [](std::vector<Bytes> &t) {
             t[32].clear();
             for (int i = 0; i < 40; ++i)
                 t[32].insert(t[32].end(), {0xFF, 0xFF, 0x55, 0xAA, 0x5A, 0x55});
         },
         {"  track 33: no sector format (a protection track)"}, 33, 0, 2},
        {"25/3 written again after 25/17",
         [](std::vector<Bytes> &t) {
             const Bytes copy(t[24].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 3),
                              t[24].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 4));
             t[24].insert(t[24].end(), copy.begin(), copy.end());
         },
         {"  track 25: sector 3 found twice or more"}, 25, 3, 1},
        {"7/2's header naming track 8",
         [](std::vector<Bytes> &t) {
             const Bytes header = gcr_encode({0x08, 0x02 ^ 0x08 ^ 'I' ^ 'D', 0x02, 0x08, 'D', 'I', 0x0F, 0x0F});
             std::copy(header.begin(), header.end(), t[6].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 2 + 5));
         },
         {"  track 7: sector 2 missing; 1 extra sector header (another track's, or a sector past 20)"}, 7, 2, 2},
        {"8/4's header holding another disk's ID",
         [](std::vector<Bytes> &t) {
             const Bytes header = gcr_encode({0x08, 0x04 ^ 0x08 ^ 'X' ^ 'Y', 0x04, 0x08, 'Y', 'X', 0x0F, 0x0F});
             std::copy(header.begin(), header.end(), t[7].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * 4 + 5));
         },
         {"  track 8: sector 4 with another disk's ID in its header"}, 8, 4, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> tracks = clean;
        c.damage(tracks);
        const GcrDisk disk = g64_disk(g64_image(tracks));
        std::vector<std::string> map = track_map_lines(disk);
        ASSERT_GE(map.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(map.begin() + 1, map.end() - 2), c.middle);
        const std::size_t block = static_cast<std::size_t>(disk_block(DISK_D64_35, c.track, c.sector));
        EXPECT_EQ(disk.image[683 * 256 + block], c.error_byte);
        // The rest of the disk still reads: TWO is whole.
        const DiskDirectory directory = directory_of(disk);
        ASSERT_EQ(directory.entries.size(), 2u);
        EXPECT_EQ(read_file(directory, 1).bytes, counting(300, 7));
    }
}

// What the tables say wrongly: a line each, and the rest is read.
TEST(GcrDisk, TablesThatSayTooMuch)
{
    const D64Builder d = two_files();
    Bytes g64 = g64_image(gcr_tracks(d.bytes, Drive::D64_35));
    const auto offset_of = [&](std::size_t entry) {
        std::uint32_t offset = 0;
        for (int i = 3; i >= 0; --i)
            offset = offset << 8 | g64[12 + 4 * entry + static_cast<std::size_t>(i)];
        return offset;
    };
    const auto set_offset = [&](std::size_t entry, std::uint32_t offset) {
        for (int i = 0; i < 4; ++i)
            g64[12 + 4 * entry + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
    };
    set_offset(2 * 29, 0x7FFFFFF0);             // track 30 past the end
    set_offset(2 * 30, offset_of(2 * 29 - 2) + 10); // track 31 inside track 29
    set_offset(2 * 18 + 1, offset_of(2 * 18));  // track 19.5 on track 19's bytes
    g64[offset_of(2 * 31)] = 0xFF;               // track 32 longer than the longest
    g64[offset_of(2 * 31) + 1] = 0x1F;
    const GcrDisk disk = g64_disk(g64);
    EXPECT_EQ(track_map_lines(disk),
              lines({"Track map of the G64: 35 tracks, 648 of 683 sectors read whole",
                     "  track 30: its bytes lie outside the file's track data; not read",
                     "  track 31: its bytes overlap track 29's; not read",
                     "  track 32: 8191 bytes long, past the longest the header states (7928); read to that",
                     "  track 19.5: its bytes overlap track 19's; not read", clean_speeds, "Half tracks: 19.5"}));
}

// The manual page's example: a 35-track disk with a protection track 36,
// a flipped bit in 17/5's data, and the syncs before 20/3's and 20/4's
// headers gone.
TEST(GcrDisk, TheManualPagesExample)
{
    const D64Builder d = two_files();
    std::vector<Bytes> tracks = gcr_tracks(d.bytes, Drive::D64_35);
    tracks[16][gcr_sector_span * 5 + 5 + gcr_header_span + 40] ^= 0x08;
    for (std::size_t sector : {3, 4})
        std::fill_n(tracks[19].begin() + static_cast<std::ptrdiff_t>(gcr_sector_span * sector), 5, 0x55);
    Bytes protection;
    for (int i = 0; i < 40; ++i)
        protection.insert(protection.end(), {0xFF, 0xFF, 0x55, 0xAA, 0x5A, 0x55});
    tracks.push_back(protection);
    EXPECT_EQ(track_map_lines(g64_disk(g64_image(tracks))),
              lines({"Track map of the G64: 36 tracks, 680 of 683 sectors read whole",
                     "  track 17: sector 5 with a data checksum error", "  track 20: sectors 3 and 4 missing",
                     "  track 36: no sector format (a protection track)",
                     "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-36 (as a 1541 writes them)",
                     "Half tracks: none"}));
}

// Tracks that say the same are one line; a track of another's sectors has
// all its own missing; one past the disk's has headers of none; a G71's
// first side past track 35 is named so, and is no news with gaps only.
TEST(GcrDisk, RunsOfTracksAndTracksOfOthers)
{
    const D64Builder d = two_files();
    std::vector<Bytes> tracks = gcr_tracks(d.bytes, Drive::D64_35);
    for (std::size_t t = 30; t < 35; ++t)
        tracks[t].assign(6000, 0xFF);
    tracks[6] = tracks[7];
    tracks.push_back(tracks[29]);
    EXPECT_EQ(track_map_lines(g64_disk(g64_image(tracks))),
              lines({"Track map of the G64: 36 tracks, 577 of 683 sectors read whole",
                     "  track 7: all 21 sectors missing; 21 extra sector headers (another track's, or a sector past 20)",
                     "  tracks 31-35: sync all round, no sector (a protection track)",
                     "  track 36: 18 sector headers, on a track that the disk does not have",
                     "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-36 (as a 1541 writes them)",
                     "Half tracks: none"}));

    D64Builder side = two_files(Drive::D71);
    Bytes g71 = g64_image(gcr_tracks(side.bytes, Drive::D71), true);
    // Entries 70 and 72, the first side's tracks 36 and 37: gaps, then sync.
    const auto spare_track = [&](std::size_t entry, std::uint8_t fill) {
        const std::uint32_t at = static_cast<std::uint32_t>(g71.size());
        for (int i = 0; i < 4; ++i)
            g71[12 + 4 * entry + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at >> (8 * i));
        g71.push_back(0x00);
        g71.push_back(0x10); // 4096 bytes
        g71.insert(g71.end(), 4096, fill);
    };
    spare_track(70, 0x55);
    spare_track(72, 0xFF);
    const GcrDisk disk = g64_disk(g71);
    expect_same_disk(disk, side.bytes, DISK_D71);
    const std::vector<std::string> map = track_map_lines(disk);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0], "Track map of the G71: 70 tracks, 1366 of 1366 sectors read whole");
    EXPECT_EQ(map[1], "  track 37 of side one: sync all round, no sector (a protection track)");
}
