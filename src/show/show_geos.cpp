// The report of a GEOS file: the info block's fields in one column, the
// icon as text, and the size of the data or of each VLIR record.
#include "show/show_geos.h"

#include <string>

#include "cbm/report_output.h"

// A text and its line end.
static void write_line(const ReportOutput &out, const char *text)
{
    write_text(out, text);
    write_text(out, "\n");
}

// The values start in column 14, after the longest label.
static void write_label(const ReportOutput &out, const char *label)
{
    write_format(out, "%-13s", label);
}

static std::string byte_count(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// A text of the info block as stored, in the chosen form; a carriage
// return, which GEOS takes as a line end, goes on in the value column.
static void write_field(const ReportOutput &out, const char *label, const std::string &text)
{
    write_text(out, label);
    if (!text.empty())
        write_format(out, "%*s", static_cast<int>(13 - std::string(label).size()), "");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
        write_stored_text(out, text.data() + start, end - start);
        write_format(out, "\n%13s", "");
    }
    write_stored_text(out, text.data() + start, text.size() - start);
    write_text(out, "\n");
}

// On a screen that draws PETSCII, two pixel lines a text line in half
// blocks; elsewhere one a line, "#" for a set pixel and "." for a clear.
static void write_icon(const ReportOutput &out, const GeosFile &file)
{
    write_label(out, "Icon:");
    if (!file.has_icon) {
        write_line(out, "not 24 by 21 pixels");
        return;
    }
    const bool blocks = draws_petscii(out.form);
    const unsigned step = blocks ? 2 : 1;
    for (unsigned y = 0; y < geos_icon_height; y += step) {
        if (y > 0)
            write_format(out, "%13s", "");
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
        write_screen_text(out, line.data(), line.size());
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

int show_geos_file(const ReportOutput &out, const GeosFile &file)
{
    flush_output(out);
    write_label(out, "GEOS type:");
    const char *type = geos_type_name(file.geos_type);
    if (type)
        write_line(out, type);
    else
        write_format(out, "unknown (%u)\n", file.geos_type);
    write_label(out, "Structure:");
    if (is_vlir(file))
        write_format(out, "VLIR, %zu record%s\n", file.records.size(), file.records.size() == 1 ? "" : "s");
    else if (file.structure == 0)
        write_format(out, "sequential, %s\n", byte_count(file.data.size()).c_str());
    else
        write_format(out, "unknown (%u), read as sequential, %s\n", file.structure, byte_count(file.data.size()).c_str());
    write_field(out, "Class:", file.class_name);
    write_field(out, "Author:", file.author);
    if (!file.parent.empty())
        write_field(out, "Parent:", file.parent);
    write_field(out, "Description:", file.description);
    write_icon(out, file);
    for (std::size_t n = 0; n < file.records.size(); ++n) {
        const GeosRecord &record = file.records[n];
        const std::string label = "Record " + std::to_string(n) + ":";
        write_label(out, label.c_str());
        write_line(out, record.present ? read_size(record.bytes.size(), record.stop).c_str() : "none");
    }
    if (file.stop.fault != CHAIN_WHOLE)
        write_format(out, "%s\n", chain_fault_text(file.stop).c_str());
    flush_output(out);
    return geos_fault(file).fault == CHAIN_WHOLE ? 0 : 1;
}
