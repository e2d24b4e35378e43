// The Lynx archive (.lnx, or the same bytes saved as a PRG): its BASIC
// stub, its directory in text and the 254-byte blocks of its files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_image.h"

// The layout, after Peter Schepers' "LNX (LyNX containers)", revision 1.3
// (http://unusedino.de/ec64/technical/formats/lnx.html), and the archives
// that cbmconvert -L writes:
//   - a BASIC program, from offset 2, that tells the user to dissolve the
//     file; it ends as every program does, with a zero link;
//   - a carriage return, then the directory, its fields each ended by a
//     carriage return: the number of blocks that the stub and directory
//     take, on the line of a signature that holds "LYNX"; the number of
//     files; then for each file its name (16 bytes, shifted spaces fill
//     it), its blocks, its type letter (P, S, U, R, D), for an R its record
//     length, and the count of bytes in its last block plus one;
//   - the files, one after another from the end of the directory's blocks,
//     each taking whole blocks of 254 bytes (the last file's last block
//     may be cut where its data ends); a REL file's side sectors, one for
//     each 120 data blocks, come before its data and count in its blocks.
// Numbers are ASCII digits with any blanks before and after them.
inline constexpr std::int64_t lynx_stub_start = 2;
inline constexpr std::int64_t lynx_block_size = 254;
inline constexpr char lynx_signature[] = "LYNX";
inline constexpr std::size_t lynx_signature_length = sizeof lynx_signature - 1;
inline constexpr std::uint8_t lynx_line_end = 0x0D;
inline constexpr std::size_t lynx_name_length = 16;
// A REL file's side sector serves this many data blocks.
inline constexpr unsigned lynx_blocks_per_side_sector = 120;
// The largest number that a directory field may hold: a file of more
// blocks than a 16-bit count would not fit on any Commodore drive.
inline constexpr unsigned lynx_largest_number = 65535;

// How the directory ends: read whole, or where it stops being one.
enum LynxDirectoryFault { /* ORDER LYNXFAULT */
    LYNX_DIRECTORY_WHOLE,
    LYNX_DIRECTORY_ENDS_EARLY, // fewer entries than the count says
    LYNX_ENTRY_CUT,            // a line of an entry without its carriage return
    LYNX_ENTRY_DAMAGED,        // a number that is none, or an unknown type letter
    LYNX_COUNT_DAMAGED,        // the file count is no number
    LYNX_BLOCKS_PAST_END       // the directory claims more blocks than the file holds
};

// What an entry's data holds besides what the directory says of it.
enum LynxDataNote { /* ORDER LYNXNOTE */
    LYNX_DATA_WHOLE,
    LYNX_LAST_COUNT_MISSING, // the directory gives no last block count
    LYNX_LAST_COUNT_WRONG,   // a count outside 2..255
    LYNX_DATA_CUT,           // the archive ends inside the file's blocks
    LYNX_DATA_OUTSIDE        // the file starts at or past the archive's end
};

struct LynxEntry {
    std::uint8_t name[lynx_name_length];
    unsigned name_length; // without the shifted spaces that fill it
    std::uint8_t type;    // as a 1541's directory stores it: 0x80 | DEL..REL
    unsigned blocks;      // as the directory says, side sectors included
    unsigned record_length;
    int last_block_count; // as stored (bytes + 1), -1 when missing
    std::int64_t offset;  // of its data in the archive, after side sectors
    std::int64_t size;    // of its data that the archive holds
    std::int64_t expected_size; // as the directory's fields say
    LynxDataNote note;
};

struct LynxArchive {
    std::int64_t directory_offset; // the directory's first line
    unsigned directory_blocks;
    const std::uint8_t *signature; // the signature's line after the number
    std::size_t signature_length;
    unsigned file_count; // as the directory says
    std::vector<LynxEntry> entries;
    LynxDirectoryFault fault;
};

// Whether the image holds a BASIC program followed by a line that starts
// with a number and holds "LYNX": any name, any load address.
bool has_lynx_signature(const FileImage &image);

// The archive, never reading outside the image: the entries up to the
// first that the directory does not hold whole, each with the span of the
// archive that its data takes.
LynxArchive parse_lynx(const FileImage &image);
