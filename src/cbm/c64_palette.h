// The C64's sixteen colours: one table of their red, green and blue values
// and their names, which every picture output (terminal, PNG, page) uses.
#pragma once

#include <cstdint>

struct PaletteColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr unsigned c64_colour_count = 16;

// Philip "Pepto" Timmermann's measured PAL VIC-II palette ("Calculating
// the color palette of the VIC II", pepto.de/projects/colorvic/2001/, as
// VICE ships it in pepto-pal.vpl), by colour index 0 to 15.
extern const PaletteColour c64_palette[c64_colour_count];

// The colours' names as the C64's manual gives them ("black", "light
// blue"), by colour index.
extern const char *const c64_colour_names[c64_colour_count];
