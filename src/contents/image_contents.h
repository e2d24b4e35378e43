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
#include "file_image.h"
#include "formats/cbm_disk.h"

// The kinds of image whose files are read, one row of container_rows
// (image_contents.cpp) each, in the order they are tried. A container
// whose files are a disk's (a G64's sectors, say) reads them through the
// disk reader, so that they list and open as a D64's do.
enum ContainerKind { /* ORDER CONTAINER */
    CONTAINER_DISK, // a drive's disk image, by its name's tail and exact size
    CONTAINER_T64
};
inline constexpr int container_count = CONTAINER_T64 + 1;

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
    // The D81 partition that it is in (a sub-directory), by its name.
    bool in_partition;
    std::uint8_t partition_name[cbm_name_length];
    unsigned partition_name_length;
    std::uint8_t type;      // the directory's type byte (a tape entry's file type)
    const char *type_name;  // as the drive lists it: "PRG", "SEQ<", "CBM"
    unsigned record_length; // a REL file's
    std::int64_t blocks;    // as the directory counts them; -1 where none are counted
    HeldState state;
    // Opened only when asked for by name or entry: a DEL with a chain,
    // which a whole report and the catalogue leave out.
    bool only_when_asked;
    bool geos;              // a GEOS file, read by its info block
    std::size_t entry;      // into disk.entries, for a disk's file
    // A container that reads its files whole (a tape's) keeps their bytes
    // here; a disk's are read by their chains, when asked for.
    std::vector<std::uint8_t> bytes;
    // The lines that the file's report starts with, each without its line
    // end: why its bytes are not what its entry says (a tape entry's end
    // address), or what its container knows of them.
    std::vector<std::string> notes;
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

// How a file of an image is read: by its type, text lines (SEQ, USR) or
// records (REL); any other as a program, by petpeek's kind of its bytes
// under its C64 name.
enum HeldReading { /* ORDER HELDREADING */
    READ_AS_PROGRAM,
    READ_AS_SEQ,
    READ_AS_USR,
    READ_AS_REL,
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

// The image's directory as petpeek-show prints it: the container's own
// lister (a 1541 disk's and a tape's are petpeek's listers, in the C64
// view), to out in its form.
void write_contents_directory(const ReportOutput &out, const ImageContents &contents);
