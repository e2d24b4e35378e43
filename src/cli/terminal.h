// Which form the stored fields of a report take: the bytes for pipes and
// files, the display form for a terminal, in the user's character set.
#pragma once

#include "cbm/display_form.h"

// The form of the user's locale, as LC_ALL, LC_CTYPE and LANG name it:
// DISPLAY_UTF8 for a UTF-8 codeset, DISPLAY_ASCII for any other.
DisplayForm locale_display_form();

// The form for petpeek's standard output, checked once per run: the
// locale's form on a terminal, DISPLAY_CONSOLE on a Windows console, the
// bytes everywhere else.
DisplayForm output_display_form();
