// The GEOS reader on entries built here: which entries are GEOS files, and
// how a VLIR index sector or a data chain that goes wrong is read.
#include "disk/geos_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"

namespace {

const GeosInfo info{std::vector<std::string>(21, std::string(24, '.')), 0x83, 6, 0,
                    "Class       V1.0", "", "", ""};

// A disk of one entry of the given type whose info block is at 19/0 and
// whose first sector is at 19/1, holding one sector of 10 bytes.
D64Builder one_entry(std::uint8_t type, int geos_type, int info_track, int structure, bool error_bytes = false)
{
    D64Builder disk(35, error_bytes);
    disk.header("GEOS", "GE", "2A")
        .entry(18, 1, 0, type, "FILE", 2)
        .start(18, 1, 0, 19, 1)
        .geos(18, 1, 0, info_track, 0, structure, geos_type)
        .put(19, 0, 0, geos_info_block(info))
        .chain({{19, 1}}, Bytes(10, 0x41));
    return disk;
}

GeosFile read_one(const D64Builder &disk)
{
    const ExactCopy copy(disk.bytes);
    const DiskDirectory directory = read_directory(DISK_D64_35, copy.image());
    EXPECT_EQ(is_geos_file(directory, 0), read_geos_file(directory, 0).is_geos);
    return read_geos_file(directory, 0);
}

struct KindCase {
    const char *what;
    std::uint8_t type;
    int geos_type;
    int info_track;
    bool is_geos;
};

// An entry is GEOS by its type byte and an info block that a drive reads;
// a REL entry's GEOS bytes are its side sectors and record length.
const KindCase kind_cases[] = {
    {"a USR file of GEOS type 6", 0x83, 6, 19, true},
    {"a PRG file of GEOS type 1", 0x82, 1, 19, true},
    {"a SEQ file of a type GEOS does not define", 0x81, 200, 19, true},
    {"GEOS type 0", 0x83, 0, 19, false},
    {"a REL file", 0x84, 6, 19, false},
    {"a DEL entry", 0x80, 6, 19, false},
    {"an info block off the disk", 0x83, 6, 36, false},
    {"an info block on track 0", 0x83, 6, 0, false},
};

TEST(GeosFile, WhichEntriesAreGeosFiles)
{
    for (const KindCase &c : kind_cases) {
        SCOPED_TRACE(c.what);
        const GeosFile file = read_one(one_entry(c.type, c.geos_type, c.info_track, 0));
        EXPECT_EQ(file.is_geos, c.is_geos);
        if (c.is_geos) {
            EXPECT_EQ(file.data, Bytes(10, 0x41));
            EXPECT_EQ(file.class_name, "Class       V1.0");
        }
    }
}

TEST(GeosFile, AnInfoBlockMarkedBadIsNone)
{
    D64Builder disk = one_entry(0x83, 6, 19, 0, true);
    disk.error_byte(19, 0, 0x05); // DOS error 23, a checksum error
    EXPECT_FALSE(read_one(disk).is_geos);
}

struct StopCase {
    const char *what;
    int first_track; // the data's or the index sector's first sector
    int first_sector;
    int structure;
    ChainStop stop;
};

// The index sector or the data chain where a C64 cannot read it.
const StopCase stop_cases[] = {
    {"an index sector off the disk", 40, 0, 1, {CHAIN_LINK_OUTSIDE, 40, 0, 0}},
    {"the info block as the index sector", 19, 0, 1, {CHAIN_OTHER_PART, 19, 0, 0}},
    {"data starting at the info block", 19, 0, 0, {CHAIN_OTHER_PART, 19, 0, 0}},
    {"an unknown structure read as sequential", 19, 1, 7, {CHAIN_WHOLE, 0, 0, 0}},
};

TEST(GeosFile, IndexAndDataThatStopShort)
{
    for (const StopCase &c : stop_cases) {
        SCOPED_TRACE(c.what);
        D64Builder disk = one_entry(0x83, 7, 19, c.structure);
        disk.start(18, 1, 0, c.first_track, c.first_sector);
        const GeosFile file = read_one(disk);
        ASSERT_TRUE(file.is_geos);
        EXPECT_EQ(file.stop.fault, c.stop.fault);
        EXPECT_EQ(file.stop.track, c.stop.track);
        EXPECT_EQ(file.stop.sector, c.stop.sector);
        EXPECT_TRUE(file.records.empty());
        EXPECT_EQ(geos_fault(file).fault, c.stop.fault);
    }
}

TEST(GeosFile, AnIndexOfAllSlotsHoldsNoEndMark)
{
    // 127 slots, each a record of one sector of its own: all are read.
    D64Builder disk = one_entry(0x83, 7, 19, 1);
    Bytes index{0x00, 0xFF};
    for (int n = 0; n < 127; ++n) {
        const int track = 1 + n / 21;
        const int sector = n % 21;
        index.push_back(static_cast<std::uint8_t>(track));
        index.push_back(static_cast<std::uint8_t>(sector));
        disk.chain({{track, sector}}, Bytes(static_cast<std::size_t>(n + 1), static_cast<std::uint8_t>(n)));
    }
    disk.put(19, 1, 0, index);
    const GeosFile file = read_one(disk);
    ASSERT_EQ(file.records.size(), 127u);
    for (std::size_t n = 0; n < 127; ++n) {
        EXPECT_TRUE(file.records[n].present);
        EXPECT_EQ(file.records[n].bytes, Bytes(n + 1, static_cast<std::uint8_t>(n)));
    }
    std::vector<std::uint8_t> form;
    ASSERT_TRUE(geos_convert_form(file, form));
    // Each record of n + 1 bytes: one block whose last byte is at n + 2.
    EXPECT_EQ(form[2 * 254 + 2 * 126], 1);
    EXPECT_EQ(form[2 * 254 + 2 * 126 + 1], 128);
}

TEST(GeosFile, AnEmptyRecordIsOneSectorOfNoBytes)
{
    // Record 0's only sector says 00 01, as the DOS ends an empty file;
    // record 1 follows it. The Convert form gives record 0 one block whose
    // last byte is at 1, which it fills, as every record but the last.
    D64Builder disk = one_entry(0x83, 7, 19, 1);
    Bytes index = hex("00 FF 01 00 01 01");
    index.resize(256, 0);
    disk.put(19, 1, 0, index).put(1, 0, 0, {0, 1}).chain({{1, 1}}, Bytes(3, 0x42));
    const GeosFile file = read_one(disk);
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_TRUE(file.records[0].present);
    EXPECT_EQ(file.records[0].stop.fault, CHAIN_WHOLE);
    EXPECT_TRUE(file.records[0].bytes.empty());
    std::vector<std::uint8_t> form;
    ASSERT_TRUE(geos_convert_form(file, form));
    EXPECT_EQ(Bytes(form.begin() + 2 * 254, form.begin() + 2 * 254 + 5), hex("01 01 01 04 00"));
    Bytes records(254 + 3, 0x42);
    std::fill(records.begin(), records.begin() + 254, 0);
    EXPECT_EQ(Bytes(form.begin() + 3 * 254, form.end()), records);
}

} // namespace
