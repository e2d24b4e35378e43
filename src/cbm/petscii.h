// PETSCII, the Commodore 64's character code, turned into printable
// 7-bit text for the reports.
#pragma once

#include <cstdint>

// The shifted space, which fills the names of Commodore directories.
inline constexpr std::uint8_t petscii_shifted_space = 0xA0;

// The byte itself when it is printable in the "C" locale, "@" otherwise.
char printable_char(std::uint8_t byte);

// The text of one byte of a name: the line-drawing stand-in, the byte if
// printable, "@" otherwise; 0xA0 stays itself unless shown as a blank.
char petscii_text_char(std::uint8_t byte, bool shifted_space_as_blank);
