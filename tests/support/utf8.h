// Reads back the UTF-8 that the display form writes, so that tests can
// count its characters and columns.
#pragma once

#include <string>

// The code points of text; a malformed sequence fails the running test.
std::u32string decode_utf8(const std::string &text);

// The columns that text takes on a terminal, as the C library of a UTF-8
// locale measures them (the caller sets LC_CTYPE); -1 if any character
// has no width there, and on Windows, which has no wcwidth.
int terminal_columns(const std::string &text);
