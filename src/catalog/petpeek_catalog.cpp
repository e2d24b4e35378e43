// petpeek-catalog: a catalogue of every C64 file in a collection, inside
// archives and gzipped files, in one SQLite file; its command line.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_query.h"
#include "catalog/catalog_store.h"
#include "catalog/catalog_update.h"
#include "cli/terminal.h"
#include "notes/outside_text.h"

static const char usage_text[] =
    "usage: petpeek-catalog [--catalogue FILE] update [--jobs N] [--no-wait] DIR...\n"
    "       petpeek-catalog [--catalogue FILE] find [--kind KIND] [--json | -0] QUERY\n"
    "       petpeek-catalog [--catalogue FILE] dupes [--kind KIND]\n"
    "       petpeek-catalog [--catalogue FILE] problems\n"
    "       petpeek-catalog [--catalogue FILE] merge [--no-wait] OTHER...\n"
    "KIND is one of: code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel\n";

static int usage(const char *problem)
{
    if (problem)
        std::fprintf(stderr, "petpeek-catalog: %s\n", problem);
    std::fputs(usage_text, stderr);
    return 2;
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

static bool parse(int argc, char **argv, CommandLine &line, std::string &problem)
{
    bool options = true;
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        const bool has_value = at + 1 < argc;
        if (options && word == "--") {
            options = false;
        } else if (options && word == "--catalogue") {
            if (!has_value)
                return problem = "--catalogue needs a file", false;
            line.catalogue = argv[++at];
        } else if (options && word.rfind("--catalogue=", 0) == 0) {
            line.catalogue = word.substr(12);
        } else if (options && word == "--kind") {
            if (!has_value || !kind_of_name(argv[at + 1], line.kind))
                return problem = "--kind needs one of the kinds below", false;
            line.by_kind = true;
            ++at;
        } else if (options && word == "--json") {
            line.format = FIND_JSON;
        } else if (options && word == "--no-wait") {
            line.no_wait = true;
        } else if (options && word == "-0") {
            line.format = FIND_PATHS;
        } else if (options && (word == "--jobs" || word == "-j")) {
            char *end = nullptr;
            line.jobs = has_value ? std::strtol(argv[at + 1], &end, 10) : 0;
            if (!has_value || *end != '\0' || line.jobs < 1 || line.jobs > 1024)
                return problem = "--jobs needs a number from 1 to 1024", false;
            ++at;
        } else if (options && word.size() > 1 && word[0] == '-') {
            return problem = "unknown option " + outside_text(word, locale_display_form()), false;
        } else if (line.command.empty()) {
            line.command = word;
        } else {
            line.words.push_back(word);
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    CommandLine line;
    std::string problem;
    if (!parse(argc, argv, line, problem))
        return usage(problem.c_str());
    const std::string &command = line.command;
    if (command.empty())
        return usage(nullptr);
    const bool update = command == "update", find = command == "find", dupes = command == "dupes",
               merge = command == "merge", problems = command == "problems";
    if (!update && !find && !dupes && !merge && !problems)
        return usage(("unknown command " + outside_text(command, locale_display_form())).c_str());
    if ((update || merge) && line.words.empty())
        return usage((command + " needs at least one " + (update ? "folder" : "catalogue")).c_str());
    if (find && line.words.size() != 1)
        return usage("find takes one query (quote it)");
    if ((dupes || problems) && !line.words.empty())
        return usage((command + " takes no arguments").c_str());
    if ((line.by_kind && !find && !dupes) || (line.format != FIND_LINES && !find) || (line.jobs && !update) ||
        (line.no_wait && !update && !merge))
        return usage(("an option that " + command + " does not take").c_str());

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
