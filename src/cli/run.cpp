// One whole run: the command line, the address conversion, loading and
// the one viewer; every failure ends the process through fatal_error.
#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "cbm/display_form.h"
#include "cli/command_line.h"
#include "cli/dispatch.h"
#include "cli/loading.h"
#include "notes/outside_text.h"

// A listing that the stored links cut short, on a terminal: one line after
// the report that names the command that lists the program as a C64 does.
// A pipe gets no such line: what it reads stays exactly as it was.
static void point_to_c64_view(const char *file_name)
{
    const DisplayForm form = stored_text_form();
    if (form == DISPLAY_BYTES)
        return;
    const std::string name = outside_text(shell_word(file_name), form);
    std::fprintf(stderr, "petpeek: the stored line links end this listing early; petpeek-show %s lists it as a C64 does\n",
                 name.c_str());
}

int run_petpeek(int argc, char **argv, ListingView view)
{
    const CommandLine command_line = parse_command_line(argc, argv);
    if (command_line.show_usage) {
        print_usage();
        return command_line.usage_status;
    }
    // The address is converted before the file is opened, so a bad one is
    // reported even for a file that does not exist.
    std::int32_t load_address = 0;
    if (command_line.mode == RUN_FROM_ADDRESS && !convert_address(command_line.address_text, &load_address)) {
        errno = EINVAL;
        fatal_error("strtol");
    }
    const FileImage image = load_file(command_line.file_name);
    if (command_line.mode != RUN_FROM_ADDRESS)
        load_address = static_cast<std::int32_t>(image_le16(image, 0));
    const ShownReport shown = show_file(command_line.mode, command_line.file_name, image, load_address, view);
    if (shown.links_end_early)
        point_to_c64_view(command_line.file_name);
    release_image();
    return 0;
}
