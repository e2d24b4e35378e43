// petpeek-show: petpeek's report as a C64 shows it, with its stored fields
// always in the display form of the user's locale, for previews whose
// output a person reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "rules/archive_rules.h"
#include "notes/outside_text.h"
#include "show/bounded_output.h"
#include "show/read_limited.h"
#include "show/show_report.h"
#include "cbm/display_form.h"
#include "cli/run.h"
#include "cli/terminal.h"
#include "contents/image_contents.h"
#include "show/show_disk_command.h"
#include "show/show_held_file.h"
#include "show/show_options.h"
#include "show/show_picture.h"
#ifdef PETPEEK_PNG
#include "show/picture_png.h"
#endif
#ifdef PETPEEK_ARCHIVES
#include "show/show_archive.h"
#include "show/show_place.h"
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
    bool png;         // the picture that the bytes are, as PNG
};

// A one-line message on the file as a whole; status 1. A preview shows it
// as its report; asked for the file, petpeek-show gives it as an error.
static int file_message(const ReportOutput &out, const ShowRun &run, Refusal refusal)
{
    flush_output(out);
    const std::string line = outside_text(run.name, out.form) + ": " + refusal_text(refusal) + "\n";
    if (run.mode == SHOW_WHOLE)
        std::fputs(line.c_str(), stderr);
    else
        write_text(out, line);
    return 1;
}

