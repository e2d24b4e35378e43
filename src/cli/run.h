// One whole run of petpeek on its command line, shared by the programs
// that differ only in how they write the stored fields of a report.
#pragma once

#include "cbm/report_output.h"
#include "viewers/listing_view.h"

// Parses the arguments, loads the file and shows it in the given view to
// out, and when again is given, once more to that output (the page's
// display form beside the exact bytes); returns the status. Usage and
// errors go to standard error.
int run_petpeek(int argc, char **argv, ListingView view, const ReportOutput &out,
                const ReportOutput *again = nullptr);
