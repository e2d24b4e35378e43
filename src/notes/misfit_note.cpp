// A name that claims a kind its bytes are not: a 42-track .d64 or a .sid
// that is no tune would pour out a disassembly into a preview pane.
#include "notes/misfit_note.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "notes/outside_text.h"
#include "cli/detect_file_kind.h"

// Why the bytes are not the kind that the tail d64, t64 or sid claims.
static void write_reason(const char *tail, const FileImage &image)
{
    if (std::strcmp(tail, "d64") == 0) {
        std::printf("not a disk image: %ld bytes, where a D64 image has %ld, %ld, %ld or %ld",
                    static_cast<long>(image.size), static_cast<long>(d64_sizes[0]), static_cast<long>(d64_sizes[1]),
                    static_cast<long>(d64_sizes[2]), static_cast<long>(d64_sizes[3]));
    } else if (std::strcmp(tail, "t64") == 0) {
        std::fputs("not a tape image: ", stdout);
        if (image.size < minimum_detected_size)
            std::printf("only %ld bytes", static_cast<long>(image.size));
        else
            std::fputs("it does not start with \"C64\"", stdout);
    } else {
        std::fputs("not a tune: ", stdout);
        if (image.size < minimum_detected_size)
            std::printf("only %ld bytes", static_cast<long>(image.size));
        else
            std::fputs("it starts with neither \"PSID\" nor \"RSID\"", stdout);
    }
}

bool write_misfit_note(const char *file_name, const FileImage &image, DisplayForm form)
{
    char tail[4];
    file_name_tail(file_name, tail);
    const bool claims = std::strcmp(tail, "d64") == 0 || std::strcmp(tail, "t64") == 0 || std::strcmp(tail, "sid") == 0;
    // Where detection finds another kind (a BASIC program named .d64, a
    // PC64 container named .sid), that report is shown as usual.
    if (!claims || detect_file_kind(file_name, image) != KIND_MACHINE_CODE)
        return false;
    write_outside_text(file_name, form);
    std::fputs(": ", stdout);
    write_reason(tail, image);
    std::fputs("; petpeek -f ", stdout);
    write_shell_word(file_name, form);
    std::fputs(" shows it as code\n", stdout);
    return true;
}
