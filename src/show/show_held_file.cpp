// Renders a file of an image by its kind: SEQ and USR as PETSCII lines, REL
// as records, a program (or any other type) as petpeek's viewers show it.
#include "show/show_held_file.h"

#include <cstring>
#include <string>

#include "cbm/report_output.h"
#include "cbm/petscii.h"
#include "cli/dispatch.h"
#include "formats/lynx.h"
#include "show/show_image.h"
#include "viewers/crt_report.h"
#include "show/show_picture.h"

// The text of PETSCII bytes as petpeek-show writes program text: glyphs
// and control names on a screen, petpeek's printable text elsewhere.
static void write_petscii_line(const ReportOutput &out, const std::uint8_t *bytes, std::size_t count)
{
    const bool on_screen = draws_petscii(out.form);
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (on_screen) {
            char shown[listing_char_room];
            line.append(shown, listing_char(bytes[i], out.set, shown));
        } else {
            line += printable_char(bytes[i]);
        }
    }
    line += '\n';
    write_screen_text(out, line.data(), line.size());
}

static const std::uint8_t carriage_return = 0x0D;

// SEQ and USR: a carriage return ends each line.
static void show_lines(const ReportOutput &out, const std::uint8_t *bytes, std::size_t size)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == carriage_return) {
            write_petscii_line(out, bytes + start, i - start);
            start = i + 1;
        }
    }
    if (start < size)
        write_petscii_line(out, bytes + start, size - start);
}

// REL: a record a line, its text up to its carriage return, or without
// the zero bytes that fill it.
static void show_records(const ReportOutput &out, unsigned record_length, const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t length = record_length ? record_length : 254;
    for (std::size_t start = 0; start < size; start += length) {
        std::size_t end = start + length < size ? start + length : size;
        const std::uint8_t *stop =
            static_cast<const std::uint8_t *>(std::memchr(bytes + start, carriage_return, end - start));
        if (stop)
            end = static_cast<std::size_t>(stop - bytes);
        else
            while (end > start && bytes[end - 1] == 0)
                --end;
        write_petscii_line(out, bytes + start, end - start);
    }
}

// The dialect that --basic chose, or BASIC_DIALECT_COUNT for the one that
// the load address says.
static BasicDialect chosen_dialect = BASIC_DIALECT_COUNT;

void choose_basic_dialect(BasicDialect dialect)
{
    chosen_dialect = dialect;
}

bool shown_as_basic(FileKind kind, const FileImage &image, BasicDialect &dialect)
{
    if ((kind != KIND_BASIC && kind != KIND_MACHINE_CODE) || !basic_dialect_by_address(image, dialect))
        return false;
    if (chosen_dialect != BASIC_DIALECT_COUNT)
        dialect = chosen_dialect;
    return true;
}

void show_program(const ReportOutput &out, FileKind kind, const FileImage &image)
{
    BasicDialect dialect;
    if (shown_as_basic(kind, image, dialect))
        list_basic_dialect(out, image, dialect);
    else
        show_file_of_kind(out, kind, image, static_cast<std::int32_t>(image_le16(image, 0)), VIEW_C64);
}

// A Lynx archive that a program is: its directory and files, by the kind
// that held_kind found, so that nothing detects the program again.
static int show_lynx_program(const ReportOutput &out, FileKind kind, const FileImage &image)
{
    const FileNature nature{kind, true, CONTAINER_LYNX, DISK_D64_35};
    ImageContents contents;
    open_contents(image, nature, contents);
    return show_image_report(out, contents);
}

int show_held_file(const ReportOutput &out, const HeldFile &file, const std::uint8_t *bytes, std::size_t size,
                   bool in_lynx, const std::string &reach)
{
    flush_step(out);
    if (size == 0) {
        write_text(out, "(no data)\n");
        return 0;
    }
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    const HeldKind kind = held_kind(file, image);
    int status = 0;
    switch (kind.reading) {
    case READ_AS_SEQ:
    case READ_AS_USR:
        show_lines(out, bytes, size);
        break;
    case READ_AS_REL:
        show_records(out, file.record_length, bytes, size);
        break;
    case READ_AS_CODE:
        disassemble_to_top(out, image, static_cast<unsigned>(file.code_address));
        break;
    case READ_AS_PICTURE:
        show_picture_report(out, held_detection_name(file.name, file.name_length).c_str(), image, reach);
        break;
    case READ_AS_PROGRAM:
        if (!in_lynx && has_lynx_signature(image))
            status = show_lynx_program(out, kind.kind, image);
        else
            show_program(out, kind.kind, image);
        break;
    }
    flush_step(out);
    return status;
}
