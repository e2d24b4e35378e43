// Shared by every fuzz target: the reports themselves are of no interest
// while fuzzing, only their making, so standard output goes to /dev/null.
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}
