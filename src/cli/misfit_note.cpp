// A name that claims a kind its bytes are not: a 42-track .d64 or a .sid
// that is no tune would pour out a disassembly into a preview pane.
#include "cli/misfit_note.h"

#include <cstdio>
#include <cstring>

#include "cbm/display_form.h"
#include "cli/detect_file_kind.h"

static void write_name(const char *text)
{
    write_stored_text(text, std::strlen(text));
}

// Bytes that need no quoting in a POSIX shell word.
static bool is_plain_shell_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("_./+,:=@%-", c) != nullptr;
}

// The name as a shell word that a user can type: single-quoted unless it
// is plain, a single quote inside it as '\''.
static void write_shell_word(const char *name)
{
    bool plain = *name != '\0';
    for (const char *c = name; *c; ++c)
        plain = plain && is_plain_shell_byte(*c);
    if (plain) {
        write_name(name);
        return;
    }
    std::putchar('\'');
    for (const char *c = name; *c; ++c) {
        if (*c == '\'')
            std::fputs("'\\''", stdout);
        else
            write_stored_text(c, 1);
    }
    std::putchar('\'');
}

// Why the bytes are not the kind that the tail d64, t64 or sid claims.
static void write_reason(const char *tail, const FileImage &image)
{
    if (std::strcmp(tail, "d64") == 0) {
        std::printf("not a disk image: %ld bytes, where a D64 image has 174848, 175531, 196608 or 197376",
                    static_cast<long>(image.size));
    } else if (std::strcmp(tail, "t64") == 0) {
        std::fputs("not a tape image: ", stdout);
        if (image.size < 7)
            std::printf("only %ld bytes", static_cast<long>(image.size));
        else
            std::fputs("it does not start with \"C64\"", stdout);
    } else {
        std::fputs("not a tune: ", stdout);
        if (image.size < 7)
            std::printf("only %ld bytes", static_cast<long>(image.size));
        else
            std::fputs("it starts with neither \"PSID\" nor \"RSID\"", stdout);
    }
}

bool write_misfit_note(const char *file_name, const FileImage &image)
{
    char tail[4];
    file_name_tail(file_name, tail);
    const bool claims = std::strcmp(tail, "d64") == 0 || std::strcmp(tail, "t64") == 0 || std::strcmp(tail, "sid") == 0;
    // Where detection finds another kind (a BASIC program named .d64, a
    // PC64 container named .sid), that report is shown as usual.
    if (!claims || detect_file_kind(file_name, image) != KIND_MACHINE_CODE)
        return false;
    write_name(file_name);
    std::fputs(": ", stdout);
    write_reason(tail, image);
    std::fputs("; petpeek -f ", stdout);
    write_shell_word(file_name);
    std::fputs(" shows it as code\n", stdout);
    return true;
}
