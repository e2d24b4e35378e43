// The GCR decoder on tracks laid out by the fixtures as a 1541 formats them:
// every sector at every bit position, and each way a track is damaged.
#include "formats/gcr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixtures.h"

namespace {

// Sector s of a test track holds bytes s * 7 + i, so that each differs.
Bytes blocks_of(unsigned sectors)
{
    Bytes blocks(sectors * 256);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>((i / 256) * 7 + i);
    return blocks;
}

Bytes rotated_bits(const Bytes &bytes, std::size_t by)
{
    const std::size_t bits = bytes.size() * 8;
    Bytes out(bytes.size(), 0);
    for (std::size_t k = 0; k < bits; ++k) {
        const std::size_t from = (k + by) % bits;
        if (bytes[from / 8] >> (7 - from % 8) & 1)
            out[k / 8] = static_cast<std::uint8_t>(out[k / 8] | 0x80 >> (k % 8));
    }
    return out;
}

GcrTrack decode(const Bytes &bytes)
{
    return decode_gcr_track(bytes.data(), 0, bytes.size() * 8);
}

void expect_whole(const GcrTrack &track, unsigned number, unsigned sectors, const Bytes &blocks)
{
    ASSERT_EQ(track.sectors.size(), sectors);
    std::vector<bool> seen(sectors);
    for (const GcrSector &sector : track.sectors) {
        EXPECT_EQ(sector.track, number);
        ASSERT_LT(sector.sector, sectors);
        EXPECT_FALSE(seen[sector.sector]);
        seen[sector.sector] = true;
        EXPECT_TRUE(sector.header_ok);
        EXPECT_TRUE(sector.data_found);
        EXPECT_TRUE(sector.data_ok) << "sector " << sector.sector;
        EXPECT_EQ(std::string(sector.id, sector.id + 2), "AB");
        EXPECT_TRUE(std::equal(sector.data, sector.data + 256, blocks.begin() + sector.sector * 256));
    }
    EXPECT_EQ(track.data_without_header, 0u);
    EXPECT_EQ(track.other_blocks, 0u);
}

} // namespace

TEST(Gcr, CodeTablesAreInverse)
{
    unsigned valid = 0;
    for (unsigned code = 0; code < 32; ++code)
        if (gcr_nibble_of_code[code] != 0xFF) {
            ++valid;
            EXPECT_EQ(gcr_code_of_nibble[gcr_nibble_of_code[code]], code);
        }
    EXPECT_EQ(valid, 16u);
    // The fixtures' encoder, written from the drive's table on its own.
    EXPECT_EQ(gcr_encode({0x08, 0x00, 0x01, 0x12}), hex("52 54 A5 2D 72"));
}

TEST(Gcr, EverySectorOfATrack)
{
    const Bytes blocks = blocks_of(21);
    const Bytes track = gcr_track(1, 21, blocks.data(), "AB");
    const GcrTrack read = decode(track);
    expect_whole(read, 1, 21, blocks);
    EXPECT_EQ(read.syncs, 42u);
    EXPECT_FALSE(read.all_sync);
}

// The ring may start anywhere: inside a sync, a header, a data block or a
// gap, at any bit; the block that runs over the end is read round it.
TEST(Gcr, TrackWrapsAroundAtAnyBit)
{
    const Bytes blocks = blocks_of(17);
    const Bytes track = gcr_track(31, 17, blocks.data(), "AB");
    const std::size_t header = 5 * 8;
    const std::size_t data = (5 + gcr_header_span) * 8;
    for (std::size_t by : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{13}, header - 20, header - 9,
                           header + 3, data - 11, data + 5, data + 1300, gcr_sector_span * 8 - 3}) {
        SCOPED_TRACE(by);
        expect_whole(decode(rotated_bits(track, by)), 31, 17, blocks);
    }
}

// A ring that starts at any bit of the bytes, as a NIB's one turn does.
TEST(Gcr, RingFromAnyFirstBit)
{
    const Bytes blocks = blocks_of(18);
    const Bytes track = gcr_track(25, 18, blocks.data(), "AB");
    Bytes twice = track;
    twice.insert(twice.end(), track.begin(), track.end());
    for (std::size_t first : {std::size_t{0}, std::size_t{5}, std::size_t{4001}, track.size() * 8 - 1}) {
        const GcrTrack read = decode_gcr_track(twice.data(), first, track.size() * 8);
        expect_whole(read, 25, 18, blocks);
    }
}

struct Damage {
    const char *what;
    std::size_t byte; // in sector 5's span
    std::uint8_t flip; // the bits flipped in it; 0: a sync there turned into gap
    bool header_ok, data_found, data_ok;
    bool listed; // sector 5 is found at all
};

// One byte of sector 5 changed: a flipped bit in its data block, in its
// header block, its data block's sync gone, or its header's sync gone.
const Damage damages[] = {
    {"data bit", 5 + gcr_header_span + 100, 0x01, true, true, false, true},
    {"data checksum", 5 + gcr_header_span + 320, 0x04, true, true, false, true},
    {"header checksum bit", 6, 0x20, false, true, true, true},
    {"data sync", 5 + gcr_header_span - 5, 0, true, false, false, true},
    {"header sync", 0, 0, false, false, false, false},
};

