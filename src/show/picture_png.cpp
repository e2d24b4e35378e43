// A picture as PNG bytes through libpng: 320 by 200 pixels of four bits,
// palette-indexed by the C64's colour numbers, with no time or text chunk,
// so that the same picture gives the same bytes.
#include <png.h>

#include <csetjmp>

#include "cbm/c64_palette.h"
#include "show/picture_png.h"

static void append_png(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void no_flush(png_structp)
{
}

// Two pixels a byte, the left one in the high nybble, as PNG packs them.
static void pack_rows(const C64Picture &picture, std::vector<std::uint8_t> &rows)
{
    const std::size_t stride = picture_width / 2;
    rows.assign(stride * picture_height, 0);
    for (unsigned y = 0; y < picture_height; ++y)
        for (unsigned x = 0; x < picture_width; x += 2)
            rows[y * stride + x / 2] =
                static_cast<std::uint8_t>(picture_pixel(picture, x, y) << 4 | picture_pixel(picture, x + 1, y));
}

bool picture_png(const C64Picture &picture, std::vector<std::uint8_t> &out)
{
    // Everything that the error path leaves behind is made before setjmp:
    // a longjmp past a destructor would skip it.
    std::vector<std::uint8_t> rows;
    pack_rows(picture, rows);
    std::vector<png_bytep> row_pointers(picture_height);
    for (unsigned y = 0; y < picture_height; ++y)
        row_pointers[y] = rows.data() + y * (picture_width / 2);
    png_color palette[c64_colour_count];
    for (unsigned c = 0; c < c64_colour_count; ++c)
        palette[c] = png_color{c64_palette[c].red, c64_palette[c].green, c64_palette[c].blue};
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, append_png, no_flush);
    png_set_IHDR(png, info, picture_width, picture_height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, c64_colour_count);
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
