// Hands the loaded image to exactly one viewer.
#pragma once

#include <cstdint>

#include "cbm/report_output.h"
#include "cli/command_line.h"
#include "cli/detect_file_kind.h"
#include "file_image.h"
#include "viewers/listing_view.h"

// What a run may want to tell the user beside the report.
struct ShownReport {
    // A BASIC listing in the stored view stopped at a link where the C64
    // lists on.
    bool links_end_early;
    // The automatic mode found no kind of petpeek's and disassembled.
    bool taken_for_code;
};

// In RUN_AUTO the file name decides, with the image, which viewer runs;
// the view is passed on to the viewers that have two. The report goes to out.
ShownReport show_file(const ReportOutput &out, RunMode mode, const char *file_name, const FileImage &image,
                      std::int32_t load_address, ListingView view);

// The automatic mode's report of a file whose kind detection has given
// already, as show_file gives it: petpeek-show decides each file's kind
// once, and shows it by that kind.
ShownReport show_file_of_kind(const ReportOutput &out, FileKind kind, const FileImage &image,
                              std::int32_t load_address, ListingView view);
