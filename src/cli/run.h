// One whole run of petpeek on its command line, shared by the programs
// that differ only in how they write the stored fields of a report.
#pragma once

// Parses the arguments, loads the file and shows it; returns the status.
int run_petpeek(int argc, char **argv);

// A preview's run on one file: its report as in automatic mode, but one
// line of note instead of the code of a name that claims a disk, a tape
// or a tune its bytes are not. Returns the status.
int run_petpeek_preview(const char *file_name);