// An error on standard error that names the file, in the display form,
// so that the errors of a run over many files can be acted on; status 1.
static int file_error(const ReportOutput &out, const std::string &name, const char *why)
{
    flush_output(out);
    std::fprintf(stderr, "%s: %s\n", outside_text(name, out.form).c_str(), why);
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

// The file's bytes: from standard input, or the named file if it is a
// regular one (opened without waiting, so that a FIFO never blocks).
// Returns the status to end with, or -1 when the bytes are there.
static int take_bytes(const ReportOutput &out, const ShowRun &run, NameClaim claim, int &descriptor,
                      std::vector<std::uint8_t> &bytes)
{
    descriptor = -1;
    if (run.from_stdin) {
        if (!read_limited(0, 0, archive_limits.member_bytes, bytes))
            return file_message(out, run, REFUSE_UNREADABLE);
        if (static_cast<std::int64_t>(bytes.size()) > archive_limits.member_bytes)
            return file_message(out, run, REFUSE_FILE_TOO_BIG);
        return -1;
    }
    descriptor = open(run.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        if (claim == CLAIM_C64 || claim == CLAIM_NONE)
            return file_error(out, hint_name(run), std::strerror(errno));
        return file_message(out, run, REFUSE_UNREADABLE);
    }
    // A preview declines what is no regular file without a word; asked
    // for it by name, petpeek-show says why it shows nothing.
    if (!S_ISREG(status.st_mode))
        return run.mode == SHOW_PREVIEW ? 1 : file_message(out, run, REFUSE_NOT_A_FILE);
    if (is_archive_claim(claim) || claim == CLAIM_GZIP)
        return -1;
    // Asked for the whole of a C64 file, petpeek-show reads what petpeek
    // would, up to the size that an image can have; a preview or textconv
    // stops at the limit. A file may also grow past it while it is read.
    const bool whole = run.mode == SHOW_WHOLE;
    const std::int64_t limit = whole ? INT32_MAX : archive_limits.member_bytes;
    const auto too_big = [&] {
        return whole ? file_error(out, hint_name(run), std::strerror(EOVERFLOW))
                     : file_message(out, run, REFUSE_FILE_TOO_BIG);
    };
    if (status.st_size > limit)
        return too_big();
    if (!read_limited(descriptor, status.st_size, limit, bytes))
        return file_error(out, hint_name(run), std::strerror(errno));
    if (static_cast<std::int64_t>(bytes.size()) > limit)
        return too_big();
    return -1;
}

static int show_bytes(const ReportOutput &out, const ShowRun &run, NameClaim claim, int descriptor,
                      const std::vector<std::uint8_t> &bytes)
{
#ifdef PETPEEK_ARCHIVES
    const ArchiveSource source{descriptor, bytes.data(), bytes.size()};
    if (claim == CLAIM_GZIP)
        return show_gzip(out, run.name, source, run.mode != SHOW_WHOLE);
    if (is_archive_claim(claim))
        return show_archive(out, run.name, claim, source, run.mode != SHOW_WHOLE);
#else
    (void)descriptor;
    if (claim != CLAIM_C64 && claim != CLAIM_NONE) {
        flush_output(out);
        const std::string line =
            outside_text(run.name, out.form) + ": not shown: this petpeek-show was built without archives\n";
        if (run.mode == SHOW_WHOLE)
            std::fputs(line.c_str(), stderr);
        else
            write_text(out, line);
        return 1;
    }
#endif
    // A preview shows a line, not pages of code, for a name that claims a
    // disk, a tape or a tune whose bytes are none.
    const std::string note_name = hint_name(run);
    const ReportOrigin origin{run.name, note_name.c_str(), true, false, run.from_stdin ? nullptr : note_name.c_str()};
    return show_report(out, origin, bytes.data(), bytes.size(), run.mode != SHOW_WHOLE);
}

// The command that shows all of a file that a preview cut short.
static std::string whole_command(const ShowRun &run, NameClaim claim)
{
    if (run.from_stdin)
        return "petpeek-show --stdin";
    // petpeek shows a disk's directory only; petpeek-show its files too.
    if (names_container(run.name))
        return "petpeek-show";
    return claim == CLAIM_C64 || claim == CLAIM_NONE ? "petpeek" : "petpeek-show";
}


// Standard output, where pictures are drawn when it is a terminal.
static ReportOutput terminal_output(DisplayForm form)
{
    ReportOutput out = file_output(stdout, form, false);
    out.draws_pictures = isatty(STDOUT_FILENO);
    return out;
}

// The output of a run: standard output, through the bound for a preview
// or a textconv. Written step by step is left to stdio's buffer: a disk,
// a tape or an archive holds thousands of reports.
static ReportOutput run_output(bool bounded, const std::string &command, const std::string &name, DisplayForm form)
{
    if (bounded)
        return bounded_output(stdout, archive_limits.shown_bytes, command, name, form);
    return terminal_output(form);
}

// --png: the picture of the file or of standard input, never to a
// terminal.
static int png_run(const ShowRun &run, DisplayForm form)
{
    if (isatty(STDOUT_FILENO)) {
        std::fputs(png_terminal_text, stderr);
        return 1;
    }
    const ReportOutput out = file_output(stdout, form, false);
    std::vector<std::uint8_t> bytes;
    int descriptor;
    int status = take_bytes(out, run, CLAIM_C64, descriptor, bytes);
    if (descriptor >= 0)
        close(descriptor);
    if (status >= 0)
        return status;
    const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
    const char *why = write_picture_png(out, run.name, image);
    if (!why && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        why = std::strerror(errno);
    return why ? file_error(out, hint_name(run), why) : 0;
}

static int show_run(const ShowRun &run, DisplayForm form)
{
    if (run.png)
        return png_run(run, form);
    const NameClaim claim = name_claim(run.name, std::strlen(run.name));
    const ReportOutput out = run_output(run.mode != SHOW_WHOLE, whole_command(run, claim), hint_name(run), form);
#ifdef PETPEEK_ARCHIVES
    if (run.mode != SHOW_WHOLE)
        before_member_report = bound_subject;
#endif
    std::vector<std::uint8_t> bytes;
    int descriptor;
    int status = take_bytes(out, run, claim, descriptor, bytes);
    if (status < 0)
        status = show_bytes(out, run, claim, descriptor, bytes);
    std::fflush(nullptr);
    if (descriptor >= 0)
        close(descriptor);
    if (run.mode != SHOW_WHOLE)
        end_bounded_output();
    return run.mode == SHOW_TEXTCONV ? 0 : status;
}

// The usage names every shape of the command line, and the options come
// from their table; -h and --help print it on standard output.
static const char usage_text[] =
    "petpeek-show " PETPEEK_VERSION ": Commodore 64 files as a C64 shows them, for a person to read\n"
    "\n"
    "Usage: petpeek-show [--] FILE         the report of a C64 file, or of each C64 file in an\n"
    "                                      archive (zip, 7z, tar, tar.gz, tgz) or gzipped file\n"
    "       petpeek-show --preview FILE\n"
    "       petpeek-show --textconv FILE\n"
    "       petpeek-show [--preview | --textconv] --stdin NAME\n"
    "       petpeek-show [--entry N] IMAGE [NAME...]\n"
    "                                      a disk's or tape's directory and every file's report,\n"
    "                                      or the files named, as LOAD matches them, or entry N\n"
    "       petpeek-show --bytes [--entry N] IMAGE [NAME]\n"
    "                                      one file's bytes; a GEOS file's in the Convert form\n"
    "                                      that GEOS tools read\n"
    "       petpeek-show --png FILE | --png --stdin NAME\n"
    "       petpeek-show --png [--entry N] IMAGE [NAME]\n"
    "                                      a picture as PNG of 320 by 200 pixels (Koala, Art\n"
    "                                      Studio, Doodle, Amica Paint, FLI Designer)\n"
    "       petpeek-show [--bytes] --entry N --record R IMAGE\n"
    "       petpeek-show [--bytes | --png | --preview] PATH::PART...\n"
    "                                      a place that petpeek-catalog prints: a member, a\n"
    "                                      gzipped file's contents, a file on a disk or tape\n"
    "       petpeek-show --text\n"
    "       petpeek-show -a ADDRESS FILE\n"
    "       petpeek-show -f FILE\n"
    "       petpeek-show -h | --help | --version\n"
    "\n"
    "Options, in any order (after --preview, --textconv or --stdin the last word is the\n"
    "name as it stands; a file whose name starts with a dash is ./-name, or after --):\n";

static const char usage_notes[] =
    "\n"
    "Stored text is shown in the display form of the locale. Where petpeek shows the\n"
    "stored bytes as they stand, petpeek-show shows what a C64 shows:\n"
    "  BASIC  relinked as the C64's LOAD does, so that no stored link ends the listing,\n"
    "         and no line is too long for it; a program at $1C01 in the C128's BASIC 7.0,\n"
    "         at $0401 or $1201 in the VIC-20's, at $1001 in BASIC 3.5 when a token of its\n"
    "         own occurs, the VIC-20's otherwise\n"
    "  D64    BLOCKS FREE as the disk's BAM counts it; scratched entries not listed\n"

#ifndef PETPEEK_ARCHIVES
    "This petpeek-show is built without archives.\n"
#endif
#ifndef PETPEEK_PNG
    "This petpeek-show is built without PNG: --png writes none.\n"
#endif
    ;

// What a command line asks for: a show run, petpeek's own run (-a, -f),
// or a line of its own (usage, version, --text).
enum ShowCommand { /* ORDER SHOWCOMMAND */
    COMMAND_SHOW,
    COMMAND_PETPEEK,
    COMMAND_TEXT,
    COMMAND_HELP,
    COMMAND_VERSION,
    COMMAND_USAGE_ERROR
};

// The options other than those allowed that the words give: the first
// one's name, or nullptr for none.
static const char *other_option(const OptionWords &words, std::initializer_list<ShowOption> allowed)
{
    for (std::size_t option = 0; option < SHOW_OPTION_COUNT; ++option) {
        bool fits = false;
        for (const ShowOption one : allowed)
            fits = fits || one == option;
        if (words.given(option) && !fits)
            return show_option_table.options[option].name;
    }
    return nullptr;
}

// The shapes other than a disk's, a tape's or a place's, which main has
// tried first. An argument that starts with a dash is an option, known or
// not: a file of such a name is reached as ./-name or after "--".
static ShowCommand parse_show_command(const OptionWords &words, ShowRun &run, std::string &problem)
{
    run = ShowRun{SHOW_WHOLE, false, nullptr, false};
    for (const ShowOption alone : {SHOW_OPTION_HELP, SHOW_OPTION_VERSION, SHOW_OPTION_TEXT}) {
        if (!words.given(alone))
            continue;
        const char *name = show_option_table.options[alone].name;
        if (other_option(words, {alone}) || !words.operands.empty())
            return problem = std::string(name) + " takes nothing else", COMMAND_USAGE_ERROR;
        return alone == SHOW_OPTION_HELP ? COMMAND_HELP : alone == SHOW_OPTION_VERSION ? COMMAND_VERSION : COMMAND_TEXT;
    }
    for (const ShowOption petpeek : {SHOW_OPTION_ADDRESS, SHOW_OPTION_FORCE}) {
        if (!words.given(petpeek))
            continue;
        const char *name = show_option_table.options[petpeek].name;
        if (const char *other = other_option(words, {petpeek}))
            return problem = std::string(name) + " does not go with " + other, COMMAND_USAGE_ERROR;
        if (words.operands.size() != 1)
            return problem = std::string(name) + " takes one file", COMMAND_USAGE_ERROR;
        return COMMAND_PETPEEK;
    }
    if (const char *other =
            other_option(words, {SHOW_OPTION_PREVIEW, SHOW_OPTION_TEXTCONV, SHOW_OPTION_STDIN, SHOW_OPTION_BASIC,
                                 SHOW_OPTION_PNG}))
        return problem = std::string(other) + " needs a disk or tape image", COMMAND_USAGE_ERROR;
    if (words.given(SHOW_OPTION_PREVIEW) && words.given(SHOW_OPTION_TEXTCONV))
        return problem = "--preview and --textconv do not go together", COMMAND_USAGE_ERROR;
    if (words.given(SHOW_OPTION_PNG) && (words.given(SHOW_OPTION_PREVIEW) || words.given(SHOW_OPTION_TEXTCONV)))
        return problem = std::string("--png does not go with ") +
                         (words.given(SHOW_OPTION_PREVIEW) ? "--preview" : "--textconv"),
               COMMAND_USAGE_ERROR;
    run.png = words.given(SHOW_OPTION_PNG);
    if (words.operands.empty())
        return problem = words.given(SHOW_OPTION_STDIN) ? "--stdin needs the NAME to show the bytes as"
                                                        : "no file is named",
               COMMAND_USAGE_ERROR;
    if (words.operands.size() != 1)
        return problem = "one file at a time; names after the first need a disk or tape image", COMMAND_USAGE_ERROR;
    if (words.given(SHOW_OPTION_PREVIEW))
        run.mode = SHOW_PREVIEW;
    if (words.given(SHOW_OPTION_TEXTCONV))
        run.mode = SHOW_TEXTCONV;
    run.from_stdin = words.given(SHOW_OPTION_STDIN);
    run.name = words.operands[0].c_str();
    return COMMAND_SHOW;
}

// Standard output's buffer when it is a pipe or a file: a whole report
// of an archive of tapes is hundreds of megabytes, and stdio's own
// buffer of a block would write it in some 60,000 calls. A terminal
// keeps its line buffer.
static char output_buffer[1 << 16];

int main(int argc, char **argv)
{
    if (!isatty(STDOUT_FILENO))
        std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
#ifdef PETPEEK_PNG
    make_picture_png = picture_png;
#endif
    OptionWords words;
    std::string problem;
    if (!read_options(show_option_table, argc, argv, words, problem))
        return command_line_error("petpeek-show", problem);
    // The dialect of every BASIC program that the run lists.
    if (words.given(SHOW_OPTION_BASIC)) {
        std::size_t dialect = 0;
        while (dialect < BASIC_DIALECT_COUNT &&
               std::strcmp(words.values[SHOW_OPTION_BASIC], basic_dialect_options[dialect]) != 0)
            ++dialect;
        if (dialect == BASIC_DIALECT_COUNT)
            return command_line_error("petpeek-show", "--basic takes 2, 3.5 or 7");
        choose_basic_dialect(static_cast<BasicDialect>(dialect));
    }
#ifdef PETPEEK_ARCHIVES
    // A place inside a file, as the catalogue prints it.
    if (PlaceCommand place; parse_place_command(words, place)) {
        const DisplayForm form = locale_display_form();
        const ShowRun run{place.preview ? SHOW_PREVIEW : SHOW_WHOLE, false, place.path.c_str(), false};
        const ReportOutput out = run_output(place.preview, "petpeek-show", place.place, form);
        std::vector<std::uint8_t> bytes;
        int descriptor;
        int status = take_bytes(out, run, name_claim(run.name, std::strlen(run.name)), descriptor, bytes);
        if (status < 0)
            status = show_place(out, place, ArchiveSource{descriptor, bytes.data(), bytes.size()});
        std::fflush(nullptr);
        if (descriptor >= 0)
            close(descriptor);
        if (place.preview)
            end_bounded_output();
        return status;
    }
#endif
    // A disk's or a tape's own command lines, which name the files to
    // show or ask for one's bytes.
    if (DiskCommand command; read_disk_command(words, command, problem)) {
        if (refuses_terminal(command))
            return 1;
        const ReportOutput out = terminal_output(locale_display_form());
        const ShowRun run{SHOW_WHOLE, false, command.image.c_str(), false};
        std::vector<std::uint8_t> bytes;
        int descriptor;
        const int status = take_bytes(out, run, name_claim(run.name, std::strlen(run.name)), descriptor, bytes);
        if (descriptor >= 0)
            close(descriptor);
        return status >= 0 ? status : run_disk_command(out, command, bytes);
    }
    if (!problem.empty())
        return command_line_error("petpeek-show", problem);
    ShowRun run;
    switch (parse_show_command(words, run, problem)) {
    case COMMAND_HELP:
        std::fputs(usage_text, stdout);
        print_option_help(show_option_table, stdout);
        std::fputs(usage_notes, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case COMMAND_VERSION:
        std::puts("petpeek-show " PETPEEK_VERSION);
        return 0;
    case COMMAND_USAGE_ERROR:
        return command_line_error("petpeek-show", problem);
    case COMMAND_TEXT:
        return show_text(locale_display_form());
    case COMMAND_PETPEEK: {
        // petpeek's own command line, which takes its options first.
        std::string file = words.operands[0];
        std::vector<char *> petpeek{argv[0]};
        if (words.given(SHOW_OPTION_ADDRESS)) {
            petpeek.push_back(const_cast<char *>("-a"));
            petpeek.push_back(const_cast<char *>(words.values[SHOW_OPTION_ADDRESS]));
        } else {
            petpeek.push_back(const_cast<char *>("-f"));
        }
        petpeek.push_back(file.data());
        petpeek.push_back(nullptr);
        return run_petpeek(static_cast<int>(petpeek.size() - 1), petpeek.data(), VIEW_C64,
                           file_output(stdout, locale_display_form(), false));
    }
    case COMMAND_SHOW:
        break;
    }
    // git keeps what a textconv printed: one form for every locale, and
    // every failure as text.
    const DisplayForm form = run.mode == SHOW_TEXTCONV ? DISPLAY_UTF8 : locale_display_form();
    if (run.mode == SHOW_TEXTCONV)
        dup2(1, 2);
    return show_run(run, form);
}
