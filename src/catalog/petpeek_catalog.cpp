// petpeek-catalog: a catalogue of every C64 file in a collection, inside
// archives and gzipped files, in one SQLite file; its command line.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_options.h"
#include "catalog/catalog_query.h"
#include "catalog/catalog_store.h"
#include "catalog/catalog_update.h"
#include "cli/terminal.h"
#include "notes/outside_text.h"

// The shapes of the command line; the commands and options come from
// their tables. -h and --help print it on standard output.
static const char usage_text[] =
    "petpeek-catalog " PETPEEK_VERSION ": find any C64 file in a collection, inside archives too\n"
    "\n"
    "Usage: petpeek-catalog [--catalogue FILE] update [--jobs N] [--no-wait] DIR...\n"
    "       petpeek-catalog [--catalogue FILE] find [--kind KIND] [--json | -0] QUERY\n"
    "       petpeek-catalog [--catalogue FILE] dupes [--kind KIND]\n"
    "       petpeek-catalog [--catalogue FILE] problems\n"
    "       petpeek-catalog [--catalogue FILE] merge [--no-wait] OTHER...\n"
    "       petpeek-catalog -h | --help | --version\n";

static void print_usage()
{
    std::fputs(usage_text, stdout);
    std::fputs("\nCommands:\n", stdout);
    for (const CommandSpec &command : catalog_commands)
        std::printf("  %-20s %s\n", command.name, command.help);
    std::fputs("\nOptions, before or after the command, in any order (-- ends them):\n", stdout);
    print_option_help(catalog_option_table, stdout);
    std::printf("\nKIND is %s\n", catalog_option_table.options[CATALOG_OPTION_KIND].needs);
}

static int usage(const std::string &problem)
{
    return command_line_error("petpeek-catalog", problem);
}

// The command line: options may stand before or after the command's name,
// and "--" ends them, for a query or folder that begins with a dash.
struct CommandLine {
    std::string catalogue;
    std::string command;
    std::vector<std::string> words;
    bool by_kind = false;
    CatalogKind kind = CATALOG_CODE;
    FindFormat format = FIND_LINES;
    long jobs = 0;
    bool no_wait = false;
};

// The option values that need reading: a kind, a number of jobs.
static bool parse(const OptionWords &given, CommandLine &line, std::string &problem)
{
    if (given.given(CATALOG_OPTION_CATALOGUE))
        line.catalogue = given.values[CATALOG_OPTION_CATALOGUE];
    if (given.given(CATALOG_OPTION_KIND)) {
        if (!kind_of_name(given.values[CATALOG_OPTION_KIND], line.kind))
            return problem = std::string("--kind needs ") + catalog_option_table.options[CATALOG_OPTION_KIND].needs,
                   false;
        line.by_kind = true;
    }
    if (given.given(CATALOG_OPTION_JSON) && given.given(CATALOG_OPTION_PATHS))
        return problem = "--json and -0 do not go together", false;
    if (given.given(CATALOG_OPTION_JSON))
        line.format = FIND_JSON;
    if (given.given(CATALOG_OPTION_PATHS))
        line.format = FIND_PATHS;
    line.no_wait = given.given(CATALOG_OPTION_NO_WAIT);
    if (given.given(CATALOG_OPTION_JOBS)) {
        const char *text = given.values[CATALOG_OPTION_JOBS];
        char *end = nullptr;
        line.jobs = std::strtol(text, &end, 10);
        if (*text == '\0' || *end != '\0' || line.jobs < 1 || line.jobs > 1024)
            return problem = std::string("--jobs needs ") + catalog_option_table.options[CATALOG_OPTION_JOBS].needs,
                   false;
    }
    if (!given.operands.empty()) {
        line.command = given.operands[0];
        line.words.assign(given.operands.begin() + 1, given.operands.end());
    }
    return true;
}

