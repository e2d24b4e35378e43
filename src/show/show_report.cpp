// One report for every place petpeek-show's bytes come from: the file,
// standard input, a member of an archive, a gzipped file.
#include "show/show_report.h"

#include <cstdio>

#include "cli/dispatch.h"
#include "notes/misfit_note.h"
#include "notes/outside_text.h"
#include "show/show_disk.h"

int show_report(const ReportOutput &out, const ReportOrigin &origin, const std::uint8_t *bytes, std::size_t size,
                bool preview)
{
    // What came before stays before what the report writes.
    flush_output(out);
    // Named, as petpeek-show names the file in each of its errors, so
    // that the errors of a run over many files can be acted on.
    if (size == 0) {
        const std::string line = outside_text(origin.note_name, out.form) + ": the file is empty\n";
        if (origin.errors_on_stdout)
            write_text(out, line);
        else
            std::fputs(line.c_str(), stderr);
        return 1;
    }
    // A disk or a tape: its directory, then each file's report.
    if (int status; show_disk_image(out, origin.name, bytes, size, status)) {
        flush_output(out);
        return status;
    }
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (!(preview && write_misfit_note(out, origin.note_name, image, origin.on_disk)))
        show_c64_file(out, origin.name, image);
    flush_output(out);
    return 0;
}
