// The web page's list of a disk's or a tape's files and the bytes that
// Save gives for each, on what image_contents read.
#include "show/page_listing.h"

#include <climits>

#include "cbm/display_form.h"
#include "cbm/petscii.h"
#include "contents/image_contents.h"
#include "disk/geos_file.h"

static bool open_bytes(const char *name, const std::uint8_t *bytes, std::size_t size, ImageContents &contents)
{
    return size <= static_cast<std::size_t>(INT32_MAX) &&
           open_contents(name, FileImage{bytes, static_cast<std::int32_t>(size)}, contents);
}

// The name's bytes as a file name that every system takes: petpeek's text
// of each byte, anything but a letter, a digit, "-" and "_" as "_", and no
// leading dot, so that a download is never hidden or outside its folder.
static void append_safe_name(std::string &out, const std::uint8_t *name, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const char c = petscii_text_char(name[i], true);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        out += kept ? c : '_';
    }
}

static std::string save_name(const ImageContents &contents, const HeldFile &file)
{
    std::string name;
    if (const HeldFile *part = partition_of(contents, file)) {
        append_safe_name(name, part->name, part->name_length);
        name += '_';
    }
    append_safe_name(name, file.name, file.name_length);
    if (name.empty())
        name = "unnamed";
    // A GEOS file is saved in the Convert form that GEOS tools take.
    if (file.geos)
        return name + ".cvt";
    // A cartridge's chip is its bytes alone, with no address in front.
    if (file.code_address >= 0)
        return name + ".bin";
    // A tape's and any other type byte's file loads as a program.
    // By the low bits of the type byte: DEL, SEQ, PRG, USR, REL.
    static const char *const tails[] = {".prg", ".seq", ".prg", ".usr", ".rel"};
    const unsigned kind = file.type & 0x07;
    return name + (kind < 5 ? tails[kind] : ".prg");
}

static std::string shown_name(const ImageContents &contents, const HeldFile &file)
{
    std::string shown;
    const auto add = [&shown](const std::uint8_t *bytes, unsigned length) {
        for (unsigned i = 0; i < length; ++i) {
            char out[display_char_room];
            shown.append(out, display_petscii_char(bytes[i], DISPLAY_UTF8, CHARSET_UPPER_GRAPHICS, out));
        }
    };
    if (const HeldFile *part = partition_of(contents, file)) {
        add(part->name, part->name_length);
        shown += '/';
    }
    add(file.name, file.name_length);
    return shown;
}

std::vector<ListedFile> listed_files(const ImageContents &contents)
{
    std::vector<ListedFile> files;
    files.reserve(contents.files.size());
    for (const HeldFile &file : contents.files)
        files.push_back({shown_name(contents, file), save_name(contents, file), has_bytes(file)});
    return files;
}

bool list_image_files(const char *name, const std::uint8_t *bytes, std::size_t size,
                      std::vector<ListedFile> &files)
{
    ImageContents contents;
    if (!open_bytes(name, bytes, size, contents))
        return false;
    files = listed_files(contents);
    return true;
}

bool image_file_bytes(const char *name, const std::uint8_t *bytes, std::size_t size, std::size_t index,
                      std::vector<std::uint8_t> &out)
{
    ImageContents contents;
    if (!open_bytes(name, bytes, size, contents) || index >= contents.files.size())
        return false;
    const HeldFile &file = contents.files[index];
    if (file.geos)
        geos_convert_form(read_geos_file(contents.disk, file.entry), out);
    else
        out = has_bytes(file) ? held_file_bytes(contents, file).bytes : std::vector<std::uint8_t>{};
    return true;
}
