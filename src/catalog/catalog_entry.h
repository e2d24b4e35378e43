// What the catalogue records of one C64 file, and how a file on the host
// (a C64 file, a gzipped one or an archive) becomes those records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/detect_file_kind.h"
#include "file_image.h"
#include "rules/archive_rules.h"

// The kinds that the catalogue records and --kind takes: petpeek's own
// first, in FileKind's order, then the disks that only the disk reader
// opens, the files on a disk or tape that are no program, the disks of
// GCR tracks that the disk reader opens by their signatures, the TAP
// tapes and CRT cartridges that only petpeek-show opens, and pictures.
enum CatalogKind { /* ORDER CATALOGKIND */
    CATALOG_CODE = KIND_MACHINE_CODE,
    CATALOG_BASIC = KIND_BASIC,
    CATALOG_D64 = KIND_D64,
    CATALOG_T64 = KIND_T64,
    CATALOG_SID = KIND_PSID,
    CATALOG_PC64 = KIND_PC64,
    CATALOG_D71,
    CATALOG_D81,
    CATALOG_D80,
    CATALOG_D82,
    CATALOG_SEQ,
    CATALOG_USR,
    CATALOG_REL,
    CATALOG_G64,
    CATALOG_G71,
    CATALOG_NIB,
    CATALOG_LNX,
    CATALOG_TAP,
    CATALOG_CRT,
    CATALOG_PICTURE // a paint program's picture, whatever its place
};
inline constexpr int catalog_kind_count = CATALOG_PICTURE + 1;

// One C64 file where it is found. Texts are UTF-8 unless said otherwise;
// the stored bytes of a name are kept as they are, control bytes and all.
struct CatalogEntry {
    std::string inner;          // the path inside archives and disks ("::" between levels), "" for the file itself
    CatalogKind kind;
    std::int64_t size;
    std::string name;           // the C64 name as stored: bytes
    std::string name_shown;     // its display form, as a UTF-8 screen shows it
    std::string name_ascii;     // its ASCII form, for other screens
    std::string name_typed;     // a C64 name as typed (typed_name), where that is not name_shown; "" elsewhere
    std::string file_type;      // PRG, SEQ, ... on a disk or tape; "" elsewhere
    std::int64_t blocks;        // on a disk; -1 elsewhere
    std::int64_t load_address;  // -1 when the kind has none
    std::string disk_name;      // a disk's or tape's name, display form; "" elsewhere
    std::string disk_ascii;     // the same in the ASCII form
    std::string disk_id;        // a disk's ID, ASCII form
    std::string tune_name;      // a tune's texts, display form
    std::string author;         // a tune's author, or a GEOS file's
    std::string tune_released;
    std::string geos_class;     // a GEOS file's class and description, display form
    std::string geos_description;
    std::string basic;          // the BASIC listing in the C64's view, as petpeek-show gives it, in ASCII
    std::string sha1;
    std::string crc32;
};

// The kinds' names in the catalogue and on find's lines (--kind takes
// them); one per CatalogKind.
const char *kind_name(CatalogKind kind);
// The kind of a name, or false when no kind has it.
bool kind_of_name(const std::string &name, CatalogKind &kind);

// A file that a disk or a tape image holds, read out by the disk reader.
struct ContainedFile {
    std::string place;          // where on the image: NAME, or PART/NAME in a D81 partition (ASCII form)
    std::string stored_name;    // PETSCII bytes as the directory holds them, without the fill
    std::uint8_t type;          // the directory's type byte
    std::string file_type;      // its name as the drive lists it: PRG, SEQ<, ...
    std::int64_t blocks;        // as the directory counts them; -1 on a tape
    std::vector<std::uint8_t> bytes; // load address included, as petpeek-show --bytes writes them
    std::string fault;          // "" when the chain was read whole; else the reader's refusal
    // A GEOS file's texts from its info block, as stored (GEOS keeps them
    // in ASCII); "" for any other file.
    std::string geos_class{};
    std::string geos_author{};
    std::string geos_description{};
};

// What a disk or tape image holds, as the catalogue records it: its name
// and ID, and its files.
struct ContainedImage {
    std::string name;           // PETSCII bytes, without the fill
    std::string id;             // a disk's two ID bytes; "" for a tape
    std::string cartridge_type; // a cartridge's hardware type, by name where it has one
    std::vector<ContainedFile> files;
};
// The image's files, read by image_contents, for bytes that nature says
// are a container; false for bytes that are none.
struct FileNature;
bool contained_files(const FileImage &image, const FileNature &nature, ContainedImage &contained);

// Why a file is catalogued by its name and its bytes alone (its kind,
// name, size and digests), without what its reader would give: the
// reading would pass the file's memory budget (see catalog_budget.h), or
// the process ran out of memory during it.
inline constexpr char not_whole_budget_text[] =
    "not catalogued whole: reading it needs more memory than one file is given";
inline constexpr char not_whole_memory_text[] = "not catalogued whole: out of memory while reading it";
// Why a file on the host was not read at all: out of memory outside the
// budgets, unpacking an archive or reading its bytes.
inline constexpr char unread_memory_text[] = "not read: out of memory";

// The entries of one C64 file's bytes, found under name (its last path
// component decides the kind, as petpeek-show decides it) at inner: the
// file's own entry, then those of the files on it when it is a disk or a
// tape. Each file on it that the reader refused is named in refused, as
// "INNER: why", when refused is given. Read within the budget of its
// size: past it, or out of memory, the file's own entry alone, and the
// file named in refused with not_whole_budget_text or
// not_whole_memory_text.
std::vector<CatalogEntry> entries_of_bytes(const std::string &name, const std::string &inner,
                                           const std::uint8_t *bytes, std::size_t size,
                                           std::vector<std::string> *refused = nullptr);

// One file on the host, read and catalogued.
struct ScannedFile {
    bool readable;                       // false: could not be opened or read at all (why in refused, if known)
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
