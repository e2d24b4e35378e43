// A picture on a terminal in half blocks, in 24-bit colour or the nearest
// of 256, scaled to the terminal's width; its one line everywhere else.
#include "show/show_picture.h"

#ifndef _WIN32
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cbm/c64_palette.h"
#include "notes/outside_text.h"

const char png_terminal_text[] = "petpeek-show: --png writes a picture as PNG: send it to a file or a pipe\n";
static const char not_a_picture_text[] =
    "not a picture that petpeek-show reads (Koala Painter, Art Studio, Advanced Art Studio, Doodle, Amica Paint, "
    "FLI Designer)";

// "blue (6)", or why there is none.
static std::string colour_text(int colour)
{
    if (colour < 0)
        return "not stored";
    return std::string(c64_colour_names[colour]) + " (" + std::to_string(colour) + ")";
}

std::string picture_description(const C64Picture &picture)
{
    return std::string(picture_format_names[picture.format]) + " picture: " + picture_fields(picture);
}

std::string picture_fields(const C64Picture &picture)
{
    std::string line = picture.multicolour ? "160x200 multicolour" : "320x200 hires";
    line += ", background ";
    // FLI Designer keeps none; the pixels that would show it are black.
    line += picture.format == PICTURE_FLI ? "not stored, shown black" : colour_text(picture.background);
    line += ", border " + colour_text(picture.border);
    return line;
}

// The colours of the xterm 256: a 6 by 6 by 6 cube from 16, 24 greys
// from 232; the first 16 are the terminal's own, which themes change.
static PaletteColour xterm_colour(unsigned index)
{
    if (index >= 232) {
        const std::uint8_t grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    const unsigned cube = index - 16;
    const auto level = [](unsigned step) { return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step); };
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// The 256-colour index nearest each C64 colour, by squared distance.
static unsigned nearest_of_256(unsigned colour)
{
    const PaletteColour &want = c64_palette[colour];
    unsigned best = 16;
    long best_distance = -1;
    for (unsigned index = 16; index < 256; ++index) {
        const PaletteColour have = xterm_colour(index);
        const long red = long{have.red} - want.red, green = long{have.green} - want.green,
                   blue = long{have.blue} - want.blue;
        const long distance = red * red + green * green + blue * blue;
        if (best_distance < 0 || distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

// The sequence that sets the foreground (38) or background (48) colour.
static std::string colour_sequence(unsigned colour, bool background, bool true_colour)
{
    char sequence[32];
    const PaletteColour &rgb = c64_palette[colour];
    if (true_colour)
        std::snprintf(sequence, sizeof sequence, "\033[%u;2;%u;%u;%um", background ? 48 : 38, rgb.red, rgb.green,
                      rgb.blue);
    else
        std::snprintf(sequence, sizeof sequence, "\033[%u;5;%um", background ? 48 : 38, nearest_of_256(colour));
    return sequence;
}

static bool says_true_colour()
{
    const char *colour_term = std::getenv("COLORTERM");
    return colour_term && (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0);
}

// The terminal's columns: its own size, else COLUMNS, else 80.
static unsigned terminal_columns()
{
#ifndef _WIN32
    // Windows has no petpeek-show, but the page's and the tests' builds of
    // this library do.
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    const char *columns = std::getenv("COLUMNS");
    const long given = columns ? std::strtol(columns, nullptr, 10) : 0;
    return given > 0 && given < 10000 ? static_cast<unsigned>(given) : 80;
}

// Two pixel rows a line: the upper half block in the top one's colour on
// the bottom one's; at most one column a pixel, fewer where the terminal
// is narrower, every pixel row and column taken at its nearest.
static void draw_picture(const ReportOutput &out, const C64Picture &picture)
{
    const bool true_colour = says_true_colour();
    std::string sequences[2][c64_colour_count];
    for (unsigned c = 0; c < c64_colour_count; ++c)
        for (unsigned layer = 0; layer < 2; ++layer)
            sequences[layer][c] = colour_sequence(c, layer == 1, true_colour);
    const unsigned columns = terminal_columns();
    const unsigned width = columns < picture_width ? columns : picture_width;
    // Rows in the picture's proportion, an even count of them.
    const unsigned height = (picture_height * width / picture_width + 1) / 2 * 2;
    for (unsigned row = 0; row < height; row += 2) {
        std::string line;
        int top_was = -1, bottom_was = -1;
        for (unsigned column = 0; column < width; ++column) {
            const unsigned x = column * picture_width / width;
            const unsigned top = picture_pixel(picture, x, row * picture_height / height);
            const unsigned bottom = picture_pixel(picture, x, (row + 1) * picture_height / height);
            if (static_cast<int>(top) != top_was)
                line += sequences[0][top];
            if (static_cast<int>(bottom) != bottom_was)
                line += sequences[1][bottom];
            top_was = static_cast<int>(top);
            bottom_was = static_cast<int>(bottom);
            line += "\u2580";
        }
        line += "\033[0m\n";
        write_text(out, line);
    }
}

void show_picture(const ReportOutput &out, const C64Picture &picture, const std::string &reach)
{
    std::string line = picture_description(picture);
    if (!out.draws_pictures) {
        if (reach.empty())
            line += "; petpeek-show draws it on a terminal, and with --png writes it as PNG";
        else
            line += "; petpeek-show " + reach + " draws it on a terminal, petpeek-show --png " + reach +
                    " > picture.png writes it as PNG";
    }
    line += '\n';
    write_text(out, line);
    if (out.draws_pictures)
        draw_picture(out, picture);
}

bool show_picture_report(const ReportOutput &out, const char *name, const FileImage &image, const std::string &reach)
{
    C64Picture picture;
    if (!read_c64_picture(name, image, picture))
        return false;
    show_picture(out, picture, reach);
    return true;
}

bool (*make_picture_png)(const C64Picture &picture, std::vector<std::uint8_t> &png) = nullptr;

const char *write_picture_png(const ReportOutput &out, const char *name, const FileImage &image)
{
    C64Picture picture;
    if (!read_c64_picture(name, image, picture))
        return not_a_picture_text;
    if (!make_picture_png)
        return "not written: this petpeek-show is built without PNG";
    std::vector<std::uint8_t> png;
    if (!make_picture_png(picture, png))
        return "libpng could not write it as PNG";
    write_text(out, reinterpret_cast<const char *>(png.data()), png.size());
    flush_output(out);
    return nullptr;
}
