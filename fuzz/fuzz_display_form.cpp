// libFuzzer target for the display form: whatever a stored field holds,
// its form is clean text of one column per byte, in UTF-8 and in ASCII.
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

static bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // wcwidth judges the columns as the C library of a UTF-8 terminal does.
    return std::setlocale(LC_CTYPE, "C.UTF-8") ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string utf8 = display_form(data, size, DISPLAY_UTF8);
    std::size_t columns = 0;
    for (std::size_t at = 0; at < utf8.size(); ++columns) {
        const char32_t c = next_code_point(utf8, at);
        if (is_control(c) || wcwidth(static_cast<wchar_t>(c)) != 1)
            __builtin_trap();
    }
    const std::string ascii = display_form(data, size, DISPLAY_ASCII);
    for (char c : ascii)
        if (c < 0x20 || c > 0x7E)
            __builtin_trap();
    const std::string bytes = display_form(data, size, DISPLAY_BYTES);
    if (columns != size || ascii.size() != size || bytes != std::string(data, data + size))
        __builtin_trap();
    return 0;
}
