// The catalogue file: SQLite in WAL mode, its schema and its version, and
// a statement helper that takes every value as a bound parameter.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

// The schema this program reads and writes, kept in PRAGMA user_version;
// a catalogue of another is refused (see open_catalogue), but for one of
// catalogue_unread_version, which is migrated. Must match the versions
// that tests/catalog/catalog_e2e_test.cpp writes into other catalogues.
inline constexpr int catalogue_schema_version = 2;
// The schema of the catalogues that held no file on a disk or a tape: the
// same tables, whose files are read again by the next update.
inline constexpr int catalogue_unread_version = 1;
// PRAGMA application_id of every catalogue: "PPCT".
inline constexpr std::int32_t catalogue_application_id = 0x50504354;

// $XDG_DATA_HOME/petpeek/catalogue.sqlite, or ~/.local/share/... when
// XDG_DATA_HOME is unset, empty or not absolute; "" when neither it nor
// HOME gives a place.
std::string default_catalogue_path();

// Opens the catalogue at path; with create, makes it (and, for the
// default place, its folder) when it is not there. On failure db is null
// and message says what is wrong and what to do, in one line.
sqlite3 *open_catalogue(const std::string &path, bool create, std::string &message);
void close_catalogue(sqlite3 *db);

// One prepared statement; values are bound by position, from 1.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    Statement(sqlite3 *db, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    void bind(int at, std::int64_t value);
    void bind(int at, const std::string &text);      // as TEXT
    void bind_blob(int at, const std::string &bytes); // as BLOB
    void bind_null(int at);
    // The same without a copy: the bytes must stay as they are until the
    // statement is reset, as a record's fields do while it is written.
    void bind_kept(int at, const std::string &text);
    void bind_kept_blob(int at, const std::string &bytes);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();
    std::int64_t integer(int column);
    std::string text(int column); // TEXT or BLOB, byte for byte
    bool is_null(int column);
};

// The largest id in files; the rows added after it are those above it.
std::int64_t last_file_id(sqlite3 *db);
// Puts the files above the id given into the full-text index; in the
// transaction that added them, before its commit.
void index_new_files(sqlite3 *db, std::int64_t after);

// Runs SQL that takes no values; false on an error, with its message.
bool execute(sqlite3 *db, const char *sql, std::string &message);
// The same, ending the run with the message when it fails: for the
// statements whose failure means the catalogue cannot be worked on.
void must_execute(sqlite3 *db, const char *sql);
