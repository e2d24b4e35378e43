// Outside text, such as a member's name, written for a screen in the
// display form, so that no name can act on a terminal.
#pragma once

#include <cstddef>
#include <string>

#include "cbm/report_output.h"

// The length of the valid UTF-8 sequence at text[at] (at within text):
// 1 for ASCII; 0 for none, an overlong form, a surrogate or a code point
// past U+10FFFF. The one check of UTF-8, for the display forms and the
// catalogue's JSON alike.
std::size_t valid_utf8_length(const std::string &text, std::size_t at);
// Whether a C1 control (U+0080 to U+009F) in UTF-8 is at text[at].
bool is_utf8_c1_control(const std::string &text, std::size_t at);

// The length of the UTF-8 sequence at text[at] of a character the form
// shows as one (past ASCII, not a C1 control), 0 when none is there.
std::size_t utf8_length(const std::string &text, std::size_t at);

// A name as one shell word that a user can type and that the form shows
// as it is, so that a shown command runs as shown: plain when it needs no
// quotes; in single quotes, each quote in it as '\'', when the form shows
// every byte of it as itself; else in the $'...' quotes of bash and zsh,
// each byte that the form would change (a control byte, a byte of no
// UTF-8 character, in the ASCII form any byte past ASCII) as \xHH, a line
// end and a tab as \n and \t. ./ before a leading dash, which would be an
// option. tests/preview/shown_command_test.py runs such words in bash and zsh.
std::string shell_word(const std::string &name, DisplayForm form = DISPLAY_UTF8);

// The shell word of the name, in the output's form, written as it is: the
// display form would show it the same, and must not touch it.
void write_shell_word(const ReportOutput &out, const std::string &name);

// How many bytes at text[at] the display forms show as one character: a
// UTF-8 character, a C1 control in UTF-8 among them, else its one byte.
std::size_t outside_char_length(const std::string &text, std::size_t at);

// A UTF-8 character whole in the UTF-8 form (as one ? in the ASCII form),
// a C1 control in UTF-8 as the one mark of the byte of its number (U+FFFD,
// or ?), every other byte as the display form shows a stored byte.
std::string outside_text(const std::string &text, DisplayForm form);

// The same in the output's form, written to it.
void write_outside_text(const ReportOutput &out, const std::string &text);