TEST(Gcr, DamageTouchesOnlyItsSector)
{
    const Bytes blocks = blocks_of(19);
    const Bytes clean = gcr_track(20, 19, blocks.data(), "AB");
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.what);
        Bytes track = clean;
        const std::size_t at = gcr_sector_span * 5 + damage.byte;
        if (damage.flip == 0)
            std::fill(track.begin() + static_cast<std::ptrdiff_t>(at), track.begin() + static_cast<std::ptrdiff_t>(at + 5),
                      0x55);
        else
            track[at] = static_cast<std::uint8_t>(track[at] ^ damage.flip);
        const GcrTrack read = decode(track);
        bool found = false;
        for (const GcrSector &sector : read.sectors) {
            if (sector.sector != 5) {
                EXPECT_TRUE(sector.header_ok && sector.data_ok) << sector.sector;
                continue;
            }
            found = true;
            EXPECT_EQ(sector.header_ok, damage.header_ok);
            EXPECT_EQ(sector.data_found, damage.data_found);
            EXPECT_EQ(sector.data_ok, damage.data_ok);
        }
        EXPECT_EQ(found, damage.listed);
        EXPECT_EQ(read.sectors.size(), damage.listed ? 19u : 18u);
        // A data block whose header's sync is gone follows another data block.
        EXPECT_EQ(read.data_without_header, damage.listed ? 0u : 1u);
    }
}

TEST(Gcr, SectorWrittenTwice)
{
    const Bytes blocks = blocks_of(3);
    Bytes track = gcr_track(2, 3, blocks.data(), "AB");
    track.insert(track.end(), track.begin() + gcr_sector_span, track.begin() + 2 * gcr_sector_span);
    const GcrTrack read = decode(track);
    ASSERT_EQ(read.sectors.size(), 4u);
    EXPECT_EQ(read.sectors[1].sector, 1u);
    EXPECT_EQ(read.sectors[3].sector, 1u);
    EXPECT_TRUE(read.sectors[3].data_ok);
}

// Ten 1 bits make a sync, nine do not: a header after each.
TEST(Gcr, SyncOfTenBitsOrMore)
{
    const Bytes header = gcr_encode({0x08, 0x03 ^ 0x01 ^ 'A' ^ 'B', 0x03, 0x01, 'B', 'A', 0x0F, 0x0F});
    for (unsigned ones : {9u, 10u, 11u, 40u}) {
        SCOPED_TRACE(ones);
        // 0101... then the ones, the header, and 0101... again, as bits.
        std::string bits = "1010101010101010";
        bits += std::string(ones, '1');
        for (std::uint8_t b : header)
            for (int i = 7; i >= 0; --i)
                bits += (b >> i & 1) ? '1' : '0';
        bits += "01010101010101010101010101010101";
        bits.resize((bits.size() + 7) / 8 * 8, '0');
        Bytes bytes(bits.size() / 8, 0);
        for (std::size_t k = 0; k < bits.size(); ++k)
            if (bits[k] == '1')
                bytes[k / 8] = static_cast<std::uint8_t>(bytes[k / 8] | 0x80 >> (k % 8));
        const GcrTrack read = decode_gcr_track(bytes.data(), 0, bits.size());
        EXPECT_EQ(read.syncs, ones >= 10 ? 1u : 0u);
        ASSERT_EQ(read.sectors.size(), ones >= 10 ? 1u : 0u);
        if (ones >= 10) {
            EXPECT_EQ(read.sectors[0].sector, 3u);
            EXPECT_TRUE(read.sectors[0].header_ok);
            EXPECT_FALSE(read.sectors[0].data_found);
        }
    }
}

TEST(Gcr, TracksOfNoSectorFormat)
{
    const Bytes sync(7928, 0xFF);
    const GcrTrack endless = decode(sync);
    EXPECT_TRUE(endless.all_sync);
    EXPECT_TRUE(endless.sectors.empty());
    const GcrTrack gap = decode(Bytes(7000, 0x55));
    EXPECT_FALSE(gap.all_sync);
    EXPECT_EQ(gap.syncs, 0u);
    // Syncs, each followed by bytes of no block: another format.
    Bytes other;
    for (int i = 0; i < 50; ++i) {
        other.insert(other.end(), {0xFF, 0xFF, 0x55, 0xAA, 0x5A});
    }
    const GcrTrack protection = decode(other);
    EXPECT_EQ(protection.syncs, 50u);
    EXPECT_EQ(protection.other_blocks, 50u);
    EXPECT_TRUE(protection.sectors.empty());
    EXPECT_TRUE(decode_gcr_track(nullptr, 0, 0).sectors.empty());
}

TEST(Gcr, RevolutionOfATrackReadRoundAndRound)
{
    const Bytes blocks = blocks_of(19);
    const Bytes track = gcr_track(19, 19, blocks.data(), "AB");
    for (std::size_t skip : {std::size_t{0}, std::size_t{2}, std::size_t{1000}, track.size() - 3}) {
        SCOPED_TRACE(skip);
        Bytes read;
        for (std::size_t b = 0; b < 0x2000; ++b)
            read.push_back(track[(skip + b) % track.size()]);
        std::size_t first = 0;
        std::size_t turn = 0;
        ASSERT_TRUE(gcr_revolution(read.data(), read.size() * 8, first, turn));
        EXPECT_EQ(turn, track.size() * 8);
        expect_whole(decode_gcr_track(read.data(), first, turn), 19, 19, blocks);
    }
    // Under one turn: no header comes round again.
    std::size_t first = 0;
    std::size_t turn = 0;
    EXPECT_FALSE(gcr_revolution(track.data(), 3000 * 8, first, turn));
    EXPECT_FALSE(gcr_revolution(nullptr, 0, first, turn));
}
