// The layouts of the Commodore drives' disk images: zones, where the
// header, BAM and directory are, and the image sizes; plain constants that
// every front end and note can read without linking the disk reader. What
// a header block or directory entry holds is formats/cbm_disk.h's.
#pragma once

#include <cstddef>
#include <cstdint>

// The drives whose disk images are read; one row of disk_geometries each.
enum DiskFormat { /* ORDER DISKFORMAT */
    DISK_D64_35,
    DISK_D64_40,
    DISK_D64_42,
    DISK_D71,
    DISK_D81,
    DISK_D80,
    DISK_D82
};

// Tracks up to last_track (from the previous zone's end) hold sectors each.
struct DiskZone {
    unsigned last_track;
    unsigned sectors;
};

// Where a run of tracks keeps its free-sector counts: in block track/sector
// from offset, one count every stride bytes, for first_track..last_track.
struct BamPart {
    unsigned track;
    unsigned sector;
    unsigned offset;
    unsigned stride;
    unsigned first_track;
    unsigned last_track;
};

struct DiskGeometry {
    const char *tail; // the name's tail, lower case
    const char *drive;
    unsigned tracks;
    DiskZone zones[8];
    unsigned header_track;
    unsigned header_sector;
    unsigned directory_track;
    unsigned directory_sector;
    BamPart bam[4];
    unsigned skipped_tracks[2]; // left out of blocks free: the directory's
    bool error_bytes;           // whether an image may add one byte a block
};

inline constexpr std::int32_t disk_block_size = 256;

// One row per DiskFormat. The 1541 and 1571 zones, and the 8050/8250's; a 1571 disk and an 8250
// disk are two sides of their single-sided drive's layout, one after the
// other. The 1541's BAM counts tracks 1 to 35 only, also on longer disks.
inline constexpr DiskGeometry disk_geometries[DISK_D82 + 1] = { /* ORDER DISKFORMAT */
    {"d64", "1541", 35, {{17, 21}, {24, 19}, {30, 18}, {35, 17}}, 18, 0, 18, 1,
     {{18, 0, 0x04, 4, 1, 35}}, {18, 0}, true}, // DISK_D64_35
    {"d64", "1541", 40, {{17, 21}, {24, 19}, {30, 18}, {40, 17}}, 18, 0, 18, 1,
     {{18, 0, 0x04, 4, 1, 35}}, {18, 0}, true}, // DISK_D64_40
    {"d64", "1541", 42, {{17, 21}, {24, 19}, {30, 18}, {42, 17}}, 18, 0, 18, 1,
     {{18, 0, 0x04, 4, 1, 35}}, {18, 0}, true}, // DISK_D64_42
    {"d71", "1571", 70,
     {{17, 21}, {24, 19}, {30, 18}, {35, 17}, {52, 21}, {59, 19}, {65, 18}, {70, 17}}, 18, 0, 18, 1,
     {{18, 0, 0x04, 4, 1, 35}, {18, 0, 0xDD, 1, 36, 70}}, {18, 53}, true}, // DISK_D71
    {"d81", "1581", 80, {{80, 40}}, 40, 0, 40, 3,
     {{40, 1, 0x10, 6, 1, 40}, {40, 2, 0x10, 6, 41, 80}}, {40, 0}, true}, // DISK_D81
    {"d80", "8050", 77, {{39, 29}, {53, 27}, {64, 25}, {77, 23}}, 39, 0, 39, 1,
     {{38, 0, 0x06, 5, 1, 50}, {38, 3, 0x06, 5, 51, 77}}, {39, 0}, false}, // DISK_D80
    {"d82", "8250", 154,
     {{39, 29}, {53, 27}, {64, 25}, {77, 23}, {116, 29}, {130, 27}, {141, 25}, {154, 23}}, 39, 0, 39, 1,
     {{38, 0, 0x06, 5, 1, 50}, {38, 3, 0x06, 5, 51, 100}, {38, 6, 0x06, 5, 101, 150}, {38, 9, 0x06, 5, 151, 154}},
     {39, 0}, false}, // DISK_D82
};
static_assert(sizeof disk_geometries / sizeof disk_geometries[0] == DISK_D82 + 1);

constexpr unsigned disk_sectors_on(DiskFormat format, unsigned track)
{
    const DiskGeometry &geometry = disk_geometries[format];
    if (track < 1 || track > geometry.tracks)
        return 0;
    for (const DiskZone &zone : geometry.zones)
        if (track <= zone.last_track)
            return zone.sectors;
    return 0;
}

constexpr std::int32_t disk_block(DiskFormat format, unsigned track, unsigned sector)
{
    const DiskGeometry &geometry = disk_geometries[format];
    if (track < 1 || track > geometry.tracks || sector >= disk_sectors_on(format, track))
        return -1;
    std::int32_t block = 0;
    unsigned first = 1;
    for (const DiskZone &zone : geometry.zones) {
        if (zone.last_track == 0)
            break;
        const unsigned last = track <= zone.last_track ? track - 1 : zone.last_track;
        if (last >= first)
            block += static_cast<std::int32_t>((last - first + 1) * zone.sectors);
        if (track <= zone.last_track)
            break;
        first = zone.last_track + 1;
    }
    return block + static_cast<std::int32_t>(sector);
}

constexpr std::int32_t disk_blocks(DiskFormat format)
{
    const DiskGeometry &geometry = disk_geometries[format];
    return disk_block(format, geometry.tracks, disk_sectors_on(format, geometry.tracks) - 1) + 1;
}

// The sizes of an image without and with error bytes (0 where the
// drive's images have none).
constexpr std::int32_t disk_size(DiskFormat format, bool error_bytes)
{
    if (error_bytes)
        return disk_geometries[format].error_bytes ? disk_blocks(format) * (disk_block_size + 1) : 0;
    return disk_blocks(format) * disk_block_size;
}

constexpr char disk_name_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::size_t disk_name_length(const char *name)
{
    std::size_t length = 0;
    while (name[length])
        ++length;
    return length;
}

constexpr bool has_disk_tail(const char *name, const char *tail)
{
    const std::size_t length = disk_name_length(name);
    if (length < 4 || name[length - 4] != '.')
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (disk_name_lower(name[length - 3 + i]) != tail[i])
            return false;
    return true;
}

// Whether the name's tail is one of a disk drive's, in any case.
constexpr bool is_disk_name(const char *name)
{
    for (const DiskGeometry &geometry : disk_geometries)
        if (has_disk_tail(name, geometry.tail))
            return true;
    return false;
}

// The format of a name and image by the name's tail and the image's
// exact size; false for none.
constexpr bool recognise_disk(const char *name, std::int64_t size, DiskFormat &format)
{
    for (int f = 0; f <= DISK_D82; ++f) {
        const DiskFormat candidate = static_cast<DiskFormat>(f);
        if (!has_disk_tail(name, disk_geometries[f].tail))
            continue;
        if (size == disk_size(candidate, false) || (size > 0 && size == disk_size(candidate, true))) {
            format = candidate;
            return true;
        }
    }
    return false;
}

