// One report for every place petpeek-show's bytes come from: the file,
// standard input, a member of an archive, a gzipped file.
#include "show/show_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/dispatch.h"
#include "notes/misfit_note.h"

int show_report(const ReportOrigin &origin, const std::uint8_t *bytes, std::size_t size, DisplayForm form,
                bool preview)
{
    // What came before stays before what the report writes.
    std::fflush(stdout);
    // As petpeek says of an empty file.
    if (size == 0) {
        if (origin.errors_on_stdout) {
            std::printf("fread(): %s\n", std::strerror(ENODATA));
        } else {
            errno = ENODATA;
            std::perror("fread()");
        }
        return 1;
    }
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (!(preview && write_misfit_note(origin.note_name, image, form, origin.on_disk)))
        show_file(RUN_AUTO, origin.name, image, static_cast<std::int32_t>(image_le16(image, 0)));
    std::fflush(stdout);
    return 0;
}
