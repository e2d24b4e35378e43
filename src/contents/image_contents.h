// What a disk, a tape or another image of files holds: its files in the
// order of --entry's numbers, their names, types, kinds and bytes, the one
// answer that petpeek-show, the page and the catalogue all read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cbm/report_output.h"
#include "cli/detect_file_kind.h"
#include "disk/disk_geometry.h"
#include "disk/disk_image.h"
#include "disk/tap_loader.h"
#include "file_image.h"
#include "formats/cbm_disk.h"

// The kinds of image whose files are read, one row of container_rows
// (image_contents.cpp) each, in the order they are tried. A container
// whose files are a disk's (a G64's sectors, say) reads them through the
// disk reader, so that they list and open as a D64's do.
enum ContainerKind { /* ORDER CONTAINER */
    CONTAINER_DISK, // a drive's disk image, by its name's tail and exact size
    CONTAINER_T64,
    CONTAINER_G64, // a G64's or G71's GCR tracks, by the signature, as a D64's or D71's sectors
    CONTAINER_NIB, // a NIB's track reads, by the signature, as a D64's sectors
    CONTAINER_LYNX, // a Lynx archive, by its bytes under any name
    CONTAINER_TAP,  // a tape's pulses, by its signature, whatever the name
    CONTAINER_CRT   // a cartridge's chips, by its signature, whatever the name
};
inline constexpr int container_count = CONTAINER_CRT + 1;

// What a file is, by its name and bytes, decided once: petpeek's own kind
// of it (what its automatic mode shows), and whether it is a container,
// which one, and for a disk its drive.
struct FileNature {
    FileKind kind;
    bool holds_files;
    ContainerKind container;
    DiskFormat format; // for a container whose files are a disk's
};
FileNature recognise_file(const char *name, const FileImage &image);

// The name of a container's kind, as the catalogue names its kinds and
// the page (in capitals) lists them: a disk's drive's tail ("d64",
// "d81"), another container's own ("t64").
const char *container_kind_name(const FileNature &nature);

// The names of every container's kind, as a list for a message: "d64,
// d71, d81, d80, d82, t64".
std::string container_kind_names();

// Whether a name says that its file may hold files, before a byte is read
// (a disk's tail, ".t64"): petpeek-show takes file names after it, and
// names petpeek-show, not petpeek, as what shows all of it.
bool names_container(const char *name);

// Whether a file's bytes are there: read (or, on a disk, there to read
// by their chain), none of its own (a separator, a partition, a name kept
// for show), outside the image (a tape entry's offset past its end, a
// fault), or past the budget of all the image's files.
enum HeldState { /* ORDER HELDSTATE */
    HELD_READ,
    HELD_NO_FILE,
    HELD_OUTSIDE,
    HELD_OVER_BUDGET
};

// One file of an image, as its directory lists it.
struct HeldFile {
    std::uint8_t name[cbm_name_length]; // as stored, without the fill
    unsigned name_length;
    // The D81 partition (a sub-directory) that it is in, as an index into
    // the image's files, or -1.
    int partition;
    std::uint8_t type;      // the directory's type byte (a tape entry's file type)
    // A T64's file, whose bytes stay in the image rather than a copy for
    // each of up to 65,535 entries (in_image): the start address that goes
    // in front, where its data starts and (below) how much of it was read.
    // They fill the gaps between the other fields: a tape's 65,535 files
    // take no more room for them.
    bool in_image;
    std::uint16_t start_address;
    std::uint32_t data_offset;
    const char *type_name;  // as the drive lists it: "PRG", "SEQ<", "CBM"
    unsigned record_length; // a REL file's
    std::uint32_t data_length; // an in_image file's
    std::int64_t blocks;    // as the directory counts them; -1 where none are counted
    HeldState state;
    // Opened only when asked for by name or entry: a DEL with a chain,
    // which a whole report and the catalogue leave out.
    bool only_when_asked;
    bool geos;              // a GEOS file, read by its info block
    std::size_t entry;      // into disk.entries for a disk's file; a tape's directory slot
    // A container that reads its files whole keeps their bytes here; a
    // disk's are read by their chains, when asked for.
    std::vector<std::uint8_t> bytes;
    // Why its container could not read all of its bytes, one line without
    // its line end, or empty when it read them whole: a Lynx file that the
    // archive's end cuts short, a TAP file that no copy of its data reads
    // whole, a CRT chip whose packet says a size of 0, no type or a bank
    // past any cartridge's, or runs past the file.
    // Its report, --bytes and the catalogue give what there is, with this
    // line, and the status is 1. (A disk's file says so by its chain.)
    std::string fault;
    // For bytes with no address in front (a cartridge's chip): the address
    // a C64 sees them at, from which they are code; -1 for the rest.
    std::int32_t code_address = -1;
};

// Whether a file has bytes to open: read, or past the budget.
bool has_bytes(const HeldFile &file);
// Whether a whole report shows it and the catalogue records it: it has
// bytes and is not opened only when asked.
bool in_whole_report(const HeldFile &file);

