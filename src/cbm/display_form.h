// The display form of the bytes that a report passes on as stored: text
// that no terminal can take as a control, one column for every byte.
#pragma once

#include <cstddef>
#include <cstdint>

// How the stored fields of a report are written.
enum DisplayForm {
    DISPLAY_BYTES,   // exactly as stored: pipes, files, scripts
    DISPLAY_UTF8,    // a terminal in a UTF-8 locale
    DISPLAY_ASCII,   // a terminal in any other locale
    DISPLAY_CONSOLE, // a Windows console, written as UTF-16
};

// The most bytes that display_char writes for one stored byte.
inline constexpr std::size_t display_char_room = 3;

// The one character that stands for a stored byte in the UTF-8 form:
// Latin-1 where it has a visible glyph, a control picture for C0 and DEL,
// and U+FFFD for the C1 controls.
char32_t display_code_point(std::uint8_t byte);

// Writes the form of one stored byte to out: UTF-8 for DISPLAY_UTF8 and
// DISPLAY_CONSOLE, one ASCII character for DISPLAY_ASCII, the byte itself
// for DISPLAY_BYTES. Returns how many bytes it wrote.
std::size_t display_char(std::uint8_t byte, DisplayForm form, char (&out)[display_char_room]);

// Chosen once per run, before any viewer writes; DISPLAY_BYTES unless the
// front end knows that a person reads the output.
void set_stored_text_form(DisplayForm form);

// Writes a stored field to standard output in the chosen form.
void write_stored_text(const char *text, std::size_t length);
