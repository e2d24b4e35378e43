// Outside text, such as a member's name, written for a screen in the
// display form, so that no name can act on a terminal.
#pragma once

#include <cstddef>
#include <string>

#include "cbm/display_form.h"

// The length of the UTF-8 sequence at text[at] of a character the form
// shows as one (not a C1 control), 0 when none is there.
std::size_t utf8_length(const std::string &text, std::size_t at);

// A name as one shell word that a user can type: plain when it needs no
// quotes, else in single quotes, each quote in it as '\''; ./ before a
// leading dash, which would be an option.
std::string shell_word(const std::string &name);

// A UTF-8 character whole in the UTF-8 form (as one ? in the ASCII form),
// every other byte as the display form shows a stored byte.
std::string outside_text(const std::string &text, DisplayForm form);

// The same, written to standard output.
void write_outside_text(const std::string &text, DisplayForm form);
