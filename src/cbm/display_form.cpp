// The display form of stored bytes, and the one place that writes stored
// fields, so that a hostile file cannot reach a terminal as a control.
#include "cbm/display_form.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

static DisplayForm stored_text_form = DISPLAY_BYTES;

// 0xAD is the soft hyphen, which many terminals draw as nothing at all.
static const std::uint8_t soft_hyphen = 0xAD;
static const char32_t control_pictures = 0x2400;
static const char32_t delete_picture = 0x2421;
static const char32_t c1_mark = 0xFFFD;

char32_t display_code_point(std::uint8_t byte)
{
    if (byte < 0x20)
        return control_pictures + byte;
    if (byte < 0x7F)
        return byte;
    if (byte == 0x7F)
        return delete_picture;
    if (byte < 0xA0)
        return c1_mark;
    if (byte == soft_hyphen)
        return '-';
    return byte; // Latin-1 is the first 256 code points.
}

char display_ascii_char(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return static_cast<char>(byte);
    return byte == 0xA0 ? ' ' : '?';
}

// Every code point of the form lies below U+10000.
static void append_utf8(std::string &out, char32_t code_point)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

std::string display_form(const char *text, std::size_t length, DisplayForm form)
{
    if (form == DISPLAY_BYTES)
        return std::string(text, length);
    std::string out;
    out.reserve(form == DISPLAY_ASCII ? length : 3 * length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(text[i]);
        if (form == DISPLAY_ASCII)
            out += display_ascii_char(byte);
        else
            append_utf8(out, display_code_point(byte));
    }
    return out;
}

void set_stored_text_form(DisplayForm form)
{
    stored_text_form = form;
}

#ifdef _WIN32
// The console shows UTF-16 whatever its code page; what stdio holds back
// is written first, so that the report stays in order.
static void write_console_text(const char *text, std::size_t length)
{
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        wide += static_cast<wchar_t>(display_code_point(static_cast<std::uint8_t>(text[i])));
    std::fflush(stdout);
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide.data(), static_cast<DWORD>(wide.size()), &written,
                  nullptr);
}
#endif

void write_stored_text(const char *text, std::size_t length)
{
#ifdef _WIN32
    if (stored_text_form == DISPLAY_CONSOLE) {
        write_console_text(text, length);
        return;
    }
#endif
    const std::string shown = display_form(text, length, stored_text_form);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
}
