// The display form of the bytes that a report passes on as stored, and of
// PETSCII: text that no terminal can take as a control, one column a byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cbm/petscii_glyphs.h"

// How the stored fields and PETSCII text of a report are written.
enum DisplayForm {
    DISPLAY_BYTES,   // exactly as stored: pipes, files, scripts
    DISPLAY_UTF8,    // a terminal in a UTF-8 locale
    DISPLAY_ASCII,   // a terminal in any other locale
    DISPLAY_CONSOLE, // a Windows console, written as UTF-16
};

// The most bytes that display_char and display_petscii_char write for one
// stored byte: a code point of the legacy block, U+1FBxx, takes four.
inline constexpr std::size_t display_char_room = 4;

// The most bytes that listing_char writes for one byte: "{RVS OFF}".
inline constexpr std::size_t listing_char_room = 9;

// The one character that stands for a stored byte in the UTF-8 form:
// Latin-1 where it has a visible glyph, a control picture for C0 and DEL,
// and U+FFFD for the C1 controls.
char32_t display_code_point(std::uint8_t byte);

// Writes the form of one stored byte to out: UTF-8 for DISPLAY_UTF8 and
// DISPLAY_CONSOLE, one ASCII character for DISPLAY_ASCII, the byte itself
// for DISPLAY_BYTES. Returns how many bytes it wrote.
std::size_t display_char(std::uint8_t byte, DisplayForm form, char (&out)[display_char_room]);

// The form in Unicode of a PETSCII byte of a name, as the C64 draws it in
// the given set; the control codes as display_code_point shows them.
char32_t petscii_display_code_point(std::uint8_t byte, CharacterSet set);

// Writes the form of one PETSCII byte of a name to out: for DISPLAY_BYTES
// and DISPLAY_ASCII the form of the byte that petscii_text_char gives it,
// so that a pipe gets exactly that text; for DISPLAY_UTF8 and
// DISPLAY_CONSOLE the C64's glyph in the chosen set, in UTF-8. Returns
// how many bytes it wrote.
std::size_t display_petscii_char(std::uint8_t byte, DisplayForm form, CharacterSet set,
                                 char (&out)[display_char_room]);

// The UTF-8 text by which a listing on a screen shows a PETSCII byte of
// program text: a control code by its name in braces, "{CLR}", or as
// "{$0D}" when it has none; any other byte as its glyph in the chosen set.
// Returns how many bytes it wrote.
std::size_t listing_char(std::uint8_t byte, CharacterSet set, char (&out)[listing_char_room]);

// True for the forms in which a screen shows PETSCII as the C64 draws it.
bool draws_petscii(DisplayForm form);

// The UTF-16 code units of UTF-8 text that the display form made, as a
// Windows console takes it: the legacy block, above U+FFFF, in surrogate
// pairs. out needs room for length units; returns how many it wrote.
std::size_t utf16_of_display_text(const char *text, std::size_t length, char16_t *out);
