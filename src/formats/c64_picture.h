// The C64 paint programs' picture files: each format's load address, size
// and fields' places as named constants, read into one plain struct.
//
// The layouts are those of codebase64.org's list of C64 graphics file formats
// (base:c64_grafix_files_specs_list_v0.03, after groepaz/hitmen's list
// v0.03 of 2003), each format's own section:
//   Koala Painter         $6000: bitmap $6000, screen $7F40, colour RAM
//                         $8328, background $8710 (10,003 bytes with the
//                         load address; GoDot's loader notes, godot64.de
//                         l_koala, give the same 10,001 bytes of data)
//   Art Studio (OCP)      $2000: bitmap $2000, screen $3F40, border $4328,
//                         9,009 bytes ("some files are 9002 bytes")
//   Advanced Art Studio   $2000: bitmap $2000, screen $3F40, border $4328,
//                         background $4329, colour RAM $4338, 10,018 bytes
//                         (the "Advanced Art Studio format" of the
//                         ml-tutorial's list, padua/Docs: border, background,
//                         14 unused bytes, colour RAM)
//   Doodle (OMNI)         $5C00: screen $5C00, bitmap $6000, 9,218 bytes to
//                         $7FFF; the list's "$7000" for the bitmap cannot be
//                         (8,000 bytes from there end past the file), and
//                         C= Hacking issue 11 places it at $6000. Its .jj
//                         form is run-length packed: escape $FE, then the
//                         value, then how many times it repeats.
//   Amica Paint           $4000, packed: $C2 n v is v n times, $C2 00 the
//                         end, any other byte itself ("All About Your 64",
//                         Amica Paint format); unpacked, bitmap $4000,
//                         screen $5F40, colour RAM $6328, background $6710
//                         and a colour rotation table: 10,257 bytes.
//   FLI (FLI Designer)    $3C00: colour RAM $3C00, eight screens from $4000
//                         ($400 each), bitmap $6000, 17,409 bytes to $7FFE
//                         (the "Standard FLI format" of the ml-tutorial's
//                         list); pixel row y takes screen y mod 8. No
//                         background is stored: GoDot's FLIP loader notes
//                         (l_flipr) take it as black.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_image.h"

enum PictureFormat { /* ORDER PICTUREFORMAT */
    PICTURE_KOALA,
    PICTURE_ART_STUDIO,
    PICTURE_ADVANCED_ART_STUDIO,
    PICTURE_DOODLE,
    PICTURE_DOODLE_PACKED,
    PICTURE_AMICA,
    PICTURE_FLI,
    PICTURE_FORMAT_COUNT
};

// The name of each format, as the reports and the catalogue give it.
extern const char *const picture_format_names[PICTURE_FORMAT_COUNT];

// Load addresses and sizes, the bytes of the file with its load address.
inline constexpr unsigned koala_load_address = 0x6000;
inline constexpr std::int32_t koala_file_size = 10003;
// Koala files moved by a saver to another bank, and the 10,006-byte ones
// with three bytes after the background (the disk's last block filled
// out), are read when the name says Koala too: the size or the address
// alone is too common among programs.
inline constexpr unsigned koala_moved_load_addresses[] = {0x4000, 0xA000};
inline constexpr std::int32_t koala_padded_file_size = 10006;
inline constexpr unsigned koala_bitmap = 0x6000;
inline constexpr unsigned koala_screen = 0x7F40;
inline constexpr unsigned koala_colour_ram = 0x8328;
inline constexpr unsigned koala_background = 0x8710;

inline constexpr unsigned art_studio_load_address = 0x2000;
inline constexpr std::int32_t art_studio_file_size = 9009;
inline constexpr unsigned art_studio_bitmap = 0x2000;
inline constexpr unsigned art_studio_screen = 0x3F40;
inline constexpr unsigned art_studio_border = 0x4328;

inline constexpr unsigned advanced_art_studio_load_address = 0x2000;
inline constexpr std::int32_t advanced_art_studio_file_size = 10018;
inline constexpr unsigned advanced_art_studio_bitmap = 0x2000;
inline constexpr unsigned advanced_art_studio_screen = 0x3F40;
inline constexpr unsigned advanced_art_studio_border = 0x4328;
inline constexpr unsigned advanced_art_studio_background = 0x4329;
inline constexpr unsigned advanced_art_studio_colour_ram = 0x4338;

inline constexpr unsigned doodle_load_address = 0x5C00;
inline constexpr std::int32_t doodle_file_size = 9218;
inline constexpr unsigned doodle_screen = 0x5C00;
inline constexpr unsigned doodle_bitmap = 0x6000;
inline constexpr std::uint8_t doodle_packed_escape = 0xFE;

inline constexpr unsigned amica_load_address = 0x4000;
inline constexpr std::int32_t amica_unpacked_size = 10257; // without the load address
inline constexpr unsigned amica_bitmap = 0x4000;
inline constexpr unsigned amica_screen = 0x5F40;
inline constexpr unsigned amica_colour_ram = 0x6328;
inline constexpr unsigned amica_background = 0x6710;
inline constexpr std::uint8_t amica_escape = 0xC2;

inline constexpr unsigned fli_load_address = 0x3C00;
inline constexpr std::int32_t fli_file_size = 17409;
inline constexpr unsigned fli_colour_ram = 0x3C00;
inline constexpr unsigned fli_screens = 0x4000;
inline constexpr unsigned fli_screen_step = 0x400;
inline constexpr unsigned fli_bitmap = 0x6000;

// The screen's geometry: 40 by 25 cells of 8 by 8 pixels, a bitmap of
// 8,000 bytes (a cell's eight bytes one after another), 1,000 bytes of
// screen and of colour RAM, one a cell.
inline constexpr unsigned picture_width = 320;
inline constexpr unsigned picture_height = 200;
inline constexpr unsigned picture_columns = 40;
inline constexpr unsigned picture_rows = 25;
inline constexpr std::size_t picture_bitmap_size = 8000;
inline constexpr std::size_t picture_cells = 1000;
inline constexpr unsigned fli_screen_count = 8;

// What a picture file stores. Colours are the stored bytes' low nybbles;
// background and border are -1 where the format stores none.
struct C64Picture {
    PictureFormat format;
    bool multicolour;      // 160 pixels a line, each two wide; else hires
    unsigned screen_count; // 1, or 8 for FLI, whose row y takes screen y % 8
    unsigned load_address; // as the file gives it
    std::uint8_t bitmap[picture_bitmap_size];
    std::uint8_t screens[fli_screen_count][picture_cells];
    std::uint8_t colour_ram[picture_cells];
    int background;
    int border;
};

// The name tails that claim each format (after the last dot, lower case),
// which the Koala variants need and which the hosts' claimed names list.
bool picture_name_claims(const char *file_name, PictureFormat format);

// Reads a picture: true where the load address and the exact size (for a
// packed form, the stream unpacked to its exact end) are those of one of
// the formats. Never reads outside the image, and unpacks at most one
// picture's bytes.
bool read_c64_picture(const char *file_name, const FileImage &image, C64Picture &picture);

// The colour index (0 to 15) of pixel x, y of the 320 by 200 picture as
// the VIC-II shows it: a multicolour pixel covers x and x + 1.
unsigned picture_pixel(const C64Picture &picture, unsigned x, unsigned y);
