// One whole run: the command line, the address conversion, loading and
// the one viewer; every failure ends the process through fatal_error.
#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/dispatch.h"
#include "cli/loading.h"
#include "cli/shown_kinds.h"
#include "notes/outside_text.h"

// One line on a terminal, after the report, that names the petpeek-show
// command which shows the file better: what petpeek did, then what
// petpeek-show does, with the name quoted as a shell reads it. A pipe gets
// no such line: what it reads stays exactly as it was.
static void point_to_show(const ReportOutput &out, const char *file_name, const std::string &done,
                          const std::string &shows)
{
    const DisplayForm form = out.form;
    if (form == DISPLAY_BYTES)
        return;
    const std::string name = outside_text(shell_word(file_name, form), form);
    std::fprintf(stderr, "petpeek: %s; petpeek-show %s %s\n", done.c_str(), name.c_str(), shows.c_str());
}

int run_petpeek(int argc, char **argv, ListingView view, const ReportOutput &out, const ReportOutput *again)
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
    const ShownReport shown = show_file(out, command_line.mode, command_line.file_name, image, load_address, view);
    if (again)
        show_file(*again, command_line.mode, command_line.file_name, image, load_address, view);
    // A BASIC listing that the stored links cut short, and a file that
    // petpeek-show shows as what it is where petpeek disassembled it.
    if (shown.links_end_early)
        point_to_show(out, command_line.file_name, "the stored line links end this listing early", "lists it as a C64 does");
    if (shown.taken_for_code && view == VIEW_STORED) {
        const ShownKind kind = shown_kind(command_line.file_name, image);
        if (!kind.what.empty())
            point_to_show(out, command_line.file_name, "this " + kind.what + " is disassembled", kind.shows);
    }
    release_image();
    return 0;
}
