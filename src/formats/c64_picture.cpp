// Reads the paint programs' pictures by their load address and exact size,
// unpacks the packed forms within one picture's bytes, and gives each
// pixel's colour by the VIC-II's rules for the picture's mode.
#include "formats/c64_picture.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

const char *const picture_format_names[PICTURE_FORMAT_COUNT] = {
    /* ORDER PICTUREFORMAT */
    "Koala Painter", "Art Studio", "Advanced Art Studio", "Doodle", "packed Doodle", "Amica Paint", "FLI Designer",
};

// The tails of each format, as the format documents give them.
static const char *const picture_tails[][3] = {
    /* ORDER PICTUREFORMAT */
    {"koa", "kla", nullptr}, {"art", nullptr, nullptr}, {"ocp", nullptr, nullptr}, {"dd", "ddl", nullptr},
    {"jj", nullptr, nullptr}, {"ami", nullptr, nullptr}, {"fli", nullptr, nullptr},
};
static_assert(std::size(picture_tails) == PICTURE_FORMAT_COUNT);

bool picture_name_claims(const char *file_name, PictureFormat format)
{
    const char *dot = std::strrchr(file_name, '.');
    if (!dot)
        return false;
    for (const char *tail : picture_tails[format]) {
        if (!tail || std::strlen(dot + 1) != std::strlen(tail))
            continue;
        bool same = true;
        for (std::size_t i = 0; tail[i]; ++i)
            same = same && std::tolower(static_cast<unsigned char>(dot[1 + i])) == tail[i];
        if (same)
            return true;
    }
    return false;
}

// Where a format keeps its fields, as C64 addresses; none_stored for a
// field that it lacks.
inline constexpr unsigned none_stored = 0;
struct PictureLayout {
    PictureFormat format;
    bool multicolour;
    unsigned screen_count;
    unsigned bitmap;
    unsigned screen;
    unsigned colour_ram;
    unsigned background;
    unsigned border;
};

static const PictureLayout picture_layouts[] = {
    /* ORDER PICTUREFORMAT */
    {PICTURE_KOALA, true, 1, koala_bitmap, koala_screen, koala_colour_ram, koala_background, none_stored},
    {PICTURE_ART_STUDIO, false, 1, art_studio_bitmap, art_studio_screen, none_stored, none_stored,
     art_studio_border},
    {PICTURE_ADVANCED_ART_STUDIO, true, 1, advanced_art_studio_bitmap, advanced_art_studio_screen,
     advanced_art_studio_colour_ram, advanced_art_studio_background, advanced_art_studio_border},
    {PICTURE_DOODLE, false, 1, doodle_bitmap, doodle_screen, none_stored, none_stored, none_stored},
    {PICTURE_DOODLE_PACKED, false, 1, doodle_bitmap, doodle_screen, none_stored, none_stored, none_stored},
    {PICTURE_AMICA, true, 1, amica_bitmap, amica_screen, amica_colour_ram, amica_background, none_stored},
    {PICTURE_FLI, true, fli_screen_count, fli_bitmap, fli_screens, fli_colour_ram, none_stored, none_stored},
};
static_assert(std::size(picture_layouts) == PICTURE_FORMAT_COUNT);

// The bytes of a picture as they stand in the C64's memory from its
// layout's load address: the file after its load address, or what its
// packed stream unpacks to.
struct PictureMemory {
    const std::uint8_t *bytes;
    std::size_t size;
    unsigned load_address; // the layout's, which the addresses are for
};

static unsigned memory_byte(const PictureMemory &memory, unsigned address)
{
    const std::size_t offset = address - memory.load_address;
    return address >= memory.load_address && offset < memory.size ? memory.bytes[offset] : 0u;
}

static void copy_field(const PictureMemory &memory, unsigned address, std::uint8_t *to, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        to[i] = static_cast<std::uint8_t>(memory_byte(memory, static_cast<unsigned>(address + i)));
}

static void read_layout(const PictureLayout &layout, const PictureMemory &memory, C64Picture &picture)
{
    picture.format = layout.format;
    picture.multicolour = layout.multicolour;
    picture.screen_count = layout.screen_count;
    copy_field(memory, layout.bitmap, picture.bitmap, picture_bitmap_size);
    for (unsigned s = 0; s < layout.screen_count; ++s)
        copy_field(memory, layout.screen + s * fli_screen_step, picture.screens[s], picture_cells);
    if (layout.colour_ram != none_stored)
        copy_field(memory, layout.colour_ram, picture.colour_ram, picture_cells);
    else
        std::memset(picture.colour_ram, 0, sizeof picture.colour_ram);
    picture.background =
        layout.background != none_stored ? static_cast<int>(memory_byte(memory, layout.background) & 0x0F) : -1;
    picture.border = layout.border != none_stored ? static_cast<int>(memory_byte(memory, layout.border) & 0x0F) : -1;
}

// How a packed form writes a run after its escape byte.
enum RunForm {
    RUN_VALUE_THEN_COUNT, // Doodle's .jj: the stream ends with the file
    RUN_COUNT_THEN_VALUE  // Amica Paint: a count of 0 ends the stream
};

