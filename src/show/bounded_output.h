// A bound on what a preview or a textconv prints: at the cut one line says
// what was left out and how to see all of it, and the run ends there.
#pragma once

#include <cstdint>
#include <string>

#include "cbm/report_output.h"

// An output in the form given that passes on to the stream at most limit
// bytes, counted as they come, cut after the last whole line that fits. At
// the cut the note is written and the process ends at once with status 0,
// so that no viewer runs on to make text that nobody sees: command, then
// name as a shell word, in the display form, is what shows all of it;
// name is also the report's subject until bound_subject says otherwise.
// A run has one bound.
ReportOutput bounded_output(std::FILE *to, std::int64_t limit, const std::string &command, const std::string &name,
                            DisplayForm form);

// The report written from here on is that of the member shown as
// shown_name (already in the display form), with members_after claimed
// members after it, whose reports the cut would leave out too, and
// past_limits members of the archive that the limits keep from every
// command, which the note then names as such.
void bound_subject(const std::string &shown_name, std::int64_t members_after, std::int64_t past_limits);

// Ends the bound with what it holds (a last line without its line end)
// written to its stream, and that stream flushed.
void end_bounded_output();
