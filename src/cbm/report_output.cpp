// The outputs that reports are written to, and the one place that writes
// stored fields and PETSCII to them, so that a hostile file cannot reach a
// terminal as a control.
#include "cbm/report_output.h"

#include <cstdarg>
#include <cstring>

#include "cbm/petscii.h"

#ifdef _WIN32
#include <windows.h>
#endif

static void write_file(void *target, const char *bytes, std::size_t size)
{
    // fwrite's pointer must never be null, even for no bytes.
    if (size > 0)
        std::fwrite(bytes, 1, size, static_cast<std::FILE *>(target));
}

static void flush_file(void *target)
{
    std::fflush(static_cast<std::FILE *>(target));
}

ReportOutput file_output(std::FILE *file, DisplayForm form, bool flush_each_step, CharacterSet set)
{
    return ReportOutput{write_file, flush_file, file, form, set, flush_each_step, false};
}

static void append_text(void *target, const char *bytes, std::size_t size)
{
    static_cast<std::string *>(target)->append(bytes, size);
}

ReportOutput text_output(std::string &text, DisplayForm form, CharacterSet set)
{
    return ReportOutput{append_text, nullptr, &text, form, set, false, false};
}

void write_text(const ReportOutput &out, const char *text, std::size_t length)
{
    out.write(out.target, text, length);
}

void write_text(const ReportOutput &out, const char *text)
{
    out.write(out.target, text, std::strlen(text));
}

void write_text(const ReportOutput &out, const std::string &text)
{
    out.write(out.target, text.data(), text.size());
}

void write_format(const ReportOutput &out, const char *format, ...)
{
    char line[256];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof line) {
        out.write(out.target, line, static_cast<std::size_t>(length));
    } else if (length >= 0) {
        std::string longer(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(longer.data(), longer.size(), format, again);
        out.write(out.target, longer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
}

void flush_step(const ReportOutput &out)
{
    if (out.flush_each_step && out.flush)
        out.flush(out.target);
}

void flush_output(const ReportOutput &out)
{
    if (out.flush)
        out.flush(out.target);
}

#ifdef _WIN32
// The console shows UTF-16 whatever its code page; what the output holds
// back is written first, so that the report stays in order. The text goes
// in pieces that end on whole characters.
static void write_console_text(const ReportOutput &out, const char *text, std::size_t length)
{
    flush_output(out);
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    char16_t units[256];
    wchar_t wide[256];
    for (std::size_t at = 0; at < length;) {
        std::size_t end = at + 128 < length ? at + 128 : length;
        while (end < length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        const std::size_t count = utf16_of_display_text(text + at, end - at, units);
        for (std::size_t i = 0; i < count; ++i)
            wide[i] = static_cast<wchar_t>(units[i]);
        DWORD written = 0;
        WriteConsoleW(console, wide, static_cast<DWORD>(count), &written, nullptr);
        at = end;
    }
}
#endif

void write_screen_text(const ReportOutput &out, const char *text, std::size_t length)
{
#ifdef _WIN32
    if (out.form == DISPLAY_CONSOLE) {
        write_console_text(out, text, length);
        return;
    }
#endif
    out.write(out.target, text, length);
}

// The form of a field, gathered into pieces so that a console gets runs of
// text rather than one call for each character. Stored fields come as
// char, PETSCII fields as the image's bytes.
template <typename Byte>
static void write_field(const ReportOutput &out, const Byte *field, std::size_t length, bool petscii,
                        bool shifted_space_as_blank)
{
    char piece[256];
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(field[i]);
        if (shifted_space_as_blank && byte == petscii_shifted_space)
            byte = ' ';
        char shown[display_char_room];
        const std::size_t size = petscii ? display_petscii_char(byte, out.form, out.set, shown)
                                         : display_char(byte, out.form, shown);
        if (used + size > sizeof piece) {
            write_screen_text(out, piece, used);
            used = 0;
        }
        std::memcpy(piece + used, shown, size);
        used += size;
    }
    write_screen_text(out, piece, used);
}

void write_stored_text(const ReportOutput &out, const char *text, std::size_t length)
{
    if (out.form == DISPLAY_BYTES) {
        write_text(out, text, length);
        return;
    }
    write_field(out, text, length, false, false);
}

void write_petscii_text(const ReportOutput &out, const std::uint8_t *field, std::size_t length,
                        bool shifted_space_as_blank)
{
    write_field(out, field, length, true, shifted_space_as_blank);
}
