// The display form of stored bytes and PETSCII names, byte by byte, which
// cbm/report_output writes, so that a hostile file cannot reach a terminal as a control.
#include "cbm/display_form.h"

#include <cstring>

#include "cbm/petscii.h"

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

std::size_t display_petscii_char(std::uint8_t byte, DisplayForm form, CharacterSet set,
                                 char (&out)[display_char_room])
{
    if (!draws_petscii(form))
        return display_char(static_cast<std::uint8_t>(petscii_text_char(byte, false)), form, out);
    return encode_utf8(petscii_display_code_point(byte, set), out);
}

std::size_t listing_char(std::uint8_t byte, CharacterSet set, char (&out)[listing_char_room])
{
    static const char hex_digits[] = "0123456789ABCDEF";
    if (!is_petscii_control(byte)) {
        char glyph[display_char_room];
        const std::size_t length = encode_utf8(petscii_display_code_point(byte, set), glyph);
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
