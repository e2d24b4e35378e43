// PETSCII to text. Bytes 0x20..0x7E are shown as the ASCII characters of
// the same codes, even where PETSCII draws another symbol there.
#include "cbm/petscii.h"

#include <cctype>

char printable_char(std::uint8_t byte)
{
    return std::isprint(byte) ? static_cast<char>(byte) : '@';
}

// The PETSCII line graphics (lines, corners, tees, crossings) that have a
// plain-text stand-in; every other code above 0x7E becomes "@".
static char line_drawing_char(std::uint8_t byte)
{
    switch (byte) {
    case 0xAB: case 0xAD: case 0xAE: case 0xB0: case 0xB1: case 0xB2: case 0xB3:
    case 0xBD: case 0xC5: case 0xC9: case 0xCA: case 0xCB: case 0xD2: case 0xD5:
    case 0xDB: case 0xED: case 0xEE: case 0xF0: case 0xFD:
        return '+';
    case 0xC0: case 0xC3: case 0xC4: case 0xC6:
        return '-';
    case 0xC2: case 0xC7: case 0xC8: case 0xDD:
        return '|';
    default:
        return 0;
    }
}

char petscii_text_char(std::uint8_t byte, bool shifted_space_as_blank)
{
    if (byte == petscii_shifted_space)
        return shifted_space_as_blank ? ' ' : static_cast<char>(petscii_shifted_space);
    const char drawn = line_drawing_char(byte);
    return drawn ? drawn : printable_char(byte);
}
