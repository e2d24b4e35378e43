// Reads petpeek's command line. Options count only as the first argument
// and only by exact match, so "-F" or "--help" name files.
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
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

static int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99; // beyond every base: not a digit
}

// The rules of strtol with base 0, written out so that every platform
// agrees: some C libraries take "0x" as no number at all, and long is 32
// bits on Windows but 64 on Linux. The value saturates at the signed
// 32-bit limits instead of overflowing.
bool convert_address(const char *text, std::int32_t *address)
{
    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    const char *digits = p;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (; digit_value(*p) < base; ++p)
        value = std::min(value * base + digit_value(*p), limit);
    if (p == digits)
        return false;
    *address = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// The version is the project's, from CMake; the compiler fills in the
// date and time at build time, and with SOURCE_DATE_EPOCH set they come
// from it, which keeps builds reproducible.
static const char usage_text[] =
    "petpeek " PETPEEK_VERSION " (Compiled: " __DATE__ "/" __TIME__ ")\n"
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
