// A name that claims a kind its bytes are not: a .d81 of no 1581 disk's
// size, or a .sid that is no tune, would pour out a disassembly into a
// preview pane.
#include "notes/misfit_note.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "notes/outside_text.h"
#include "cli/detect_file_kind.h"
#include "disk/disk_geometry.h"
#include "formats/c64_picture.h"
#include "formats/crt.h"
#include "formats/g64.h"
#include "formats/lynx.h"
#include "formats/nib.h"
#include "formats/psid.h"
#include "formats/t64.h"
#include "formats/tap.h"

// Whether the tail is a disk drive's.
static bool is_disk_tail(const char *tail)
{
    for (const DiskGeometry &geometry : disk_geometries)
        if (std::strcmp(tail, geometry.tail) == 0)
            return true;
    return false;
}

// Every size of every layout that the drive's tail names, from the one
// geometry table: a D64 has six.
static std::vector<long> disk_sizes(const char *tail)
{
    std::vector<long> sizes;
    for (int f = 0; f <= DISK_D82; ++f) {
        if (std::strcmp(tail, disk_geometries[f].tail) != 0)
            continue;
        for (bool error_bytes : {false, true})
            if (disk_size(static_cast<DiskFormat>(f), error_bytes) != 0)
                sizes.push_back(disk_size(static_cast<DiskFormat>(f), error_bytes));
    }
    return sizes;
}

// "a D64 image has 174848, 175531, ... or 206114"
static void write_disk_sizes(const ReportOutput &out, const char *tail)
{
    const std::vector<long> sizes = disk_sizes(tail);
    write_format(out, "a D%c%c image has", tail[1], tail[2]);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        write_format(out, "%s%ld", i == 0 ? " " : i + 1 == sizes.size() ? " or " : ", ", sizes[i]);
}

// The disks of GCR tracks, which petpeek-show knows by their signatures:
// the tail that claims each, its name and its signature.
struct GcrClaim {
    const char *tail;
    const char *what;
    const char *signature;
};
static const GcrClaim gcr_claims[] = {
    {"g64", "G64", g64_signature},
    {"g71", "G71", g71_signature},
    {"nib", "NIB", nib_signature},
};

static const GcrClaim *gcr_claim(const char *tail)
{
    for (const GcrClaim &claim : gcr_claims)
        if (std::strcmp(tail, claim.tail) == 0)
            return &claim;
    return nullptr;
}

// Writes "only N bytes" when the image is shorter than least, the first
// reason of each kind that a signature names; false when it is not.
static bool wrote_too_short(const ReportOutput &out, const FileImage &image, std::int32_t least)
{
    if (image.size >= least)
        return false;
    write_format(out, "only %ld bytes", static_cast<long>(image.size));
    return true;
}

// Why the bytes are not the kind that the tail d64, t64, sid, g64, g71,
// nib, lnx, tap or crt claims.
static void write_reason(const ReportOutput &out, const char *tail, const FileImage &image)
{
    if (std::strcmp(tail, "tap") == 0) {
        write_format(out, "not a tape image: it starts with neither \"%s\" nor \"%s\"", tap_c64_signature,
                     tap_c16_signature);
    } else if (std::strcmp(tail, "crt") == 0) {
        write_format(out, "not a cartridge: it starts with none of the cartridges' signatures (\"%s\" and the like)",
                     crt_machines[crt_c64].signature);
    } else if (const GcrClaim *claim = gcr_claim(tail)) {
        write_format(out, "not a %s disk image: ", claim->what);
        if (!wrote_too_short(out, image, static_cast<std::int32_t>(std::strlen(claim->signature))))
            write_format(out, "it does not start with \"%s\"", claim->signature);
    } else if (is_disk_tail(tail)) {
        write_format(out, "not a disk image: %ld bytes, where ", static_cast<long>(image.size));
        write_disk_sizes(out, tail);
    } else if (std::strcmp(tail, "t64") == 0) {
        write_text(out, "not a tape image: ");
        if (!wrote_too_short(out, image, minimum_detected_size))
            write_format(out, "it does not start with \"%s\"", t64_signature);
    } else if (std::strcmp(tail, "lnx") == 0) {
        write_text(out, "not a Lynx archive: ");
        if (!wrote_too_short(out, image, minimum_detected_size))
            write_format(out, "no line with \"%s\" follows a BASIC program", lynx_signature);
    } else {
        write_text(out, "not a tune: ");
        if (!wrote_too_short(out, image, minimum_detected_size))
            write_format(out, "it starts with neither \"%s\" nor \"%s\"", psid_signature, rsid_signature);
    }
}

