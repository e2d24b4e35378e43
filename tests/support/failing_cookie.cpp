// glibc's fopencookie as it behaves when memory runs out: it makes no
// stream. Preloaded into petpeek-show by the test of a preview's bound.
#include <cerrno>
#include <cstdio>

extern "C" FILE *fopencookie(void *, const char *, cookie_io_functions_t) noexcept
{
    errno = ENOMEM;
    return nullptr;
}
