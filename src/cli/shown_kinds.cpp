// The table of the kinds that petpeek-show shows and petpeek disassembles,
// each with the words of petpeek's pointer to petpeek-show.
#include "cli/shown_kinds.h"

#include "disk/disk_geometry.h"
#include "formats/g64.h"
#include "formats/nib.h"
#include "formats/c64_picture.h"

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
