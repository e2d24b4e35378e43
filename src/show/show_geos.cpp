// The report of a GEOS file: the info block's fields in one column, the
// icon as text, and the size of the data or of each VLIR record.
#include "show/show_geos.h"

#include <cstdio>
#include <string>

#include "cbm/display_form.h"

// The values start in column 14, after the longest label.
static void write_label(const char *label)
{
    std::printf("%-13s", label);
}

static std::string byte_count(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// A text of the info block as stored, in the chosen form; a carriage
// return, which GEOS takes as a line end, goes on in the value column.
static void write_field(const char *label, const std::string &text)
{
    std::fputs(label, stdout);
    if (!text.empty())
        std::printf("%*s", static_cast<int>(13 - std::string(label).size()), "");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
        write_stored_text(text.data() + start, end - start);
        std::printf("\n%13s", "");
    }
    write_stored_text(text.data() + start, text.size() - start);
    std::putchar('\n');
}

// On a screen that draws PETSCII, two pixel lines a text line in half
// blocks; elsewhere one a line, "#" for a set pixel and "." for a clear.
static void write_icon(const GeosFile &file)
{
    write_label("Icon:");
    if (!file.has_icon) {
        std::puts("not 24 by 21 pixels");
        return;
    }
    const bool blocks = draws_petscii(stored_text_form());
    const unsigned step = blocks ? 2 : 1;
    for (unsigned y = 0; y < geos_icon_height; y += step) {
        if (y > 0)
            std::printf("%13s", "");
        std::string line;
        for (unsigned x = 0; x < geos_icon_width; ++x) {
            const bool top = geos_icon_pixel(file, x, y);
            if (!blocks) {
                line += top ? '#' : '.';
                continue;
            }
            // U+2588 full block, U+2580 upper half, U+2584 lower half.
            const bool bottom = geos_icon_pixel(file, x, y + 1);
            line += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
        }
        line += '\n';
        std::fflush(stdout);
        write_screen_text(line.data(), line.size());
    }
}

// How far a chain was read and, if it stopped short, why.
static std::string read_size(std::size_t count, const ChainStop &stop)
{
    std::string text = byte_count(count);
    if (stop.fault != CHAIN_WHOLE)
        text += ", " + chain_fault_text(stop);
    return text;
}

int show_geos_file(const GeosFile &file)
{
    std::fflush(stdout);
    write_label("GEOS type:");
    const char *type = geos_type_name(file.geos_type);
    if (type)
        std::puts(type);
    else
        std::printf("unknown (%u)\n", file.geos_type);
    write_label("Structure:");
    if (is_vlir(file))
        std::printf("VLIR, %zu record%s\n", file.records.size(), file.records.size() == 1 ? "" : "s");
    else if (file.structure == 0)
        std::printf("sequential, %s\n", byte_count(file.data.size()).c_str());
    else
        std::printf("unknown (%u), read as sequential, %s\n", file.structure, byte_count(file.data.size()).c_str());
    write_field("Class:", file.class_name);
    write_field("Author:", file.author);
    if (!file.parent.empty())
        write_field("Parent:", file.parent);
    write_field("Description:", file.description);
    write_icon(file);
    for (std::size_t n = 0; n < file.records.size(); ++n) {
        const GeosRecord &record = file.records[n];
        const std::string label = "Record " + std::to_string(n) + ":";
        write_label(label.c_str());
        std::puts(record.present ? read_size(record.bytes.size(), record.stop).c_str() : "none");
    }
    if (file.stop.fault != CHAIN_WHOLE)
        std::printf("%s\n", chain_fault_text(file.stop).c_str());
    std::fflush(stdout);
    return geos_fault(file).fault == CHAIN_WHOLE ? 0 : 1;
}
