// One report for every place petpeek-show's bytes come from: the file,
// standard input, a member of an archive, a gzipped file.
#include "show/show_report.h"

#include <climits>
#include <cstdio>

#include "cli/dispatch.h"
#include "notes/misfit_note.h"
#include "notes/outside_text.h"
#include "contents/image_contents.h"
#include "show/show_held_file.h"
#include "show/show_image.h"
#include "show/show_picture.h"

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
    // What the file is, decided once: a disk or a tape gets its directory,
    // then each file's report; any other its kind's report.
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    const FileNature nature = recognise_file(origin.name, image);
    if (ImageContents contents; size <= static_cast<std::size_t>(INT32_MAX) && open_contents(image, nature, contents)) {
        if (origin.on_disk && origin.reach)
            contents.reach_image = outside_text(shell_word(origin.reach, out.form), out.form);
        const int status = show_image_report(out, contents);
        flush_output(out);
        return status;
    }
    // A picture, under whatever name: petpeek-show never disassembles one.
    const std::string reach = origin.reach ? outside_text(shell_word(origin.reach, out.form), out.form) : "";
    if (nature.kind == KIND_MACHINE_CODE && show_picture_report(out, origin.name, image, reach)) {
        flush_output(out);
        return 0;
    }
    if (!(preview && write_misfit_note(out, origin.note_name, image, nature.kind, origin.on_disk)))
        show_program(out, nature.kind, image);
    flush_output(out);
    return 0;
}
