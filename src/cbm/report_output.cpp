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

// The form of each byte in each output form and set, for a stored field
// and for PETSCII, worked out once: a hostile tape's directory asks for
// them a million times.
namespace {
struct ShownByte {
    char text[display_char_room];
    std::uint8_t length;
};
inline constexpr int display_form_count = DISPLAY_CONSOLE + 1;
inline constexpr int character_set_count = CHARSET_LOWER_UPPER + 1;
struct FieldForms {
    ShownByte stored[display_form_count][256];
    ShownByte petscii[display_form_count][character_set_count][256];
};
} // namespace

static const FieldForms &field_forms()
{
    static const FieldForms forms = [] {
        FieldForms made{};
        for (int form = 0; form < display_form_count; ++form) {
            for (int byte = 0; byte < 256; ++byte) {
                ShownByte &stored = made.stored[form][byte];
                stored.length = static_cast<std::uint8_t>(
                    display_char(static_cast<std::uint8_t>(byte), static_cast<DisplayForm>(form), stored.text));
                for (int set = 0; set < character_set_count; ++set) {
                    ShownByte &shown = made.petscii[form][set][byte];
                    shown.length = static_cast<std::uint8_t>(
                        display_petscii_char(static_cast<std::uint8_t>(byte), static_cast<DisplayForm>(form),
                                             static_cast<CharacterSet>(set), shown.text));
                }
            }
        }
        return made;
    }();
    return forms;
}

static const ShownByte *field_form(const ReportOutput &out, bool petscii)
{
    const FieldForms &forms = field_forms();
    return petscii ? forms.petscii[out.form][out.set] : forms.stored[out.form];
}

void add_spilling_text(ReportLine &line, const char *text, std::size_t length)
{
    while (length > 0) {
        if (line.used == sizeof line.text)
            write_line(line);
        const std::size_t room = sizeof line.text - line.used;
        const std::size_t taken = length < room ? length : room;
        std::memcpy(line.text + line.used, text, taken);
        line.used += taken;
        text += taken;
        length -= taken;
    }
}

void add_padded(ReportLine &line, const char *text, std::size_t width)
{
    const std::size_t length = std::strlen(text);
    add_text(line, text, length);
    for (std::size_t i = length; i < width; ++i)
        add_text(line, " ", 1);
}

void add_hex(ReportLine &line, std::uint64_t value, int digits)
{
    static const char hex_digits[] = "0123456789abcdef";
    char text[16];
    int count = 0;
    do {
        text[sizeof text - 1 - count++] = hex_digits[value & 0x0F];
        value >>= 4;
    } while (value != 0);
    while (count < digits && count < static_cast<int>(sizeof text))
        text[sizeof text - 1 - count++] = '0';
    add_text(line, text + sizeof text - count, static_cast<std::size_t>(count));
}

void add_decimal(ReportLine &line, std::uint64_t value)
{
    char text[20];
    int count = 0;
    do {
        text[sizeof text - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    add_text(line, text + sizeof text - count, static_cast<std::size_t>(count));
}

// The form of a field, gathered into a line, so that a console gets runs
// of text rather than one call for each character. Stored fields come as
// char, PETSCII fields as the image's bytes.
template <typename Byte>
static void add_field(ReportLine &line, const Byte *field, std::size_t length, bool petscii,
                      bool shifted_space_as_blank)
{
    const ShownByte *forms = field_form(line.out, petscii);
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(field[i]);
        if (shifted_space_as_blank && byte == petscii_shifted_space)
            byte = ' ';
        const ShownByte &shown = forms[byte];
        if (line.used + shown.length > sizeof line.text)
            write_line(line);
        std::memcpy(line.text + line.used, shown.text, shown.length);
        line.used += shown.length;
    }
}

void add_petscii_text(ReportLine &line, const std::uint8_t *field, std::size_t length, bool shifted_space_as_blank)
{
    add_field(line, field, length, true, shifted_space_as_blank);
}

void write_line(ReportLine &line)
{
    write_screen_text(line.out, line.text, line.used);
    line.used = 0;
}

void write_stored_text(const ReportOutput &out, const char *text, std::size_t length)
{
    if (out.form == DISPLAY_BYTES) {
        write_text(out, text, length);
        return;
    }
    ReportLine line(out);
    add_field(line, text, length, false, false);
    write_line(line);
}

void write_petscii_text(const ReportOutput &out, const std::uint8_t *field, std::size_t length,
                        bool shifted_space_as_blank)
{
    ReportLine line(out);
    add_field(line, field, length, true, shifted_space_as_blank);
    write_line(line);
}