int main(int argc, char **argv)
{
    OptionWords given;
    std::string problem;
    if (!read_options(catalog_option_table, argc, argv, given, problem))
        return usage(problem);
    for (const CatalogOption alone : {CATALOG_OPTION_HELP, CATALOG_OPTION_VERSION}) {
        if (!given.given(alone))
            continue;
        const char *name = catalog_option_table.options[alone].name;
        std::size_t options = 0;
        for (const char *value : given.values)
            options += value != nullptr;
        if (options != 1 || !given.operands.empty())
            return usage(std::string(name) + " takes nothing else");
        if (alone == CATALOG_OPTION_HELP)
            print_usage();
        else
            std::puts("petpeek-catalog " PETPEEK_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    CommandLine line;
    if (!parse(given, line, problem))
        return usage(problem);
    const std::string &command = line.command;
    if (command.empty())
        return usage("no command: update, find, dupes, problems or merge");
    std::size_t chosen = 0;
    while (chosen < CATALOG_COMMAND_COUNT && command != catalog_commands[chosen].name)
        ++chosen;
    if (chosen == CATALOG_COMMAND_COUNT)
        return usage("unknown command " + outside_text(command, locale_display_form()));
    const bool update = chosen == COMMAND_UPDATE, find = chosen == COMMAND_FIND, dupes = chosen == COMMAND_DUPES,
               merge = chosen == COMMAND_MERGE, problems = chosen == COMMAND_PROBLEMS;
    if ((update || merge) && line.words.empty())
        return usage(command + " needs at least one " + (update ? "folder" : "catalogue"));
    if (find && line.words.size() != 1)
        return usage("find takes one query (quote it)");
    if ((dupes || problems) && !line.words.empty())
        return usage(command + " takes no arguments");
    for (std::size_t option = 0; option < CATALOG_OPTION_COUNT; ++option)
        if (given.given(option) && !(catalog_option_commands[option] & 1u << chosen))
            return usage("an option that " + command + " does not take");

    // The paths' own bytes, which may hold any control, go to a program,
    // never to a screen.
    if (find && line.format == FIND_PATHS && isatty(STDOUT_FILENO) == 1) {
        std::fputs("petpeek-catalog: -0 writes each path's bytes: send them to a file or a pipe\n", stderr);
        return 1;
    }
    if (line.catalogue.empty())
        line.catalogue = default_catalogue_path();
    if (line.catalogue.empty()) {
        std::fputs("petpeek-catalog: no HOME or XDG_DATA_HOME to keep the catalogue in; name one with "
                   "--catalogue FILE\n", stderr);
        return 1;
    }
    // A file size limit (ulimit -f) makes the write that passes it fail,
    // as a full disk does, rather than killing the program unannounced.
    signal(SIGXFSZ, SIG_IGN);
    std::string message;
    int held = -1;
    if (update || merge) {
        held = hold_catalogue(line.catalogue, !line.no_wait, message);
        if (held < 0) {
            std::fprintf(stderr, "petpeek-catalog: %s\n", outside_text(message, locale_display_form()).c_str());
            return 1;
        }
    }
    sqlite3 *db = open_catalogue(line.catalogue, update || merge ? CATALOGUE_WRITE : CATALOGUE_READ, message);
    if (!db) {
        std::fprintf(stderr, "petpeek-catalog: %s\n", outside_text(message, locale_display_form()).c_str());
        return 1;
    }
    int status = 0;
    try {
        if (update) {
            const UpdateOptions options{line.jobs ? static_cast<unsigned>(line.jobs) : available_cores(),
                                        isatty(STDERR_FILENO) == 1};
            const UpdateSummary summary = update_catalogue(db, line.catalogue, line.words, options);
            for (const std::string &root : summary.unreadable_roots)
                std::fprintf(stderr, "petpeek-catalog: %s\n", outside_text(root, locale_display_form()).c_str());
            std::printf("%s\n", summary_line(summary).c_str());
            status = summary.unreadable_roots.empty() ? 0 : 1;
        } else if (find) {
            status = find_files(db, FindRequest{line.words[0], line.by_kind, line.kind, line.format});
        } else if (dupes) {
            status = list_dupes(db, line.by_kind, line.kind);
        } else if (problems) {
            status = list_problems(db);
        } else {
            for (const std::string &other : line.words)
                status |= merge_catalogue(db, line.catalogue, other);
        }
    } catch (const CatalogueFailure &failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "petpeek-catalog: %s: %s\n", outside_text(line.catalogue, locale_display_form()).c_str(),
                     outside_text(failure.message, locale_display_form()).c_str());
        status = 1;
    }
    close_catalogue(db);
    if (held >= 0)
        release_catalogue(held);
    return status;
}
