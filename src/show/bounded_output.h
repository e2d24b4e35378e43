// A bound on what a preview or a textconv prints: past it the text is
// counted, not written, and one line at the end says what was left out.
#pragma once

#include <cstdint>
#include <string>

#include "cbm/display_form.h"

// From here on standard output passes on at most limit bytes, cut after
// the last whole line that fits.
void bound_standard_output(std::int64_t limit);

// Ends the bound. When text was left out, writes one line saying how much
// and the command that shows all of it: command, then the name as a
// shell word that runs as shown (write_shell_word).
void end_bounded_output(const std::string &command, const std::string &name, DisplayForm form);
