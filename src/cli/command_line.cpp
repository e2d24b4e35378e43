// Reads petpeek's command line. Options count only as the first argument
// and only by exact match, so "-F" or "--help" name files.
#include "cli/command_line.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static CommandLine usage_with(int status)
{
    return CommandLine{true, status, RUN_AUTO, nullptr, nullptr};
}

CommandLine parse_command_line(int argc, const char *const *argv)
{
    const int count = argc - 1;
    const char *first = count >= 1 ? argv[1] : "";
    if (count == 1) {
        if (std::strcmp(first, "-h") == 0)
            return usage_with(0);
        return CommandLine{false, 0, RUN_AUTO, nullptr, argv[1]};
    }
    if (count == 2 && std::strcmp(first, "-f") == 0)
        return CommandLine{false, 0, RUN_FORCE, nullptr, argv[2]};
    if (count == 3 && std::strcmp(first, "-a") == 0)
        return CommandLine{false, 0, RUN_FROM_ADDRESS, argv[2], argv[3]};
    return usage_with(1);
}

bool convert_address(const char *text, std::int32_t *address)
{
    char *end = nullptr;
    long value = std::strtol(text, &end, 0);
    if (end == text)
        return false;
    // long is 64 bits on Linux but 32 on Windows: clamp so both agree.
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    *address = static_cast<std::int32_t>(value);
    return true;
}

// The compiler fills these in at build time; with SOURCE_DATE_EPOCH set
// they come from it, which keeps builds reproducible.
static const char usage_text[] =
    "petpeek 1.0 (Compiled: " __DATE__ "/" __TIME__ ")\n"
    "Written by the petpeek developers; report problems on the project's issue tracker\n"
    "\n"
    "Usage: petpeek [options] file\n"
    "Options are:\n"
    "     -a address    disassemble from address (dec/hex 0xnnnn)\n"
    "     -f            force disassembly\n"
    "     -h            this help text\n";

void print_usage()
{
    std::fputs(usage_text, stderr);
}
