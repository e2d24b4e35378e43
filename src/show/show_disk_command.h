// petpeek-show's command lines on a disk or a tape: the files named, as
// LOAD matches them, or entry N; or one file's bytes with --bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "cbm/report_output.h"
#include "show/show_options.h"

// Whether the file of that name is a Lynx archive by its bytes, whatever
// its name says: one may be a PRG.
bool is_lynx_file(const char *name);

// Whether such a command line asks --bytes for a terminal, which it
// refuses with one line on standard error.
bool refuses_terminal(const DiskCommand &command);

// Runs such a command line on the image's bytes, the reports (or a file's
// bytes) to out and the messages, in its form, to standard error; the
// status to end with.
int run_disk_command(const ReportOutput &out, const DiskCommand &command, const std::vector<std::uint8_t> &bytes);
