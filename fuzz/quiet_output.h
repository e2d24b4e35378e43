// Shared by every fuzz target that makes reports: the reports themselves
// are of no interest while fuzzing, only their making.
#pragma once

#include "cbm/report_output.h"

// An output that drops what it is given, written as petpeek-show writes
// (no flush a step), in the form and set given.
ReportOutput quiet_output(DisplayForm form = DISPLAY_BYTES, CharacterSet set = CHARSET_UPPER_GRAPHICS);
