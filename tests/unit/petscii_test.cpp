// PETSCII to text: the printable range, the line-drawing stand-ins and the
// shifted space, byte by byte as the names and fields are shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cbm/petscii.h"
#include "fixtures.h"

TEST(PrintableChar, PrintableRangeOnly)
{
    for (int b = 0; b < 256; ++b) {
        const char expected = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '@';
        EXPECT_EQ(printable_char(static_cast<std::uint8_t>(b)), expected) << std::hex << b;
    }
}

// A field's text, each byte as petscii_text_char gives it.
static std::string convert(const Bytes &source, bool blank)
{
    std::string out;
    for (const std::uint8_t byte : source)
        out += petscii_text_char(byte, blank);
    return out;
}

TEST(PetsciiTextChar, EveryByteValue)
{
    const std::set<int> plus = {0xAB, 0xAD, 0xAE, 0xB0, 0xB1, 0xB2, 0xB3, 0xBD, 0xC5, 0xC9,
                                0xCA, 0xCB, 0xD2, 0xD5, 0xDB, 0xED, 0xEE, 0xF0, 0xFD};
    const std::set<int> minus = {0xC0, 0xC3, 0xC4, 0xC6};
    const std::set<int> bar = {0xC2, 0xC7, 0xC8, 0xDD};
    ASSERT_EQ(plus.size() + minus.size() + bar.size(), 27u);
    for (int b = 1; b < 256; ++b) {
        char expected = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '@';
        if (plus.count(b))
            expected = '+';
        if (minus.count(b))
            expected = '-';
        if (bar.count(b))
            expected = '|';
        if (b == 0xA0)
            continue;
        const Bytes one{static_cast<std::uint8_t>(b)};
        EXPECT_EQ(convert(one, false), std::string(1, expected)) << std::hex << b;
        EXPECT_EQ(convert(one, true), std::string(1, expected)) << std::hex << b;
    }
}

TEST(PetsciiTextChar, ShiftedSpace)
{
    EXPECT_EQ(convert(hex("41 A0 A0"), true), "A  ");
    EXPECT_EQ(convert(hex("41 A0 A0"), false), "A\xA0\xA0");
}

TEST(PetsciiTextChar, MixedField)
{
    EXPECT_EQ(convert(hex("AB C0 C2 EB"), false), "+-|@");
    // A zero byte inside the field never ends the text early.
    EXPECT_EQ(convert(hex("48 00 49"), false), "H@I");
    EXPECT_EQ(convert(hex("5C 5E 5F"), false), "\\^_");
}
