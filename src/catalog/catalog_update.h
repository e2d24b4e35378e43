// petpeek-catalog update: the folders walked, their C64 files read on
// every core, and the catalogue kept whole at every moment.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

struct UpdateSummary {
    std::int64_t added = 0;     // files on the host met for the first time
    std::int64_t changed = 0;   // read again: their size or time changed
    std::int64_t dropped = 0;   // gone since the last update
    std::int64_t unchanged = 0; // skipped unread
    // Folders and files that could not be read, and archives or members
    // that the archive rules refused, each with why; in path order.
    std::vector<std::string> unreadable;
    // The roots given that are not there or cannot be read, each as
    // "ROOT: the system's reason"; the update ends with status 1 when
    // there are any.
    std::vector<std::string> unreadable_roots;
};

struct UpdateOptions {
    unsigned workers;  // threads that read and parse files
    bool progress;     // a progress line on standard error
};

// The cores this process may run on (its CPU affinity).
unsigned available_cores();

// Updates the catalogue at path from the folders (or files) given; db is
// an open connection to it.
UpdateSummary update_catalogue(sqlite3 *db, const std::string &path, const std::vector<std::string> &roots,
                               const UpdateOptions &options);

// The one line that update prints at its end, without its line end: the
// counts, and the first few that could not be read, however many.
std::string summary_line(const UpdateSummary &summary);
