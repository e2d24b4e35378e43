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
static const std::uint8_t shifted_space = 0xA0;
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

static char display_ascii_char(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return static_cast<char>(byte);
    return byte == shifted_space ? ' ' : '?';
}

// Every code point of the form lies below U+10000.
static std::size_t encode_utf8(char32_t code_point, char (&out)[display_char_room])
{
    if (code_point < 0x80) {
        out[0] = static_cast<char>(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code_point >> 6));
        out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
}

std::size_t display_char(std::uint8_t byte, DisplayForm form, char (&out)[display_char_room])
{
    switch (form) {
    case DISPLAY_BYTES:
        out[0] = static_cast<char>(byte);
        return 1;
    case DISPLAY_ASCII:
        out[0] = display_ascii_char(byte);
        return 1;
    case DISPLAY_UTF8:
    case DISPLAY_CONSOLE:
        break;
    }
    return encode_utf8(display_code_point(byte), out);
}

void set_stored_text_form(DisplayForm form)
{
    stored_text_form = form;
}

#ifdef _WIN32
// The console shows UTF-16 whatever its code page; what stdio holds back
// is written first, so that the report stays in order. Every code point
// of the form is one UTF-16 unit.
static void write_console_text(const char *text, std::size_t length)
{
    std::fflush(stdout);
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    wchar_t wide[256];
    for (std::size_t done = 0; done < length;) {
        DWORD count = 0;
        for (; count < 256 && done < length; ++count, ++done)
            wide[count] = static_cast<wchar_t>(display_code_point(static_cast<std::uint8_t>(text[done])));
        DWORD written = 0;
        WriteConsoleW(console, wide, count, &written, nullptr);
    }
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
    if (stored_text_form == DISPLAY_BYTES) {
        std::fwrite(text, 1, length, stdout);
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        char shown[display_char_room];
        std::fwrite(shown, 1, display_char(static_cast<std::uint8_t>(text[i]), stored_text_form, shown), stdout);
    }
}
