// A GEOS file of a disk image: its directory entry's GEOS fields, its info
// block, its data or VLIR records, and the Convert form that moves it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk_image.h"

// One slot of a VLIR file's index, up to the end of its records.
struct GeosRecord {
    bool present; // false for a slot that holds no record
    std::vector<std::uint8_t> bytes;
    ChainStop stop;
};

// What a GEOS file holds, read from the disk, each part bounds-checked.
struct GeosFile {
    bool is_geos; // a GEOS type in the entry and its info block on the disk
    std::uint8_t geos_type;
    std::uint8_t structure; // 1 for VLIR; read as sequential otherwise
    std::uint8_t entry[30];  // the directory entry from its type byte on
    std::uint8_t info[254];  // the info block without its link
    // The info block's texts as stored (GEOS keeps them in ASCII), each
    // up to its zero byte.
    std::string class_name;
    std::string author;
    std::string parent; // the class of the application that made a document
    std::string description;
    bool has_icon; // the info block says its icon is 24 by 21 pixels
    // A sequential file's data; for a VLIR file, what stopped the read of
    // its index sector.
    std::vector<std::uint8_t> data;
    ChainStop stop;
    std::vector<GeosRecord> records;
};

inline constexpr unsigned geos_icon_width = 24;
inline constexpr unsigned geos_icon_height = 21;

// Reads the entry at index of the disk as a GEOS file; is_geos false, and
// nothing else read, for a file that is none.
GeosFile read_geos_file(const DiskDirectory &disk, std::size_t index);
// Whether it is one, without reading its data.
bool is_geos_file(const DiskDirectory &disk, std::size_t index);

// Whether the icon's pixel at x (from the left) and y (from the top) is set.
bool geos_icon_pixel(const GeosFile &file, unsigned x, unsigned y);

// The name of a GEOS file type, or nullptr for a type that GEOS does not
// define.
const char *geos_type_name(std::uint8_t type);

// Whether the file is VLIR.
bool is_vlir(const GeosFile &file);

// The bytes of its data and records together, which one disk's size bounds.
std::size_t geos_byte_count(const GeosFile &file);

// The first fault of the file's chains (its data's, its index sector's or
// a record's), or CHAIN_WHOLE.
ChainStop geos_fault(const GeosFile &file);

// The file in the Convert form that GEOS tools exchange: the directory
// entry and the signature, the info block, for VLIR the record sizes, then
// the data, 254 bytes a block. False for a record longer than its one byte
// of blocks can say.
inline constexpr std::size_t geos_convert_blocks = 255;
inline constexpr char geos_convert_too_long_text[] = "a record is longer than the Convert form holds (255 blocks)";
bool geos_convert_form(const GeosFile &file, std::vector<std::uint8_t> &out);
