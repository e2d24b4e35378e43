// The disk reader: the layouts of the Commodore drives' disk images, their
// directories and the bytes of their files, read from memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk_geometry.h"
#include "file_image.h"
#include "formats/cbm_disk.h"
#include "formats/t64.h"

// Why a file's chain stops before its end.
enum ChainFault { /* ORDER CHAINFAULT */
    CHAIN_WHOLE,
    CHAIN_LINK_OUTSIDE,
    CHAIN_REACHED_TWICE,
    CHAIN_INTO_DIRECTORY,
    CHAIN_TOO_LONG,
    CHAIN_BAD_SECTOR,
    CHAIN_LAST_BYTE,
    CHAIN_OTHER_PART,
    CHAIN_GCR_DAMAGED // a bad sector of a disk decoded from GCR (a G64's, G71's or NIB's)
};

// What a fault stopped at: the sector, and the error byte or last-sector
// byte that it names.
struct ChainStop {
    ChainFault fault;
    unsigned track;
    unsigned sector;
    unsigned value;
};

// The one-line message of a fault, without its line end.
std::string chain_fault_text(const ChainStop &stop);

// A directory entry as read from the disk.
struct DiskEntry {
    std::uint8_t type;
    std::uint8_t name[cbm_name_length];
    unsigned name_length; // without the shifted-space fill
    unsigned track;
    unsigned sector;
    unsigned record_length;
    unsigned blocks;
    int partition; // the index of its D81 partition's entry, or -1
    // An earlier entry whose chain this one's meets, or -1; and the sector
    // where they meet (the first one when both start there).
    int shares_chain_with;
    unsigned shared_track;
    unsigned shared_sector;
    // For a sub-directory whose directory chain an earlier listing has
    // already read (the disk's own, -1, or another partition's entry):
    // that listing, which it is not read again as; otherwise -2.
    int directory_listed_by;
    std::int32_t slot_offset; // where its 32 bytes are in the image
};

inline constexpr int directory_own = -2;

// A disk and the directory it holds, with every D81 partition that is a
// sub-directory (its entries have partition set).
struct DiskDirectory {
    DiskFormat format;
    FileImage image; // the track data, without error bytes
    const std::uint8_t *error_bytes; // one a block, or nullptr
    bool from_gcr; // decoded from GCR tracks: the error bytes say what the decoder found
    std::vector<DiskEntry> entries;
    // For each block, the first entry whose chain holds it, the directory's
    // -2, or -1: a later entry meeting it shares that entry's chain.
    std::vector<std::int32_t> owner;
};

// The header line's fields of a directory: of the disk, or of partition
// (an index into entries) when it is not -1.
struct DirectoryHeader {
    std::uint8_t name[cbm_name_length];
    std::uint8_t id[cbm_id_field_length]; // fill, ID, fill, DOS type
    std::int32_t blocks_free;
};

// Reads the directory of an image recognised as format. Never reads outside
// the image.
DiskDirectory read_directory(DiskFormat format, const FileImage &image);
DirectoryHeader directory_header(const DiskDirectory &disk, int partition);

// Whether an entry is listed (not empty, not scratched) and whether it has
// data to open (listed, a DEL, SEQ, PRG, USR or REL whose chain starts on a
// track). A DEL opens when asked for; a disk's whole report leaves it out.
bool is_listed(const DiskEntry &entry);
bool has_data(const DiskEntry &entry);
bool is_del(const DiskEntry &entry);

// What all the files of one image may take together, in bytes: entries
// whose chains or offsets share their bytes can say far more than the image
// holds. A whole report or catalogue gives each file past it this line.
std::int64_t files_byte_budget(std::int64_t image_size);
inline constexpr char over_budget_text[] =
    "not read: the files before it already take twice the image's size, in bytes that they share";
// Whether a D81 partition entry is laid out as a sub-directory.
bool is_subdirectory(const DiskDirectory &disk, const DiskEntry &entry);

// The stop at a block whose error byte marks it bad: a bad sector, or on a
// disk decoded from GCR a damaged one.
ChainStop bad_sector_stop(const DiskDirectory &disk, unsigned track, unsigned sector, unsigned error_byte);

// The bytes of a file by its sector chain: all of them, or those before
// the fault.
struct FileBytes {
    std::vector<std::uint8_t> bytes;
    ChainStop stop;
};
FileBytes read_file(const DiskDirectory &disk, std::size_t entry);

// Follows one chain from track and sector as read_file does, adding its
// data to bytes. A block already in taken (one a block of the disk) stops
// it as another part's, and each block it reads joins taken: the parts of
// one file, such as a GEOS file's records, never share a block, so that
// all of them together stay within the disk's size.
ChainStop read_chain(const DiskDirectory &disk, unsigned track, unsigned sector, std::vector<bool> &taken,
                     std::vector<std::uint8_t> &bytes);

// The type name of an entry as its drive lists it: "PRG", "REL<", "CBM".
const char *entry_type_name(const DiskDirectory &disk, const DiskEntry &entry);

// Whether name (length bytes, as typed) matches a directory name as LOAD
// matches: "*" ends the pattern, "?" is any one character, letters typed in
// either case find the letters a C64 lists, and the shifted ones; a blank
// finds a shifted space too; the shifted-space fill is not part of the
// name.
bool load_name_matches(const char *pattern, std::size_t length, const std::uint8_t *name, unsigned name_length);

// A name as it can be typed for load_name_matches to find it: letters
// (shifted ones too) as capitals, the shifted space as a blank, digits
// and most signs as they are, and "?" for any other byte.
std::string typed_name(const std::uint8_t *name, unsigned name_length);

// Whether a tape entry's bytes are there: read, outside the tape's data
// (an offset past its end or inside its directory), or past the budget of
// all its files.
enum TapeHolding { /* ORDER TAPEHOLDING */
    TAPE_READ,
    TAPE_OUTSIDE,
    TAPE_OVER_BUDGET
};

// A T64 tape's files: for each entry in use, where its data lies in the
// tape and how much of it is read, and whether its end address disagreed
// with the tape. Each entry's data ends where the next offset in the tape
// begins, or at the tape's end; all of them together take
// files_byte_budget at most. The bytes stay in the image, not copied for
// each of up to 65,535 entries: tape_file_bytes gives them when asked.
struct TapeFile {
    std::size_t slot;
    std::uint8_t file_type;
    std::uint8_t name[t64_entry_name_length];
    unsigned name_length; // without trailing blanks and shifted spaces
    std::uint32_t offset;
    TapeHolding holding;
    unsigned start_address;
    std::uint32_t length; // the data read from offset, without the start address; 0 unless TAPE_READ
    bool end_disagrees;
    bool to_tape_end; // when it disagreed: read to the tape's end, not the next entry
    unsigned end_address;
};
std::vector<TapeFile> read_tape(const FileImage &image);
// The same files, handed to take one at a time in slot order, for a
// reader that keeps them in a form of its own: no list of them all.
void read_tape_files(const FileImage &image, void (*take)(void *target, const TapeFile &file), void *target);

// A tape file's bytes as a C64 loads them: its start address in front of
// the length bytes of its data at offset in the image (within it).
std::vector<std::uint8_t> tape_file_bytes(const FileImage &image, unsigned start_address, std::uint32_t offset,
                                          std::uint32_t length);
