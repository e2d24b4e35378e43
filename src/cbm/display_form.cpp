// The display form of stored bytes and PETSCII names, and the one place
// that writes them, so that a hostile file cannot reach a terminal as a control.
#include "cbm/display_form.h"

#include <cstdio>
#include <cstring>

#include "cbm/petscii.h"

#ifdef _WIN32
#include <windows.h>
#endif

static DisplayForm chosen_form = DISPLAY_BYTES;
static CharacterSet chosen_set = CHARSET_UPPER_GRAPHICS;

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

static char display_ascii_char(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return static_cast<char>(byte);
    return byte == petscii_shifted_space ? ' ' : '?';
}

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
    if (code_point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code_point >> 12));
        out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code_point >> 18));
    out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 4;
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

char32_t petscii_display_code_point(std::uint8_t byte, CharacterSet set)
{
    if (is_petscii_control(byte))
        return display_code_point(byte);
    return set == CHARSET_LOWER_UPPER ? lower_upper_glyphs[byte] : upper_graphics_glyphs[byte];
}

bool draws_petscii(DisplayForm form)
{
    return form == DISPLAY_UTF8 || form == DISPLAY_CONSOLE;
}

std::size_t display_petscii_char(std::uint8_t byte, DisplayForm form, char (&out)[display_char_room])
{
    if (!draws_petscii(form))
        return display_char(static_cast<std::uint8_t>(petscii_text_char(byte, false)), form, out);
    return encode_utf8(petscii_display_code_point(byte, chosen_set), out);
}

std::size_t listing_char(std::uint8_t byte, char (&out)[listing_char_room])
{
    static const char hex_digits[] = "0123456789ABCDEF";
    if (!is_petscii_control(byte)) {
        char glyph[display_char_room];
        const std::size_t length = encode_utf8(petscii_display_code_point(byte, chosen_set), glyph);
        std::memcpy(out, glyph, length);
        return length;
    }
    const char *name = petscii_control_name(byte);
    std::size_t length = 0;
    out[length++] = '{';
    if (name) {
        while (*name)
            out[length++] = *name++;
    } else {
        out[length++] = '$';
        out[length++] = hex_digits[byte >> 4];
        out[length++] = hex_digits[byte & 0x0F];
    }
    out[length++] = '}';
    return length;
}

void set_stored_text_form(DisplayForm form)
{
    chosen_form = form;
}

DisplayForm stored_text_form()
{
    return chosen_form;
}

static bool flush_steps = true;

void set_flush_each_step(bool flush)
{
    flush_steps = flush;
}

void flush_step()
{
    if (flush_steps)
        std::fflush(nullptr);
}

void set_petscii_character_set(CharacterSet set)
{
    chosen_set = set;
}

std::size_t utf16_of_display_text(const char *text, std::size_t length, char16_t *out)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < length;) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + size > length)
            break;
        char32_t code_point = size == 1 ? lead : lead & (0x7F >> size);
        for (std::size_t k = 1; k < size; ++k)
            code_point = (code_point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        at += size;
        if (code_point >= 0x10000) {
            code_point -= 0x10000;
            out[count++] = static_cast<char16_t>(0xD800 + (code_point >> 10));
            out[count++] = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
        } else {
            out[count++] = static_cast<char16_t>(code_point);
        }
    }
    return count;
}

#ifdef _WIN32
// The console shows UTF-16 whatever its code page; what stdio holds back
// is written first, so that the report stays in order. The text goes in
// pieces that end on whole characters.
static void write_console_text(const char *text, std::size_t length)
{
    std::fflush(stdout);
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

void write_screen_text(const char *text, std::size_t length)
{
#ifdef _WIN32
    if (chosen_form == DISPLAY_CONSOLE) {
        write_console_text(text, length);
        return;
    }
#endif
    std::fwrite(text, 1, length, stdout);
}

// The form of a field, gathered into pieces so that a console gets runs of
// text rather than one call for each character. Stored fields come as
// char, PETSCII fields as the image's bytes.
template <typename Byte>
static void write_field(const Byte *field, std::size_t length, bool petscii, bool shifted_space_as_blank)
{
    char piece[256];
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(field[i]);
        if (shifted_space_as_blank && byte == petscii_shifted_space)
            byte = ' ';
        char shown[display_char_room];
        const std::size_t size = petscii ? display_petscii_char(byte, chosen_form, shown)
                                         : display_char(byte, chosen_form, shown);
        if (used + size > sizeof piece) {
            write_screen_text(piece, used);
            used = 0;
        }
        std::memcpy(piece + used, shown, size);
        used += size;
    }
    write_screen_text(piece, used);
}

void write_stored_text(const char *text, std::size_t length)
{
    if (chosen_form == DISPLAY_BYTES) {
        std::fwrite(text, 1, length, stdout);
        return;
    }
    write_field(text, length, false, false);
}

void write_petscii_text(const std::uint8_t *field, std::size_t length, bool shifted_space_as_blank)
{
    write_field(field, length, true, shifted_space_as_blank);
}
