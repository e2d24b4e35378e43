// Where a report is written and in what form: the output that every viewer,
// lister and note writes to, passed to it rather than read from the process.
#pragma once

#include <cstddef>
#include <cstdio>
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

// printf's formatting, written as it is.
#if defined(__GNUC__)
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

// The end of one step of a report: flushed when the output asks for it.
void flush_step(const ReportOutput &out);

// Hands on what the output holds back, so that what comes next elsewhere
// (a message on standard error) stays after it.
void flush_output(const ReportOutput &out);
