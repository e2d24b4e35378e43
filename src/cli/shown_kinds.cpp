// The table of the kinds that petpeek-show shows and petpeek disassembles,
// each with the words of petpeek's pointer to petpeek-show.
#include "cli/shown_kinds.h"

#include "disk/disk_geometry.h"
#include "formats/g64.h"
#include "formats/nib.h"
#include "formats/c64_picture.h"
#include "formats/crt.h"
#include "formats/tap.h"
#include "formats/lynx.h"
#include "viewers/basic_lister.h"

// A disk image as petpeek-show opens it, by the name's tail and the exact
// size (the D71, D81, D80 and D82 images, and the 1541's of 42 tracks);
// the D64 sizes that petpeek's detection knows are listed by petpeek.
static std::string disk_image(const char *file_name, const FileImage &image)
{
    DiskFormat format;
    if (!recognise_disk(file_name, image.size, format))
        return "";
    return std::string(disk_geometries[format].drive) + " disk image";
}

// A disk of GCR tracks, by its signature whatever its name.
static std::string gcr_image(const char *, const FileImage &image)
{
    if (has_g64_signature(image))
        return "G64 disk image";
    if (has_g71_signature(image))
        return "G71 disk image";
    return has_nib_signature(image) ? "NIB disk image" : "";
}

// A TAP tape and a CRT cartridge by their signatures, whatever the name.
static std::string tap_image(const char *, const FileImage &image)
{
    return has_tap_signature(image) ? "TAP tape image" : "";
}

static std::string cartridge_image(const char *, const FileImage &image)
{
    const int machine = crt_machine(image);
    return machine >= 0 ? std::string(crt_machines[machine].name) + " cartridge image" : "";
}

// A Lynx archive whose stub loads elsewhere than the C64's BASIC: one at
// $0801 petpeek lists as the stub's BASIC, which says what it is.
static std::string lynx_archive(const char *, const FileImage &image)
{
    return has_lynx_signature(image) ? "Lynx archive" : "";
}

// A program of another machine's BASIC, by its load address; petpeek
// lists the C64's own, but for a file too short to be detected.
static std::string other_basic(const char *, const FileImage &image)
{
    BasicDialect dialect;
    if (image_le16(image, 0) == c64_basic_start || !basic_dialect_by_address(image, dialect))
        return "";
    if (dialect == BASIC_7_0)
        return "C128 BASIC 7.0 program";
    return dialect == BASIC_3_5 ? "C16 or Plus/4 BASIC 3.5 program" : "VIC-20 BASIC program";
}

// A paint program's picture, by its load address and size, which
// petpeek's detection does not know.
static std::string picture(const char *file_name, const FileImage &image)
{
    C64Picture read;
    if (!read_c64_picture(file_name, image, read))
        return "";
    return std::string(picture_format_names[read.format]) + " picture";
}

// One row a kind: what names a file of it (empty for none), and what
// petpeek-show shows of it. A kind that petpeek-show learns while
// petpeek's detection does not joins here.
struct ShownKindRow {
    std::string (*what)(const char *file_name, const FileImage &image);
    const char *shows;
};
static const ShownKindRow shown_kinds[] = {
    {disk_image, "shows its directory and files"},
    {gcr_image, "shows its directory, files and track map"},
    {lynx_archive, "shows its directory and files"},
    {other_basic, "lists it"},
    {tap_image, "lists its files as LOAD finds them"},
    {cartridge_image, "shows its header, CHIP packets and start code"},
    {picture, "shows it as a picture"},
};

ShownKind shown_kind(const char *file_name, const FileImage &image)
{
    for (const ShownKindRow &row : shown_kinds) {
        std::string what = row.what(file_name, image);
        if (!what.empty())
            return {what, row.shows};
    }
    return {};
}
