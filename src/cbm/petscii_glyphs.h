// The characters that the C64 draws for PETSCII bytes, as Unicode, and
// the names that listings give its control codes.
#pragma once

#include <cstdint>

// The C64's two character sets.
enum CharacterSet {
    CHARSET_UPPER_GRAPHICS, // upper case and graphics, the one it starts in
    CHARSET_LOWER_UPPER,    // lower and upper case
};

// The code point of each byte's glyph, one per byte; 0 for the control
// codes 00..1F and 80..9F, which the C64 acts on instead of drawing.
extern const char32_t upper_graphics_glyphs[256];
extern const char32_t lower_upper_glyphs[256];

// 00..1F and 80..9F.
bool is_petscii_control(std::uint8_t byte);

// "CLR", "RED", "RVS ON", "F1" ...: the listing name of a control code,
// null for a control code that has none and for every other byte.
const char *petscii_control_name(std::uint8_t byte);
