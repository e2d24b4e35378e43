// petpeek-show: petpeek's report with its stored fields always in the
// display form of the user's locale, for previews whose output a person reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rules/archive_rules.h"
#include "notes/misfit_note.h"
#include "notes/outside_text.h"
#include "show/bounded_output.h"
#include "cbm/display_form.h"
#include "cli/dispatch.h"
#include "cli/run.h"
#include "cli/terminal.h"
#include "show/show_disk.h"
#ifdef PETPEEK_ARCHIVES
#include "show/show_archive.h"
#endif

// Outside text for the same screens, such as the names inside an archive:
// each line end stays one, every other byte takes its display form.
static int show_text(DisplayForm form)
{
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            char shown[display_char_room];
            const std::uint8_t byte = static_cast<std::uint8_t>(buffer[i]);
            if (byte == '\n')
                std::putchar('\n');
            else
                std::fwrite(shown, 1, display_char(byte, form, shown), stdout);
        }
    }
    return std::ferror(stdin) ? 1 : 0;
}

// How a run shows its file: as petpeek does, for a preview (bounded, and
// declining what is not a regular file) or for git's textconv (bounded,
// always the UTF-8 form, every outcome text and status 0).
enum ShowMode { /* ORDER SHOWMODE */
    SHOW_WHOLE,
    SHOW_PREVIEW,
    SHOW_TEXTCONV
};

struct ShowRun {
    ShowMode mode;
    bool from_stdin;  // the bytes come on standard input, under the name
    const char *name;
};

// Up to limit + 1 bytes of an open file, which may be standard input.
static bool read_bytes(int descriptor, std::int64_t limit, std::vector<std::uint8_t> &bytes)
{
    std::uint8_t buffer[65536];
    while (static_cast<std::int64_t>(bytes.size()) <= limit) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return true;
}

// A one-line message on the file as a whole; status 1.
static int file_message(const char *name, Refusal refusal, DisplayForm form)
{
    write_outside_text(name, form);
    std::printf(": %s\n", refusal_text(refusal).c_str());
    return 1;
}

// The name that a note gives for the file, in the command it names: git
// hands a textconv a copy in a folder of its own, under the file's last
// name, which is what the user knows.
static std::string hint_name(const ShowRun &run)
{
    const char *slash = std::strrchr(run.name, '/');
    return run.mode == SHOW_TEXTCONV && slash && slash[1] ? slash + 1 : run.name;
}

// A C64 file in memory, with petpeek's errors on standard error.
static int show_c64_bytes(const ShowRun &run, DisplayForm form, const std::vector<std::uint8_t> &bytes)
{
    if (bytes.empty()) {
        errno = ENODATA;
        std::perror("fread()");
        return 1;
    }
    const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
    // A disk or a tape: its directory, then each file's report.
    if (int status; show_disk_image(run.name, bytes.data(), bytes.size(), status))
        return status;
    // A preview shows a line, not pages of code, for a name that claims a
    // disk, a tape or a tune whose bytes are none.
    if (run.mode != SHOW_WHOLE && write_misfit_note(hint_name(run).c_str(), image, form))
        return 0;
    show_file(RUN_AUTO, run.name, image, static_cast<std::int32_t>(image_le16(image, 0)));
    return 0;
}

// The file's bytes: from standard input, or the named file if it is a
// regular one (opened without waiting, so that a FIFO never blocks).
// Returns the status to end with, or -1 when the bytes are there.
static int take_bytes(const ShowRun &run, NameClaim claim, DisplayForm form, int &descriptor,
                      std::vector<std::uint8_t> &bytes)
{
    const bool archive = claim == CLAIM_ZIP || claim == CLAIM_7Z || claim == CLAIM_TAR;
    descriptor = -1;
    if (run.from_stdin) {
        if (!read_bytes(0, archive_limits.member_bytes, bytes))
            return file_message(run.name, REFUSE_UNREADABLE, form);
        if (static_cast<std::int64_t>(bytes.size()) > archive_limits.member_bytes)
            return file_message(run.name, REFUSE_FILE_TOO_BIG, form);
        return -1;
    }
    descriptor = open(run.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        if (claim == CLAIM_C64) {
            std::perror("fopen()");
            return 1;
        }
        return file_message(run.name, REFUSE_UNREADABLE, form);
    }
    if (!S_ISREG(status.st_mode))
        return run.mode == SHOW_TEXTCONV ? file_message(run.name, REFUSE_NOT_A_FILE, form) : 1;
    if (archive || claim == CLAIM_GZIP)
        return -1;
    if (status.st_size > archive_limits.member_bytes)
        return file_message(run.name, REFUSE_FILE_TOO_BIG, form);
    if (!read_bytes(descriptor, archive_limits.member_bytes, bytes)) {
        std::perror("fread()");
        return 1;
    }
    return -1;
}

