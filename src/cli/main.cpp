// petpeek: shows one Commodore 64 file as a disassembly, a BASIC listing,
// a disk or tape directory, a tune header or a stored file name.
#include <cstdio>

#include "cbm/report_output.h"
#include "cli/run.h"
#include "cli/terminal.h"

int main(int argc, char **argv)
{
    // Fields stored as raw bytes reach a terminal only in their display
    // form; pipes and files get them exactly as stored. Each instruction,
    // line and entry reaches the output as soon as it is made.
    const ReportOutput out = file_output(stdout, output_display_form(), true);
    return run_petpeek(argc, argv, VIEW_STORED, out);
}
