// Shared by every fuzz target that makes reports: an output that goes
// nowhere, which spares each write of a report its system call.
#include "quiet_output.h"

static void drop(void *, const char *, std::size_t) {}

ReportOutput quiet_output(DisplayForm form, CharacterSet set)
{
    return ReportOutput{drop, nullptr, nullptr, form, set, false, false};
}
