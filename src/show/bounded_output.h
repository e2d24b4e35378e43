// A bound on what a preview or a textconv prints: at the cut one line says
// what was left out and how to see all of it, and the run ends there.
#pragma once

#include <cstdint>
#include <string>

#include "cbm/display_form.h"

// From here on standard output passes on at most limit bytes, cut after
// the last whole line that fits. At the cut the note is written and the
// process ends at once with status 0, so that no viewer runs on to make
// text that nobody sees: command, then name as a shell word, in the
// display form, is what shows all of it; name is also the report's
// subject until bound_subject says otherwise.
void bound_standard_output(std::int64_t limit, const std::string &command, const std::string &name,
                           DisplayForm form);

// The report written from here on is that of the member shown as
// shown_name (already in the display form), with members_after claimed
// members after it, whose reports the cut would leave out too, and
// past_limits members of the archive that the limits keep from every
// command, which the note then names as such.
void bound_subject(const std::string &shown_name, std::int64_t members_after, std::int64_t past_limits);

// Ends the bound with what it holds written; a cut there ends the run.
void end_bounded_output();
