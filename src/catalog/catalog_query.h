// The catalogue's questions: find (full-text, by kind), dupes (the same
// bytes in more than one place), problems (what updates could not read)
// and merge (catalogues made elsewhere).
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "catalog/catalog_entry.h"

enum FindFormat { /* ORDER FORMAT */
    FIND_LINES, // where, kind, name: tab-separated, display form
    FIND_JSON,  // one JSON object a line
    FIND_PATHS  // each file's path on the host once, NUL-ended
};

struct FindRequest {
    std::string query;  // FTS5 query syntax
    bool by_kind;
    CatalogKind kind;
    FindFormat format;
};

// Writes the matches to standard output: 0 when there were any, 1 when
// none, 2 (and one line on standard error) for a malformed query.
int find_files(sqlite3 *db, const FindRequest &request);

// Groups of files with the same SHA-1, each with every place it is in:
// 0 when there is any, 1 when none.
int list_dupes(sqlite3 *db, bool by_kind, CatalogKind kind);

// What the updates could not read, one line each, as their summaries
// name it: 0 when there is any, 1 when none.
int list_problems(sqlite3 *db);

// Folds the catalogue at other into db's (at path): what other holds of
// a file on the host replaces what db held of it. 0, or 1 with a message.
int merge_catalogue(sqlite3 *db, const std::string &path, const std::string &other);

// A text as a JSON string: valid UTF-8 passes, controls (C0, DEL and the
// C1 controls U+0080 to U+009F) are escaped as \uXXXX, and
// a byte of no valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF, as
// Python's surrogateescape makes of it, so that os.fsencode gives the
// bytes back.
std::string json_string(const std::string &bytes);

// Where a file is, as find and dupes write it: the path on the host, then
// "::" and the path inside archives when it is in one.
std::string place_of(const std::string &path, const std::string &inner);