// The picture format that the name's tail claims, or PICTURE_FORMAT_COUNT.
static PictureFormat claimed_picture(const char *file_name)
{
    for (int f = 0; f < PICTURE_FORMAT_COUNT; ++f)
        if (picture_name_claims(file_name, static_cast<PictureFormat>(f)))
            return static_cast<PictureFormat>(f);
    return PICTURE_FORMAT_COUNT;
}

// Why the bytes are no picture of the claimed format: where one loads, and
// its size or what its packed bytes unpack to.
static void write_picture_reason(const ReportOutput &out, PictureFormat format, const FileImage &image)
{
    const struct {
        unsigned load_address;
        std::int32_t size; // the file's; for a packed form, what it unpacks to
    } wanted[] = {
        /* ORDER PICTUREFORMAT */
        {koala_load_address, koala_file_size},
        {art_studio_load_address, art_studio_file_size},
        {advanced_art_studio_load_address, advanced_art_studio_file_size},
        {doodle_load_address, doodle_file_size},
        {doodle_load_address, doodle_file_size - 2},
        {amica_load_address, amica_unpacked_size},
        {fli_load_address, fli_file_size},
    };
    static_assert(std::size(wanted) == PICTURE_FORMAT_COUNT);
    const bool packed = format == PICTURE_DOODLE_PACKED || format == PICTURE_AMICA;
    const char *name = picture_format_names[format];
    write_format(out, "not %s %s picture: ", std::strchr("AEIOU", name[0]) ? "an" : "a", name);
    if (image.size < 2)
        write_format(out, "only %ld byte%s", static_cast<long>(image.size), image.size == 1 ? "" : "s");
    else if (packed && image_le16(image, 0) == wanted[format].load_address)
        write_format(out, "its packed bytes do not unpack to the %ld of one", static_cast<long>(wanted[format].size));
    else if (packed)
        write_format(out, "it loads at $%04X, where one loads at $%04X", image_le16(image, 0), wanted[format].load_address);
    else
        write_format(out, "%ld bytes loading at $%04X, where one has %ld loading at $%04X", static_cast<long>(image.size),
                    image_le16(image, 0), static_cast<long>(wanted[format].size), wanted[format].load_address);
}

bool write_misfit_note(const ReportOutput &out, const char *file_name, const FileImage &image, bool on_disk)
{
    return write_misfit_note(out, file_name, image, detect_file_kind(file_name, image), on_disk);
}

bool write_misfit_note(const ReportOutput &out, const char *file_name, const FileImage &image, FileKind kind,
                       bool on_disk)
{
    char tail[4];
    file_name_tail(file_name, tail);
    const PictureFormat picture = claimed_picture(file_name);
    const bool claims = is_disk_tail(tail) || std::strcmp(tail, "t64") == 0 || std::strcmp(tail, "sid") == 0 ||
                        gcr_claim(tail) || (std::strcmp(tail, "lnx") == 0 && !has_lynx_signature(image)) ||
                        std::strcmp(tail, "tap") == 0 || std::strcmp(tail, "crt") == 0 ||
                        picture != PICTURE_FORMAT_COUNT;
    // Where detection finds another kind (a BASIC program named .d64, a
    // PC64 container named .sid), that report is shown as usual.
    if (!claims || kind != KIND_MACHINE_CODE)
        return false;
    // A disk that petpeek-show reads, of a drive that petpeek does not; a
    // disk of GCR tracks by any of the signatures; a tape or a cartridge by
    // its signature.
    if (has_g64_signature(image) || has_g71_signature(image) || has_nib_signature(image))
        return false;
    if ((std::strcmp(tail, "tap") == 0 && has_tap_signature(image)) ||
        (std::strcmp(tail, "crt") == 0 && crt_machine(image) >= 0))
        return false;
    if (is_disk_tail(tail)) {
        for (long size : disk_sizes(tail))
            if (size == image.size)
                return false;
    }
    write_outside_text(out, file_name);
    write_text(out, ": ");
    if (picture != PICTURE_FORMAT_COUNT)
        write_picture_reason(out, picture, image);
    else
        write_reason(out, tail, image);
    if (!on_disk) {
        write_text(out, "; once it is unpacked, petpeek -f shows it as code\n");
        return true;
    }
    write_text(out, "; petpeek -f ");
    write_shell_word(out, file_name);
    write_text(out, " shows it as code\n");
    return true;
}
