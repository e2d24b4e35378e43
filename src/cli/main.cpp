// petpeek: shows one Commodore 64 file as a disassembly, a BASIC listing,
// a disk or tape directory, a tune header or a stored file name.
#include "cbm/display_form.h"
#include "cli/run.h"
#include "cli/terminal.h"

int main(int argc, char **argv)
{
    // Fields stored as raw bytes reach a terminal only in their display
    // form; pipes and files get them exactly as stored.
    set_stored_text_form(output_display_form());
    return run_petpeek(argc, argv, VIEW_STORED);
}
