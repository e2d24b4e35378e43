// The report of one C64 file's bytes in memory, as petpeek-show writes it
// for a file, its standard input, an archive's member or a gzipped file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cbm/report_output.h"

// Where the bytes come from, which the report's messages follow.
struct ReportOrigin {
    const char *name;      // the name that detection reads
    const char *note_name; // the name that a preview's misfit note gives
    bool on_disk;          // a file of note_name holds the bytes; not so for
                           // a member or what a gzipped file unpacks to
    bool errors_on_stdout; // a member's error is a line of its archive's
                           // output; a file's goes to standard error
    const char *reach;     // what shows these bytes alone after
                           // "petpeek-show", for a picture's line; or nullptr
};

// petpeek's report of the bytes, or for a preview of a name that claims a
// disk, a tape or a tune whose bytes are none, the one line of
// misfit_note.h; petpeek's status for them. The report and a member's
// errors go to out, a file's errors to standard error, in out's form.
int show_report(const ReportOutput &out, const ReportOrigin &origin, const std::uint8_t *bytes, std::size_t size,
                bool preview);