static int show_bytes(const ShowRun &run, NameClaim claim, DisplayForm form, int descriptor,
                      const std::vector<std::uint8_t> &bytes)
{
#ifdef PETPEEK_ARCHIVES
    const ArchiveSource source{descriptor, bytes.data(), bytes.size()};
    if (claim == CLAIM_GZIP)
        return show_gzip(run.name, source, form, run.mode != SHOW_WHOLE);
    if (claim == CLAIM_ZIP || claim == CLAIM_7Z || claim == CLAIM_TAR)
        return show_archive(run.name, claim, source, form, run.mode != SHOW_WHOLE);
#else
    (void)descriptor;
    if (claim != CLAIM_C64 && claim != CLAIM_NONE) {
        write_outside_text(run.name, form);
        std::puts(": not shown: this petpeek-show was built without archives");
        return 1;
    }
#endif
    return show_c64_bytes(run, form, bytes);
}

// The command that shows all of a file that a preview cut short.
static std::string whole_command(const ShowRun &run, NameClaim claim)
{
    if (run.from_stdin)
        return "petpeek-show --stdin";
    // petpeek shows a disk's directory only; petpeek-show its files too.
    if (shows_files(run.name))
        return "petpeek-show";
    return claim == CLAIM_C64 || claim == CLAIM_NONE ? "petpeek" : "petpeek-show";
}


static int show_run(const ShowRun &run, DisplayForm form)
{
    const NameClaim claim = name_claim(run.name, std::strlen(run.name));
    if (run.mode != SHOW_WHOLE)
        bound_standard_output(archive_limits.shown_bytes);
    std::vector<std::uint8_t> bytes;
    int descriptor;
    int status = take_bytes(run, claim, form, descriptor, bytes);
    if (status < 0)
        status = show_bytes(run, claim, form, descriptor, bytes);
    std::fflush(nullptr);
    if (descriptor >= 0)
        close(descriptor);
    if (run.mode != SHOW_WHOLE)
        end_bounded_output(whole_command(run, claim), hint_name(run), form);
    return run.mode == SHOW_TEXTCONV ? 0 : status;
}

// The shapes that are petpeek-show's own: [--preview | --textconv]
// [--stdin] NAME; false for any other, which is petpeek's.
static bool parse_show_run(int argc, char **argv, ShowRun &run)
{
    run = ShowRun{SHOW_WHOLE, false, nullptr};
    int at = 1;
    if (at < argc && std::strcmp(argv[at], "--preview") == 0)
        run.mode = SHOW_PREVIEW, ++at;
    else if (at < argc && std::strcmp(argv[at], "--textconv") == 0)
        run.mode = SHOW_TEXTCONV, ++at;
    if (at < argc && std::strcmp(argv[at], "--stdin") == 0)
        run.from_stdin = true, ++at;
    if (at != argc - 1 || (run.mode == SHOW_WHOLE && !run.from_stdin))
        return false;
    run.name = argv[at];
    return true;
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--text") == 0)
        return show_text(locale_display_form());
    if (is_disk_command(argc, argv)) {
        set_stored_text_form(locale_display_form());
        return run_disk_command(argc, argv, locale_display_form());
    }
    ShowRun run;
    if (!parse_show_run(argc, argv, run)) {
        // A whole archive by its name; anything else is petpeek's run.
        if (argc == 2 && name_claim(argv[1], std::strlen(argv[1])) > CLAIM_C64)
            run = ShowRun{SHOW_WHOLE, false, argv[1]};
        else {
            set_stored_text_form(locale_display_form());
            return run_petpeek(argc, argv);
        }
    }
    // git keeps what a textconv printed: one form for every locale, and
    // every failure as text.
    const DisplayForm form = run.mode == SHOW_TEXTCONV ? DISPLAY_UTF8 : locale_display_form();
    if (run.mode == SHOW_TEXTCONV)
        dup2(1, 2);
    set_stored_text_form(form);
    return show_run(run, form);
}
