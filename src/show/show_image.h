// What petpeek-show prints for an image of files (a disk, a tape): its
// directory, then each file's report under a line naming it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cbm/report_output.h"
#include "contents/image_contents.h"

// Writes the file's name as its report's heading: PART/NAME for a file
// in a D81 partition, to out in its form.
void write_held_name(const ReportOutput &out, const ImageContents &contents, const HeldFile &file);

// One file's report: its name line (after a blank line when asked), the
// report, then what stopped it, if anything; the status, 1 for a fault.
// With bytes_left, a whole report's budget of bytes for all its files.
int show_held_section(const ReportOutput &out, const ImageContents &contents, const HeldFile &file, bool blank_line,
                      std::int64_t *bytes_left);

// The whole report: the directory, then each file that in_whole_report
// takes, within the budget of bytes for all of them; the status.
int show_image_report(const ReportOutput &out, const ImageContents &contents);
