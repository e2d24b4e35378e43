// libFuzzer target for the display form: whatever a stored field or a
// PETSCII name holds, its form is clean text of one column per byte, in
// UTF-8 and in ASCII; a listing's text on a screen is clean UTF-8.
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "cbm/display_form.h"

// Decodes one UTF-8 sequence at text[at]; traps on a malformed one.
static char32_t next_code_point(const std::string &text, std::size_t &at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        __builtin_trap();
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            __builtin_trap();
        code_point = (code_point << 6) | (next & 0x3F);
    }
    // No overlong forms and no surrogates: the shortest, valid encoding.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < smallest[length] || (code_point >= 0xD800 && code_point < 0xE000) || code_point > 0x10FFFF)
        __builtin_trap();
    at += length;
    return code_point;
}

static std::string display_form(const std::uint8_t *field, std::size_t size, DisplayForm form)
{
    std::string shown;
    for (std::size_t i = 0; i < size; ++i) {
        char out[display_char_room];
        shown.append(out, display_char(field[i], form, out));
    }
    return shown;
}

// The form of a PETSCII name in the given set, or a listing's text.
static std::string petscii_form(const std::uint8_t *field, std::size_t size, DisplayForm form, CharacterSet set)
{
    std::string shown;
    for (std::size_t i = 0; i < size; ++i) {
        char out[display_char_room];
        shown.append(out, display_petscii_char(field[i], form, set, out));
    }
    return shown;
}

static std::string listing_form(const std::uint8_t *text, std::size_t size)
{
    std::string shown;
    for (std::size_t i = 0; i < size; ++i) {
        char out[listing_char_room];
        shown.append(out, listing_char(text[i], CHARSET_UPPER_GRAPHICS, out));
    }
    return shown;
}

static bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // wcwidth judges the columns as the C library of a UTF-8 terminal does.
    return std::setlocale(LC_CTYPE, "C.UTF-8") ? 0 : 1;
}

// Traps unless text is valid UTF-8 without a control, each character of
// one column; returns how many characters it holds.
static std::size_t clean_columns(const std::string &text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size(); ++columns) {
        const char32_t c = next_code_point(text, at);
        if (is_control(c) || wcwidth(static_cast<wchar_t>(c)) != 1)
            __builtin_trap();
    }
    return columns;
}

static void check_ascii(const std::string &ascii, std::size_t size)
{
    if (ascii.size() != size)
        __builtin_trap();
    for (char c : ascii)
        if (c < 0x20 || c > 0x7E)
            __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes = display_form(data, size, DISPLAY_BYTES);
    if (clean_columns(display_form(data, size, DISPLAY_UTF8)) != size || bytes != std::string(data, data + size))
        __builtin_trap();
    check_ascii(display_form(data, size, DISPLAY_ASCII), size);
    // A name: one column a byte in either set; the ASCII form as before.
    for (CharacterSet set : {CHARSET_UPPER_GRAPHICS, CHARSET_LOWER_UPPER})
        if (clean_columns(petscii_form(data, size, DISPLAY_UTF8, set)) != size)
            __builtin_trap();
    check_ascii(petscii_form(data, size, DISPLAY_ASCII, CHARSET_UPPER_GRAPHICS), size);
    clean_columns(listing_form(data, size));
    return 0;
}
