// The catalogue file: SQLite in WAL mode, its schema and its version, and
// a statement helper that takes every value as a bound parameter.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

// The schema this program reads and writes, kept in PRAGMA user_version;
// a catalogue of another is refused (see open_catalogue), but for those of
// catalogue_untyped_version, catalogue_before_geos_version and
// catalogue_unread_version, which are read as they are and migrated when
// written. Must match the versions that tests/catalog/catalog_e2e_test.cpp
// writes into other catalogues.
inline constexpr int catalogue_schema_version = 4;
// The schema of the catalogues whose index held names in their display
// form only: files has no name_typed, its SHA-1s are hex digits, and the
// index reads files itself. Migrated without reading any file again.
inline constexpr int catalogue_untyped_version = 3;
// The schema before the GEOS files' texts: the tables of
// catalogue_untyped_version without the columns class and description,
// read as they are (those texts empty), whose files are read again by the
// next update once it is migrated.
inline constexpr int catalogue_before_geos_version = 2;
// The schema of the catalogues that held no file on a disk or a tape: the
// tables of catalogue_before_geos_version, whose files are read again by
// the next update.
inline constexpr int catalogue_unread_version = 1;

// Whether the files table of the catalogue of schema_name ("main",
// "other") has the GEOS texts' columns, which a catalogue made before them
// lacks until it is written.
bool has_geos_texts(sqlite3 *db, const char *schema_name);
// PRAGMA application_id of every catalogue: "PPCT".
inline constexpr std::int32_t catalogue_application_id = 0x50504354;

// $XDG_DATA_HOME/petpeek/catalogue.sqlite, or ~/.local/share/... when
// XDG_DATA_HOME is unset, empty or not absolute; "" when neither it nor
// HOME gives a place.
std::string default_catalogue_path();

// A failure of the catalogue's SQLite calls, thrown by the checked calls
// below (and by Statement's constructor): SQLite's message, with the
// system's reason where there is one. It ends the command, which names
// the catalogue with it; a transaction left open is never committed, so
// the catalogue stays as its last commit left it.
struct CatalogueFailure {
    std::string message;
};

// What the last failed call on db says, as CatalogueFailure holds it.
std::string failure_text(sqlite3 *db);

// How a command uses the catalogue: find and dupes only read it, so they
// open it read-only and work where it cannot be written; update and merge
// write it, and make it when it is not there.
enum CatalogueUse { CATALOGUE_READ, CATALOGUE_WRITE };

// Opens the catalogue at path. On failure db is null and message says
// what is wrong and what to do, in one line that names the file.
sqlite3 *open_catalogue(const std::string &path, CatalogueUse use, std::string &message);
void close_catalogue(sqlite3 *db);

// One writer at a time: update and merge hold the catalogue for their
// whole run, so that no run's clean-up drops what another is adding.
// Makes the file (and, for the default place, its folders) when it is
// not there. When another holds it: with wait, one line on standard
// error says so and the call waits for it to end; without, it fails.
// Gives the descriptor that holds it, or -1 with message (one line that
// names the file).
int hold_catalogue(const std::string &path, bool wait, std::string &message);
// Lets the catalogue go; only once every connection to it is closed.
void release_catalogue(int held);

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
    // The same without a copy: the bytes must stay as they are until the
    // statement is reset, as a record's fields do while it is written.
    void bind_kept(int at, const std::string &text);
    void bind_kept_blob(int at, const std::string &bytes);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // The same, checked: run for a statement that gives no rows, row for
    // one that does (true for a row, false at the end); any other result
    // throws CatalogueFailure.
    void run();
    bool row();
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
// The schema's version of the catalogue attached as schema; whether it is
// this program's, whose files have name_typed (one of an older schema is
// read without it). The version says it in one step: reading a table's
// columns would cost a search more than the search itself takes.
std::int64_t catalogue_version(sqlite3 *db, const char *schema = "main");
bool has_typed_names(sqlite3 *db, const char *schema = "main");
// What a file of a catalogue of an older schema is in this one: SQL
// functions on db for its name as typed (petpeek_typed_name(stored_name))
// and its SHA-1's bytes (petpeek_sha1_bytes(hex)); and the expression of
// its name_typed from its own columns, a C64 name being one on a disk or
// tape (whose type the directory gives) or in a PC64 file.
void add_older_schema_functions(sqlite3 *db);
inline constexpr char older_typed_name_sql[] =
    "CASE WHEN (type <> '' OR kind = 'pc64') AND petpeek_typed_name(stored_name) <> name "
    "THEN petpeek_typed_name(stored_name) ELSE '' END";

// Runs SQL that takes no values; false on an error, with its message.
bool execute(sqlite3 *db, const char *sql, std::string &message);
// The same, throwing CatalogueFailure when it fails: for the statements
// whose failure means the catalogue cannot be worked on.
void must_execute(sqlite3 *db, const char *sql);