// An image and its files. disk is read for a container whose files are a
// disk's (is_disk); its sectors are the image's bytes, or those that the
// container decoded (sectors), which it points into.
struct ImageContents {
    FileNature nature{};
    FileImage image{};
    bool is_disk = false;
    DiskDirectory disk{};
    std::vector<std::uint8_t> sectors;
    std::vector<HeldFile> files;
    // The lines that the directory is followed by, each without its line
    // end: for a disk decoded from GCR, its track map.
    std::vector<std::string> after_directory;
    // The container was not read whole, and its listing says where: a
    // Lynx directory that stops before its end, a tape's or a cartridge's
    // files past those listed, a CRT's bytes after its last CHIP packet,
    // a chip of a cartridge (whose report is the cartridge's own) that was
    // not read whole. The files before are read; the status is 1.
    bool not_read_whole = false;
    // A tape's reading, kept for its listing, without the files' bytes
    // (which the files hold): the pulses are decoded once.
    TapContents tape{};
    // The lines that a file's report starts with, by its entry, for a
    // container that finds them as it reads the directory (a Lynx's: what a
    // file's last block or the archive's end say; a TAP's: how its copies
    // read, an end address that does not fit; a CRT's: what a chip's
    // packet says wrongly), one line end between two; empty for none.
    std::vector<std::string> held_notes;
    // How petpeek-show reaches a file of it alone, for a picture's line
    // (shell words in the display form, set by who opened it): the image
    // for "--entry N IMAGE", or the place that names the one file shown;
    // both "" where it cannot, as for a disk inside an archive.
    std::string reach_image;
    std::string reach_place;

    ImageContents() = default;
    ImageContents(ImageContents &&) = default;
    ImageContents &operator=(ImageContents &&) = default;
    // disk points into sectors: a copy would point into another's.
    ImageContents(const ImageContents &) = delete;
    ImageContents &operator=(const ImageContents &) = delete;
};

// The partition that a file is in, or nullptr.
const HeldFile *partition_of(const ImageContents &contents, const HeldFile &file);

// For a container row whose files are a disk's: reads the directory of
// the sectors (the image's own bytes, or contents.sectors that the row
// decoded) as contents.nature.format's, and lists its entries as files.
void read_disk_files(ImageContents &contents, const FileImage &sectors);

// Reads the files of an image that nature says is a container; false, and
// nothing read, for one that is none. Never reads outside the image.
bool open_contents(const FileImage &image, const FileNature &nature, ImageContents &contents);
// The same, recognising the file first.
bool open_contents(const char *name, const FileImage &image, ImageContents &contents);

// The bytes of a file that has them: a disk's by its chain, read now, with
// what stopped it if anything; a tape's as read.
FileBytes held_file_bytes(const ImageContents &contents, const HeldFile &file);
// The same, moving out the bytes that a file holds itself rather than
// copying them: for one pass over the files that keeps no file after it.
std::vector<std::uint8_t> take_held_bytes(const ImageContents &contents, HeldFile &file);

// Why a file's bytes, as held_file_bytes read them, are not whole, one
// line without its line end: its chain's fault on a disk, the line its
// container kept otherwise; empty when they are whole.
std::string held_fault_text(const HeldFile &file, const FileBytes &read);

// How a file of an image is read: by its type, text lines (SEQ, USR) or
// records (REL); any other as a program, by petpeek's kind of its bytes
// under its C64 name.
enum HeldReading { /* ORDER HELDREADING */
    READ_AS_PROGRAM,
    READ_AS_SEQ,
    READ_AS_USR,
    READ_AS_REL,
    READ_AS_CODE,   // code at the file's code_address
    READ_AS_PICTURE // a program that is a paint program's picture
};
struct HeldKind {
    HeldReading reading;
    FileKind kind; // for READ_AS_PROGRAM: petpeek's detection, else KIND_MACHINE_CODE
};
// What a file of that type and C64 name (its stored bytes) is, decided
// once from its bytes: detection reads the name as petpeek's text, with
// ".prg" after a name too short for it (held_detection_name). A program
// that petpeek takes for code and that is a picture is read as one.
HeldKind held_kind(const std::uint8_t *name, unsigned name_length, std::uint8_t type, const FileImage &bytes);
HeldKind held_kind(const HeldFile &file, const FileImage &bytes);
std::string held_detection_name(const std::uint8_t *name, unsigned name_length);

// The lines that a file's report starts with, to out: why its bytes are
// not what its entry says (a tape entry's end address), or what else its
// container knows of them. Made when shown, from the image.
void write_held_notes(const ReportOutput &out, const ImageContents &contents, const HeldFile &file);

// The image's directory as petpeek-show prints it: the container's own
// lister (a 1541 disk's and a tape's are petpeek's listers, in the C64
// view), to out in its form.
void write_contents_directory(const ReportOutput &out, const ImageContents &contents);