// Unpacks the stream after the load address into exactly size bytes:
// false where it would run past them (it is not a picture of that kind),
// stops short of them, is cut off inside a run, or (for an end mark)
// has bytes after its end or none. Each step reads a byte of the file and
// writes at most 255, never more than size in all.
static bool unpack_runs(const FileImage &image, std::uint8_t escape, RunForm form, std::size_t size,
                        std::vector<std::uint8_t> &out)
{
    out.clear();
    out.reserve(size);
    std::int64_t at = 2;
    while (at < image.size) {
        const std::uint8_t byte = image.bytes[at];
        if (byte != escape) {
            if (out.size() == size)
                return false;
            out.push_back(byte);
            ++at;
            continue;
        }
        if (form == RUN_COUNT_THEN_VALUE && image_holds(image, at + 1, 1) && image.bytes[at + 1] == 0)
            return at + 2 == image.size && out.size() == size;
        if (!image_holds(image, at + 1, 2))
            return false;
        const std::uint8_t value = image.bytes[form == RUN_VALUE_THEN_COUNT ? at + 1 : at + 2];
        const std::size_t count = image.bytes[form == RUN_VALUE_THEN_COUNT ? at + 2 : at + 1];
        if (count > size - out.size())
            return false;
        out.insert(out.end(), count, value);
        at += 3;
    }
    return form == RUN_VALUE_THEN_COUNT && out.size() == size;
}

static bool name_claims_koala(const char *file_name)
{
    return picture_name_claims(file_name, PICTURE_KOALA);
}

// A plain file: the given size, loading at the given address.
static bool plain_file(const FileImage &image, std::int32_t size, unsigned load_address)
{
    return image.size == size && image_le16(image, 0) == load_address;
}

static PictureMemory file_memory(const FileImage &image, unsigned layout_load_address)
{
    return {image.bytes + 2, static_cast<std::size_t>(image.size - 2), layout_load_address};
}

bool read_c64_picture(const char *file_name, const FileImage &image, C64Picture &picture)
{
    if (!image_holds(image, 0, 2))
        return false;
    const unsigned load_address = image_le16(image, 0);
    picture.load_address = load_address;
    const struct {
        PictureFormat format;
        std::int32_t size;
        unsigned load_address;
    } plain_formats[] = {
        {PICTURE_KOALA, koala_file_size, koala_load_address},
        {PICTURE_ART_STUDIO, art_studio_file_size, art_studio_load_address},
        {PICTURE_ADVANCED_ART_STUDIO, advanced_art_studio_file_size, advanced_art_studio_load_address},
        {PICTURE_DOODLE, doodle_file_size, doodle_load_address},
        {PICTURE_FLI, fli_file_size, fli_load_address},
    };
    for (const auto &plain : plain_formats) {
        if (plain_file(image, plain.size, plain.load_address)) {
            read_layout(picture_layouts[plain.format], file_memory(image, plain.load_address), picture);
            return true;
        }
    }
    // The Koala variants that only a Koala name makes a picture: the
    // fields stand where they would from $6000, moved with the file.
    if (name_claims_koala(file_name)) {
        bool koala = plain_file(image, koala_padded_file_size, koala_load_address);
        for (const unsigned moved : koala_moved_load_addresses)
            koala = koala || plain_file(image, koala_file_size, moved);
        if (koala) {
            read_layout(picture_layouts[PICTURE_KOALA], file_memory(image, koala_load_address), picture);
            return true;
        }
    }
    std::vector<std::uint8_t> unpacked;
    if (load_address == doodle_load_address &&
        unpack_runs(image, doodle_packed_escape, RUN_VALUE_THEN_COUNT, doodle_file_size - 2, unpacked)) {
        read_layout(picture_layouts[PICTURE_DOODLE_PACKED],
                    PictureMemory{unpacked.data(), unpacked.size(), doodle_load_address}, picture);
        return true;
    }
    if (load_address == amica_load_address &&
        unpack_runs(image, amica_escape, RUN_COUNT_THEN_VALUE, amica_unpacked_size, unpacked)) {
        read_layout(picture_layouts[PICTURE_AMICA], PictureMemory{unpacked.data(), unpacked.size(), amica_load_address},
                    picture);
        return true;
    }
    return false;
}

unsigned picture_pixel(const C64Picture &picture, unsigned x, unsigned y)
{
    if (x >= picture_width || y >= picture_height)
        return 0;
    const unsigned cell = y / 8 * picture_columns + x / 8;
    const unsigned bits = picture.bitmap[cell * 8 + y % 8];
    const unsigned screen = picture.screens[picture.screen_count == 1 ? 0 : y % picture.screen_count][cell];
    if (!picture.multicolour)
        // A set bit takes the screen byte's high nybble, a clear one its low.
        return (bits >> (7 - x % 8) & 1) ? screen >> 4 : screen & 0x0F;
    // Two bits a pixel, leftmost in bits 7 and 6: background, the screen's
    // high nybble, its low nybble, colour RAM.
    switch (bits >> (6 - x % 8 / 2 * 2) & 3) {
    case 0:
        return picture.background < 0 ? 0 : static_cast<unsigned>(picture.background);
    case 1:
        return screen >> 4;
    case 2:
        return screen & 0x0F;
    default:
        return picture.colour_ram[cell] & 0x0Fu;
    }
}
