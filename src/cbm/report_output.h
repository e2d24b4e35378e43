// Where a report is written and in what form: the output that every viewer,
// lister and note writes to, passed to it rather than read from the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cbm/display_form.h"

// A report's output: where its bytes go, the display form of its stored
// fields and PETSCII, the character set PETSCII is drawn in, whether
// each step reaches the end at once, and whether pictures are drawn. A plain value, copied freely; what it
// writes to (a FILE, a string, a bound) outlives it. Each run makes its
// own, so that two reports, on two threads or in two forms, never meet.
struct ReportOutput {
    // Takes the next bytes of the report, in order.
    void (*write)(void *target, const char *bytes, std::size_t size);
    // Hands on what the target holds back; null where it holds nothing.
    void (*flush)(void *target);
    void *target;
    DisplayForm form;
    CharacterSet set;
    // petpeek's way: each instruction, program line and directory entry
    // reaches the output at once. petpeek-show's reports of thousands of
    // files at a time, the catalogue and the page leave it to the buffer.
    bool flush_each_step;
    // A picture is drawn in colour (petpeek-show's on a terminal), not
    // named in a line: what show/show_picture writes.
    bool draws_pictures;
};

// An output to a stdio stream, such as standard output.
ReportOutput file_output(std::FILE *file, DisplayForm form, bool flush_each_step,
                         CharacterSet set = CHARSET_UPPER_GRAPHICS);

// An output that appends to text, held in memory. A string that cannot
// grow throws std::bad_alloc or std::length_error out of the writer.
ReportOutput text_output(std::string &text, DisplayForm form, CharacterSet set = CHARSET_UPPER_GRAPHICS);

// Text as it is: the report's own words, numbers and line ends.
void write_text(const ReportOutput &out, const char *text, std::size_t length);
void write_text(const ReportOutput &out, const char *text);
void write_text(const ReportOutput &out, const std::string &text);

// printf's formatting, written as it is. MinGW's C++ library takes the
// C99 forms (%zu, %lld), which its own macro names for the check.
#if defined(__MINGW_PRINTF_FORMAT)
__attribute__((format(__MINGW_PRINTF_FORMAT, 2, 3)))
#elif defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void write_format(const ReportOutput &out, const char *format, ...);

// A stored field in the output's form.
void write_stored_text(const ReportOutput &out, const char *text, std::size_t length);

// A PETSCII field (a disk, tape entry or container name) in the output's
// form and set; with shifted_space_as_blank, 0xA0 shows as a blank in
// every form, as in a disk's header.
void write_petscii_text(const ReportOutput &out, const std::uint8_t *field, std::size_t length,
                        bool shifted_space_as_blank);

// Text that the output's form made (display_petscii_char or listing_char
// output, or plain ASCII): on a Windows console as UTF-16, elsewhere as it is.
void write_screen_text(const ReportOutput &out, const char *text, std::size_t length);

// One line of a report (or a part of one) built in a small buffer and
// written once, in place of a call for each field: a directory of 65,535
// entries is written a line at a time, not a word at a time. A line longer
// than the buffer goes out in pieces, in order. Written as screen text,
// since it may hold PETSCII in the output's form.
struct ReportLine {
    explicit ReportLine(const ReportOutput &output) : out(output) {}
    ReportLine(const ReportLine &) = delete;
    ReportLine &operator=(const ReportLine &) = delete;
    const ReportOutput &out;
    std::size_t used = 0;
    char text[256];
};
// Text longer than the room left, written in pieces as the line fills.
void add_spilling_text(ReportLine &line, const char *text, std::size_t length);
// Inline, so that a word's length is known where it is written.
inline void add_text(ReportLine &line, const char *text, std::size_t length)
{
    if (length > 0 && length <= sizeof line.text - line.used) {
        std::memcpy(line.text + line.used, text, length);
        line.used += length;
    } else if (length > 0) {
        add_spilling_text(line, text, length);
    }
}
inline void add_text(ReportLine &line, const char *text)
{
    add_text(line, text, std::strlen(text));
}
// Text padded with blanks to width, as printf's "%-*s".
void add_padded(ReportLine &line, const char *text, std::size_t width);
// A number in lower-case hexadecimal of at least digits digits ("%0*x").
void add_hex(ReportLine &line, std::uint64_t value, int digits);
// A number in decimal ("%llu").
void add_decimal(ReportLine &line, std::uint64_t value);
// A PETSCII field, as write_petscii_text writes it.
void add_petscii_text(ReportLine &line, const std::uint8_t *field, std::size_t length, bool shifted_space_as_blank);
// Writes what the line holds and empties it.
void write_line(ReportLine &line);

// The end of one step of a report: flushed when the output asks for it.
void flush_step(const ReportOutput &out);

// Hands on what the output holds back, so that what comes next elsewhere
// (a message on standard error) stays after it.
void flush_output(const ReportOutput &out);
