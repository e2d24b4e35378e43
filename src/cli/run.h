// One whole run of petpeek on its command line, shared by the programs
// that differ only in how they write the stored fields of a report.
#pragma once

#include "viewers/listing_view.h"

// Parses the arguments, loads the file and shows it in the given view;
// returns the status.
int run_petpeek(int argc, char **argv, ListingView view);
