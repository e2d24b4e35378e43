// The command line of petpeek: its shapes, the -a address conversion and
// the usage text.
#pragma once

#include <cstdint>

enum RunMode { /* ORDER RUNMODE */
    RUN_AUTO,
    RUN_FROM_ADDRESS,
    RUN_FORCE
};

struct CommandLine {
    bool show_usage;         // print the usage text and end with usage_status
    int usage_status;
    RunMode mode;
    const char *address_text; // RUN_FROM_ADDRESS only
    const char *file_name;
};

// argc and argv exactly as main receives them.
CommandLine parse_command_line(int argc, const char *const *argv);

// Converts like strtol with base 0, clamped to the signed 32-bit range.
// False when not a single digit was taken.
bool convert_address(const char *text, std::int32_t *address);

void print_usage();
