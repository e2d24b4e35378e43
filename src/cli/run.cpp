// One whole run: the command line, the address conversion, loading and
// the one viewer; every failure ends the process through fatal_error.
#include "cli/run.h"

#include <cerrno>

#include "cli/command_line.h"
#include "cli/dispatch.h"
#include "cli/loading.h"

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
    show_file(command_line.mode, command_line.file_name, image, load_address, view);
    release_image();
    return 0;
}
