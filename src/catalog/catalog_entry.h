// What the catalogue records of one C64 file, and how a file on the host
// (a C64 file, a gzipped one or an archive) becomes those records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/detect_file_kind.h"
#include "file_image.h"
#include "rules/archive_rules.h"

// One C64 file where it is found. Texts are UTF-8 unless said otherwise;
// the stored bytes of a name are kept as they are, control bytes and all.
struct CatalogEntry {
    std::string inner;          // the path inside archives (and disks), "" for the file itself
    FileKind kind;
    std::int64_t size;
    std::string name;           // the C64 name as stored: bytes
    std::string name_shown;     // its display form, as a UTF-8 screen shows it
    std::string name_ascii;     // its ASCII form, for searching and other screens
    std::string file_type;      // PRG, SEQ, ... on a disk or tape; "" elsewhere
    std::int64_t blocks;        // on a disk; -1 elsewhere
    std::int64_t load_address;  // -1 when the kind has none
    std::string disk_name;      // a disk's or tape's name, display form; "" elsewhere
    std::string disk_ascii;     // the same in the ASCII form
    std::string disk_id;        // a disk's ID, ASCII form
    std::string tune_name;      // a tune's texts, display form
    std::string tune_author;
    std::string tune_released;
    std::string basic;          // the BASIC listing in the C64's view, as petpeek-show gives it, in ASCII
    std::string sha1;
    std::string crc32;
};

// The kinds' names in the catalogue and on find's lines (--kind takes
// them); one per FileKind.
const char *kind_name(FileKind kind);
// The kind of a name, or false when no kind has it.
bool kind_of_name(const std::string &name, FileKind &kind);

// A file that a disk or a tape image holds, read out by its own reader.
struct ContainedFile {
    std::string place;          // where on the image: NAME, or PART/NAME on a partition
    std::string stored_name;    // PETSCII bytes as the directory holds them
    std::string file_type;
    std::int64_t blocks;
    std::vector<std::uint8_t> bytes;
};

// The one place where disk and tape readers plug in: the files on an
// image of the kind given, each catalogued as an entry of its own beside
// the image's. Until a reader for disk contents is here, none.
std::vector<ContainedFile> contained_files(FileKind kind, const FileImage &image);

// The entries of one C64 file's bytes, found under name (its last path
// component decides the kind, as petpeek-show decides it) at inner: the
// file's own entry, then those of the files it holds.
std::vector<CatalogEntry> entries_of_bytes(const std::string &name, const std::string &inner,
                                           const std::uint8_t *bytes, std::size_t size);

// One file on the host, read and catalogued.
struct ScannedFile {
    bool readable;                       // false: could not be opened or read at all
    std::vector<CatalogEntry> entries;
    std::vector<std::string> refused;    // inner paths of members not read, with why
};

// Reads the file at path, whose name claims it as claim says, within the
// archive rules; nothing is written anywhere.
ScannedFile scan_file(const std::string &path, NameClaim claim);

// The display form (UTF-8) and ASCII form of a name on the host or in an
// archive, as outside text.
std::string shown_outside_name(const std::string &name);
std::string ascii_outside_name(const std::string &name);
