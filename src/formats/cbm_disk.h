// The CBM DOS disk images (D64, D71, D81, D80, D82): where a header block,
// a directory entry and a block's link keep their fields, read into plain structs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disk/disk_geometry.h"
#include "file_image.h"

// Every block begins with its link: the next block's track (0 ends the
// chain) and sector; in the last block of a chain the sector byte is the
// index of its last byte used. The data follows from byte 2.
inline constexpr std::size_t cbm_link_track = 0x00;
inline constexpr std::size_t cbm_link_sector = 0x01;
inline constexpr std::size_t cbm_block_data = 0x02;

// A directory block holds eight entries of 32 bytes; the first entry's
// bytes 0 and 1 are the block's link.
inline constexpr std::size_t cbm_entry_size = 32;
inline constexpr std::size_t cbm_entries_per_block = disk_block_size / cbm_entry_size;

// The fields of a directory entry, at their offsets in its 32 bytes.
inline constexpr std::size_t cbm_entry_type = 0x02;
inline constexpr std::size_t cbm_entry_track = 0x03; // the file's first block
inline constexpr std::size_t cbm_entry_sector = 0x04;
inline constexpr std::size_t cbm_entry_name = 0x05; // 16 bytes, filled with shifted spaces
inline constexpr std::size_t cbm_entry_record_length = 0x17; // a REL file's
inline constexpr std::size_t cbm_entry_blocks = 0x1E; // little-endian

inline constexpr std::size_t cbm_name_length = 16;

// Where each DOS keeps the disk name in its header block. The ID field
// starts 17 bytes after the name: a shifted space, the two-character ID,
// a shifted space and the two-character DOS type, six bytes that a
// directory's header line shows after the name.
inline constexpr std::size_t cbm_header_name_1541 = 0x90; // and the 1571's
inline constexpr std::size_t cbm_header_name_1581 = 0x04;
inline constexpr std::size_t cbm_header_name_8050 = 0x06; // and the 8250's
inline constexpr std::size_t cbm_header_id_field = 17;    // from the name
inline constexpr std::size_t cbm_id_field_length = 6;
inline constexpr std::size_t cbm_id_in_field = 1;
inline constexpr std::size_t cbm_id_length = 2;

// Where a drive's header block keeps the disk name.
constexpr std::size_t cbm_header_name_offset(DiskFormat format)
{
    switch (format) {
    case DISK_D64_35:
    case DISK_D64_40:
    case DISK_D64_42:
    case DISK_D71: return cbm_header_name_1541;
    case DISK_D81: return cbm_header_name_1581;
    case DISK_D80:
    case DISK_D82: return cbm_header_name_8050;
    }
    return cbm_header_name_1541;
}

// A block's link.
struct CbmLink {
    unsigned track;
    unsigned sector;
};

// A directory entry as stored; name_length leaves out the shifted spaces
// that fill the name (a shifted space before another byte stays).
struct CbmEntry {
    std::uint8_t type;
    unsigned track;
    unsigned sector;
    std::uint8_t name[cbm_name_length];
    unsigned name_length;
    unsigned record_length;
    unsigned blocks;
};

// The fields of a header block: the 16 bytes of the name as stored, fill
// and all, the six bytes of the ID field, and the ID itself.
struct CbmHeader {
    std::uint8_t name[cbm_name_length];
    std::uint8_t id_field[cbm_id_field_length];
    std::uint8_t id[cbm_id_length];
};

// The link of a block of disk_block_size bytes.
CbmLink parse_cbm_link(const std::uint8_t *block);

// The entry whose 32 bytes start at slot.
CbmEntry parse_cbm_entry(const std::uint8_t *slot);

// The header block of disk_block_size bytes of a drive's disk (or of a
// 1581 partition, laid out as the disk's).
CbmHeader parse_cbm_header(DiskFormat format, const std::uint8_t *block);

// The disk's own header block, from the track data of an image of format;
// false when the image does not hold it.
bool read_cbm_header(DiskFormat format, const FileImage &track_data, CbmHeader &header);
