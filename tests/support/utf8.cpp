// Decoding UTF-8 and measuring it in terminal columns, for the tests of
// the display form.
#include "utf8.h"

#include <gtest/gtest.h>

#include <cwchar>

std::u32string decode_utf8(const std::string &text)
{
    std::u32string code_points;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        EXPECT_NE(length, 0u) << "bad lead byte at " << i;
        EXPECT_LE(i + length, text.size()) << "sequence cut off at " << i;
        if (length == 0 || i + length > text.size())
            return code_points;
        char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            EXPECT_EQ(next & 0xC0, 0x80) << "bad continuation byte at " << i + k;
            code_point = (code_point << 6) | (next & 0x3F);
        }
        code_points += code_point;
        i += length;
    }
    return code_points;
}

int terminal_columns(const std::string &text)
{
#ifdef _WIN32
    (void)text;
    return -1; // Windows has no wcwidth
#else
    int columns = 0;
    for (char32_t c : decode_utf8(text)) {
        const int width = wcwidth(static_cast<wchar_t>(c));
        if (width < 0)
            return -1;
        columns += width;
    }
    return columns;
#endif
}
