// One report for every place petpeek-show's bytes come from: the file,
// standard input, a member of an archive, a gzipped file.
#include "show/show_report.h"

#include <cstdio>

#include "cli/dispatch.h"
#include "notes/misfit_note.h"
#include "notes/outside_text.h"
#include "show/show_disk.h"
#include "show/show_picture.h"

int show_report(const ReportOrigin &origin, const std::uint8_t *bytes, std::size_t size, DisplayForm form,
                bool preview)
{
    // What came before stays before what the report writes.
    std::fflush(stdout);
    // Named, as petpeek-show names the file in each of its errors, so
    // that the errors of a run over many files can be acted on.
    if (size == 0) {
        std::fprintf(origin.errors_on_stdout ? stdout : stderr, "%s: the file is empty\n",
                     outside_text(origin.note_name, form).c_str());
        return 1;
    }
    // A disk or a tape: its directory, then each file's report.
    if (int status; show_disk_image(origin.name, bytes, size, status)) {
        std::fflush(stdout);
        return status;
    }
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    // A picture, under whatever name: petpeek-show never disassembles one.
    const std::string reach = origin.reach ? outside_text(shell_word(origin.reach, form), form) : "";
    if (show_picture_report(origin.name, image, reach)) {
        std::fflush(stdout);
        return 0;
    }
    if (!(preview && write_misfit_note(origin.note_name, image, form, origin.on_disk)))
        show_file(RUN_AUTO, origin.name, image, static_cast<std::int32_t>(image_le16(image, 0)), VIEW_C64);
    std::fflush(stdout);
    return 0;
}
