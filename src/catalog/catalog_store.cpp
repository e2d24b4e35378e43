// Opening a catalogue: where it lives by default, its schema, the version
// check, WAL mode; and the one statement helper that every query uses.
#include "catalog/catalog_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "notes/outside_text.h"
#include "cli/terminal.h"

std::string default_catalogue_path()
{
    // XDG's rule: a relative XDG_DATA_HOME is to be ignored.
    const char *data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/petpeek/catalogue.sqlite";
    const char *home = std::getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.local/share/petpeek/catalogue.sqlite";
    return "";
}

Statement::Statement(sqlite3 *db, const char *sql)
{
    if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK) {
        // Our own statements: a failure here is a fault of the program, or
        // a catalogue that is not one.
        std::fprintf(stderr, "petpeek-catalog: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(handle);
}

void Statement::bind(int at, std::int64_t value)
{
    sqlite3_bind_int64(handle, at, value);
}

void Statement::bind(int at, const std::string &text)
{
    sqlite3_bind_text(handle, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bind_blob(int at, const std::string &bytes)
{
    // A zero-length blob, not NULL, for an empty name.
    sqlite3_bind_blob(handle, at, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

void Statement::bind_kept(int at, const std::string &text)
{
    sqlite3_bind_text(handle, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void Statement::bind_kept_blob(int at, const std::string &bytes)
{
    sqlite3_bind_blob(handle, at, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

void Statement::bind_null(int at)
{
    sqlite3_bind_null(handle, at);
}

int Statement::step()
{
    return sqlite3_step(handle);
}

void Statement::reset()
{
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
}

std::int64_t Statement::integer(int column)
{
    return sqlite3_column_int64(handle, column);
}

std::string Statement::text(int column)
{
    const void *bytes = sqlite3_column_blob(handle, column);
    const int size = sqlite3_column_bytes(handle, column);
    return bytes ? std::string(static_cast<const char *>(bytes), static_cast<std::size_t>(size)) : std::string();
}

bool Statement::is_null(int column)
{
    return sqlite3_column_type(handle, column) == SQLITE_NULL;
}

bool execute(sqlite3 *db, const char *sql, std::string &message)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    return false;
}

void must_execute(sqlite3 *db, const char *sql)
{
    std::string message;
    if (!execute(db, sql, message)) {
        std::fprintf(stderr, "petpeek-catalog: %s\n", message.c_str());
        std::exit(1);
    }
}

// scanned: one row per file on the host that was looked at, with what
// tells a re-run whether it changed; seen is the number of the last
// update that found it. files: one row per C64 file in it; its ids only
// grow (AUTOINCREMENT), so that the rows a transaction added are those
// above the largest id at its start. files_text: the full-text index of
// the files' names and texts; trigram, so that a query finds any three or
// more letters inside a word, as in POKE53280 or ELITE128. New rows go
// into it by index_new_files, one statement for all that a transaction
// added: FTS5 writes out what it holds at the end of every statement, so
// that a statement per file (a trigger) would cost the update most of
// its time. The ASCII forms are not in it: a query typed in ASCII finds
// the same letters in the display form, and every column indexed costs
// time on every file. Nor are the columns' sizes (columnsize=0), which
// only ranking would read.
static const char schema[] = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO meta VALUES('run', 0);
CREATE TABLE scanned(
    id INTEGER PRIMARY KEY,
    path BLOB NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime_ns INTEGER NOT NULL,
    seen INTEGER NOT NULL);
CREATE TABLE files(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    scanned_id INTEGER NOT NULL REFERENCES scanned(id),
    inner BLOB NOT NULL,
    kind TEXT NOT NULL,
    size INTEGER NOT NULL,
    stored_name BLOB NOT NULL,
    name TEXT NOT NULL,
    name_ascii TEXT NOT NULL,
    type TEXT NOT NULL,
    blocks INTEGER,
    load_address INTEGER,
    disk TEXT NOT NULL,
    disk_ascii TEXT NOT NULL,
    disk_id TEXT NOT NULL,
    tune TEXT NOT NULL,
    author TEXT NOT NULL,
    released TEXT NOT NULL,
    basic TEXT NOT NULL,
    sha1 TEXT NOT NULL,
    crc32 TEXT NOT NULL);
CREATE INDEX files_by_scanned ON files(scanned_id);
CREATE INDEX files_by_sha1 ON files(sha1);
CREATE VIRTUAL TABLE files_text USING fts5(
    name, disk, disk_id, tune, author, released, basic,
    content='files', content_rowid='id', tokenize='trigram', columnsize=0);
CREATE TRIGGER files_dropped AFTER DELETE ON files BEGIN
    INSERT INTO files_text(files_text, rowid, name, disk, disk_id, tune, author, released, basic)
    VALUES ('delete', old.id, old.name, old.disk, old.disk_id, old.tune, old.author, old.released, old.basic);
END;
)sql";

std::int64_t last_file_id(sqlite3 *db)
{
    Statement last(db, "SELECT coalesce(max(id), 0) FROM main.files");
    return last.step() == SQLITE_ROW ? last.integer(0) : 0;
}

void index_new_files(sqlite3 *db, std::int64_t after)
{
    Statement index(db, "INSERT INTO main.files_text(rowid, name, disk, disk_id, tune, author, released, basic) "
                        "SELECT id, name, disk, disk_id, tune, author, released, basic FROM main.files WHERE id > ?1");
    index.bind(1, after);
    if (index.step() != SQLITE_DONE) {
        std::fprintf(stderr, "petpeek-catalog: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

static std::int64_t pragma_value(sqlite3 *db, const char *sql)
{
    Statement pragma(db, sql);
    return pragma.step() == SQLITE_ROW ? pragma.integer(0) : 0;
}

static bool has_tables(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_schema");
    return count.step() == SQLITE_ROW && count.integer(0) > 0;
}

// The folders above a catalogue at the default place, which XDG says to
// make with mode 0700 when they are missing.
static void make_folders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

static std::string shown_path(const std::string &path)
{
    return outside_text(path, locale_display_form());
}

sqlite3 *open_catalogue(const std::string &path, bool create, std::string &message)
{
    struct stat status;
    const bool there = stat(path.c_str(), &status) == 0;
    if (!there && !create) {
        message = "no catalogue at " + shown_path(path) + "; make one with: petpeek-catalog update DIR...";
        return nullptr;
    }
    if (!there)
        make_folders(path);
    // SQLite's count of its memory takes one lock for the whole process
    // on every allocation, which the update's threads would queue on.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
    sqlite3 *db = nullptr;
    // Each connection is used by one thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        message = shown_path(path) + ": " + (db ? sqlite3_errmsg(db) : std::strerror(ENOMEM));
        sqlite3_close(db);
        return nullptr;
    }
    // A search waits for an update's commit rather than failing.
    sqlite3_busy_timeout(db, 10000);
    std::string error;
    // A file that is not SQLite fails at its first read.
    if (!execute(db, "SELECT count(*) FROM sqlite_schema", error)) {
        message = shown_path(path) + ": not a petpeek catalogue (" + error + ")";
        sqlite3_close(db);
        return nullptr;
    }
    if (has_tables(db)) {
        const std::int64_t id = pragma_value(db, "PRAGMA application_id");
        const std::int64_t version = pragma_value(db, "PRAGMA user_version");
        if (id != catalogue_application_id) {
            message = shown_path(path) + ": not a petpeek catalogue";
        } else if (version == catalogue_unread_version) {
            // Migrated by forgetting each file's time, so that the next
            // update reads every file again (and counts it changed), the
            // files on its disks and tapes with it; in one transaction.
            const std::string migrate = "BEGIN IMMEDIATE; UPDATE scanned SET mtime_ns = -1; PRAGMA user_version = " +
                                        std::to_string(catalogue_schema_version) + "; COMMIT;";
            if (!execute(db, migrate.c_str(), error))
                message = shown_path(path) + ": " + error;
        } else if (version != catalogue_schema_version) {
            message = shown_path(path) + ": a catalogue of another petpeek-catalog (schema " +
                      std::to_string(version) + ", this one reads " + std::to_string(catalogue_schema_version) +
                      "); move it aside and run petpeek-catalog update again to build it anew";
        }
        if (!message.empty()) {
            sqlite3_close(db);
            return nullptr;
        }
    } else {
        // Made whole in one transaction, so that a catalogue never has
        // half a schema.
        const std::string make = "BEGIN IMMEDIATE;" + std::string(schema) + "PRAGMA application_id = " +
                                 std::to_string(catalogue_application_id) +
                                 "; PRAGMA user_version = " + std::to_string(catalogue_schema_version) +
                                 "; COMMIT;";
        if (!execute(db, "PRAGMA journal_mode = WAL", error) || !execute(db, make.c_str(), error)) {
            message = shown_path(path) + ": " + error;
            sqlite3_close(db);
            return nullptr;
        }
    }
    // Each connection's own settings. NORMAL: in WAL mode a commit
    // survives the program being killed; only a power cut may lose the
    // last ones, and never leaves half of one.
    if (!execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON", error)) {
        message = shown_path(path) + ": " + error;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

void close_catalogue(sqlite3 *db)
{
    sqlite3_close(db);
}
