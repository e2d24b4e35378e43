// Shared by every fuzz target: the reports themselves are of no interest
// while fuzzing, only their making, so standard output goes nowhere. A
// stream that drops what it is given, rather than /dev/null, spares each
// flush of a report its system call.
#include <cstdio>
#include <sys/types.h>

static ssize_t drop(void *, const char *, std::size_t size)
{
    return static_cast<ssize_t>(size);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::FILE *nowhere = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, drop, nullptr, nullptr});
    if (!nowhere)
        return 1;
    stdout = nowhere;
    return 0;
}
