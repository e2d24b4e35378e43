// Opening a catalogue: where it lives by default, its schema, the version
// check, WAL mode; and the one statement helper that every query uses.
#include "catalog/catalog_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_digest.h"
#include "cli/terminal.h"
#include "disk/disk_image.h"
#include "notes/outside_text.h"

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
    // Our own statements: a failure here is a catalogue whose schema
    // cannot be read, or a fault of the program.
    if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK)
        throw CatalogueFailure{failure_text(db)};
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

int Statement::step()
{
    return sqlite3_step(handle);
}

void Statement::run()
{
    if (sqlite3_step(handle) != SQLITE_DONE)
        throw CatalogueFailure{failure_text(sqlite3_db_handle(handle))};
}

bool Statement::row()
{
    const int result = sqlite3_step(handle);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw CatalogueFailure{failure_text(sqlite3_db_handle(handle))};
    return result == SQLITE_ROW;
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

// The errno of the last failed system call on the catalogue's files.
// SQLite keeps it for the connection only for some failures (and not for
// a write to the -wal past a file size limit), but each file keeps its
// own: the -wal's (which SQLite gives as the journal), then the file's.
static int last_errno(sqlite3 *db)
{
    if (const int system = sqlite3_system_errno(db))
        return system;
    int value = 0;
    sqlite3_file *journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal &&
        journal->pMethods && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &value) == SQLITE_OK &&
        value != 0)
        return value;
    value = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &value) == SQLITE_OK ? value : 0;
}

std::string failure_text(sqlite3 *db)
{
    const int code = sqlite3_errcode(db) & 0xFF;
    // A damaged catalogue, whatever part of it SQLite was reading: its
    // message may name only that part ("vtable constructor failed").
    if (code == SQLITE_CORRUPT)
        return sqlite3_errstr(SQLITE_CORRUPT);
    std::string text = sqlite3_errmsg(db);
    const int system = code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_FULL ||
                               code == SQLITE_READONLY || code == SQLITE_PERM
                           ? last_errno(db)
                           : 0;
    // The system's reason, for the failures that come from a system call
    // (a full disk, a file size limit, a folder that cannot be written);
    // "disk I/O error" alone does not say which.
    if (system != 0)
        text += std::string(" (") + std::strerror(system) + ")";
    else if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY)
        text += " (its folder cannot be written)";
    return text;
}

void must_execute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return;
    sqlite3_free(error);
    throw CatalogueFailure{failure_text(db)};
}

// scanned: one row per file on the host that was looked at, with what
// tells a re-run whether it changed; seen is the number of the last
// update that found it. files: one row per C64 file in it; its ids only
// grow (AUTOINCREMENT), so that the rows a transaction added are those
// above the largest id at its start. name_typed is a C64 name as it is
// typed (typed_name: shifted letters and lower-case ASCII as the letters
// they are), where that differs from its display form, and "" elsewhere;
// name_ascii, disk_ascii and stored_name are "" where they are the display
// form itself, as most are, and sha1 is the digest's 20 bytes, indexed by
// its first 8: every byte of a row costs a million times over.
// files_text: the full-text index of the texts that files_indexed gives
// of each file: its name as typed and in its display form, and its
// disk's name and ID, a tune's texts and the listing; trigram, so that a
// query finds any three or more letters inside a word, as in POKE53280 or
// ELITE128, and the beginning of a text (^ELI). New rows go into it by
// index_new_files, one statement for all that a transaction added: FTS5
// writes out what it holds at the end of every statement, so that a
// statement per file (a trigger) would cost the update most of its time.
// The ASCII forms are not in it: a query typed in ASCII finds the same
// letters in the display form, and every column indexed costs time on
// every file. Nor are the columns' sizes (columnsize=0), which only
// ranking would read.
#define FILES_INDEXED_NAME "CASE WHEN name_typed = '' THEN name ELSE name_typed || char(10) || name END"
// The full-text index, the view it reads and the trigger that takes a
// dropped file out of it: made with the catalogue, and anew when an older
// one is migrated. The columns, in this order, are those that
// index_new_files fills.
static const char index_schema[] = R"sql(
CREATE VIEW files_indexed(id, name, disk, disk_id, tune, author, released, basic, class, description) AS
    SELECT id, )sql" FILES_INDEXED_NAME R"sql(, disk, disk_id, tune, author, released, basic, class, description
    FROM files;
CREATE VIRTUAL TABLE files_text USING fts5(
    name, disk, disk_id, tune, author, released, basic, class, description,
    content='files_indexed', content_rowid='id', tokenize='trigram', columnsize=0);
CREATE TRIGGER files_dropped AFTER DELETE ON files BEGIN
    INSERT INTO files_text(files_text, rowid, name, disk, disk_id, tune, author, released, basic, class, description)
    VALUES ('delete', old.id, )sql" "CASE WHEN old.name_typed = '' THEN old.name ELSE old.name_typed || char(10) || old.name END"
    R"sql(, old.disk, old.disk_id, old.tune, old.author, old.released, old.basic,
            old.class, old.description);
END;
)sql";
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
    sha1 BLOB NOT NULL,
    crc32 TEXT NOT NULL,
    class TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    name_typed TEXT NOT NULL DEFAULT '');
CREATE INDEX files_by_scanned ON files(scanned_id);
CREATE INDEX files_by_sha1 ON files(substr(sha1, 1, 8));
)sql";

// problems: what updates could not read, one row for each name in
// their summaries, as the summary gives it: of a file on the host (its
// archive or member refused), kept while the file is, or of none (a
// folder or a file that could not be opened), found again by the next
// update below it.
static const char problems_schema[] = R"sql(
CREATE TABLE IF NOT EXISTS problems(
    path BLOB NOT NULL,
    text BLOB NOT NULL,
    scanned_id INTEGER REFERENCES scanned(id) ON DELETE CASCADE);
CREATE INDEX IF NOT EXISTS problems_by_path ON problems(path);
CREATE INDEX IF NOT EXISTS problems_by_scanned ON problems(scanned_id);
)sql";

std::int64_t last_file_id(sqlite3 *db)
{
    Statement last(db, "SELECT coalesce(max(id), 0) FROM main.files");
    return last.row() ? last.integer(0) : 0;
}

void index_new_files(sqlite3 *db, std::int64_t after)
{
    Statement index(db, "INSERT INTO main.files_text(rowid, name, disk, disk_id, tune, author, released, basic, "
                        "class, description) SELECT id, name, disk, disk_id, tune, author, released, basic, "
                        "class, description FROM main.files_indexed WHERE id > ?1");
    index.bind(1, after);
    index.run();
}

static std::int64_t pragma_value(sqlite3 *db, const char *sql)
{
    Statement pragma(db, sql);
    return pragma.row() ? pragma.integer(0) : 0;
}

bool has_geos_texts(sqlite3 *db, const char *schema_name)
{
    Statement columns(db, "SELECT count(*) FROM pragma_table_info('files', ?1) WHERE name = 'class'");
    columns.bind(1, std::string(schema_name));
    return columns.row() && columns.integer(0) > 0;
}

static bool has_tables(sqlite3 *db)
{
    Statement count(db, "SELECT count(*) FROM sqlite_schema");
    return count.row() && count.integer(0) > 0;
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

// The path as an SQLite URI, so that a query may say how to open it: each
// byte but the unreserved ones and '/' as %XX, so that a '?', '#' or '%'
// in a name stays part of it.
static std::string uri_of(const std::string &path, const char *query)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '/' || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 0x0F];
        }
    }
    return uri + query;
}

// A connection that has read the catalogue's schema, or null with the
// error and its primary code.
static sqlite3 *connect(const std::string &path, int flags, const char *query, std::string &error, int &code)
{
    sqlite3 *db = nullptr;
    // Each connection is used by one thread at a time.
    const int opened =
        sqlite3_open_v2(uri_of(path, query).c_str(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (opened == SQLITE_OK) {
        // A search waits for an update's commit rather than failing.
        sqlite3_busy_timeout(db, 10000);
        // A file that is not SQLite fails at its first read.
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
        code = sqlite3_errcode(db) & 0xFF;
        error = failure_text(db);
    } else {
        code = opened & 0xFF;
        error = db ? failure_text(db) : std::strerror(ENOMEM);
    }
    sqlite3_close(db);
    return nullptr;
}

// SQL's bytes_of_hex(sha1), for the migration and a merge of a catalogue
// of an older schema, whose SHA-1s are hex digits.
static void sha1_bytes_function(sqlite3_context *context, int, sqlite3_value **values)
{
    const unsigned char *text = sqlite3_value_text(values[0]);
    const std::string bytes = bytes_of_hex(text ? reinterpret_cast<const char *>(text) : "");
    sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// SQL's typed_name(stored_name), for the migration.
static void typed_name_function(sqlite3_context *context, int, sqlite3_value **values)
{
    const void *bytes = sqlite3_value_blob(values[0]);
    const int size = sqlite3_value_bytes(values[0]);
    const std::string typed = bytes ? typed_name(static_cast<const std::uint8_t *>(bytes), static_cast<unsigned>(size)) : "";
    sqlite3_result_text(context, typed.data(), static_cast<int>(typed.size()), SQLITE_TRANSIENT);
}

void add_older_schema_functions(sqlite3 *db)
{
    if (sqlite3_create_function(db, "petpeek_typed_name", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                typed_name_function, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(db, "petpeek_sha1_bytes", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                sha1_bytes_function, nullptr, nullptr) != SQLITE_OK)
        throw CatalogueFailure{failure_text(db)};
}

std::int64_t catalogue_version(sqlite3 *db, const char *schema)
{
    return pragma_value(db, (std::string("PRAGMA ") + schema + ".user_version").c_str());
}

bool has_typed_names(sqlite3 *db, const char *schema)
{
    return catalogue_version(db, schema) == catalogue_schema_version;
}

// Whether the files of a catalogue that is being migrated have name_typed
// already (a test's catalogue of this schema under an older version).
static bool has_typed_column(sqlite3 *db)
{
    Statement column(db, "SELECT count(*) FROM pragma_table_info('files') WHERE name = 'name_typed'");
    return column.row() && column.integer(0) > 0;
}

// A catalogue of an older schema brought to this one: the GEOS texts'
// columns (empty) where it lacks them; each C64 name on a disk or a tape
// (whose type the directory gives) and in a PC64 file given its typed
// form; each SHA-1 as its bytes; and the index made anew from
// files_indexed. Those made before the GEOS texts (or before the files on
// disks and tapes) also forget each file's time, so that the next update
// reads every file again (and counts it changed), the files on its disks
// and tapes with it; those of catalogue_untyped_version need no file
// read again.
static void migrate(sqlite3 *db, std::int64_t version)
{
    add_older_schema_functions(db);
    must_execute(db, "BEGIN IMMEDIATE");
    if (!has_geos_texts(db, "main"))
        must_execute(db, "ALTER TABLE files ADD COLUMN class TEXT NOT NULL DEFAULT '';"
                         "ALTER TABLE files ADD COLUMN description TEXT NOT NULL DEFAULT ''");
    if (!has_typed_column(db))
        must_execute(db, "ALTER TABLE files ADD COLUMN name_typed TEXT NOT NULL DEFAULT ''");
    std::string steps = std::string("UPDATE files SET name_typed = ") + older_typed_name_sql + ";"
                        // What this schema keeps as "" or as bytes.
                        "UPDATE files SET sha1 = petpeek_sha1_bytes(sha1),"
                        "  name_ascii = CASE WHEN name_ascii = name THEN '' ELSE name_ascii END,"
                        "  disk_ascii = CASE WHEN disk_ascii = disk THEN '' ELSE disk_ascii END,"
                        "  stored_name = CASE WHEN stored_name = CAST(name AS BLOB) THEN X'' ELSE stored_name END"
                        "  WHERE typeof(sha1) = 'text';"
                        // dupes finds the files that share a SHA-1 by its
                        // first 8 bytes, enough to tell a million apart.
                        "DROP INDEX IF EXISTS files_by_sha1;"
                        "CREATE INDEX files_by_sha1 ON files(substr(sha1, 1, 8));"
                        "DROP TRIGGER IF EXISTS files_dropped; DROP TABLE IF EXISTS files_text;"
                        "DROP VIEW IF EXISTS files_indexed;";
    steps += index_schema;
    steps += "INSERT INTO files_text(files_text) VALUES ('rebuild');";
    if (version == catalogue_unread_version || version == catalogue_before_geos_version)
        steps += "UPDATE scanned SET mtime_ns = -1;";
    steps += "PRAGMA user_version = " + std::to_string(catalogue_schema_version) + "; COMMIT;";
    must_execute(db, steps.c_str());
}

// The catalogue's schema and version, made or migrated when it is to be
// written; false with message when it is not one this program reads.
static bool check_catalogue(sqlite3 *db, const std::string &path, CatalogueUse use, std::string &message)
{
    const std::int64_t id = pragma_value(db, "PRAGMA application_id");
    if (!has_tables(db)) {
        if (id != 0 && id != catalogue_application_id) {
            message = shown_path(path) + ": not a petpeek catalogue";
            return false;
        }
        // Being made by an update that has just begun, or a file that no
        // update filled: either way, no catalogue yet.
        if (use == CATALOGUE_READ) {
            message = "no catalogue at " + shown_path(path) + "; make one with: petpeek-catalog update DIR...";
            return false;
        }
        // Made whole in one transaction, so that a catalogue never has
        // half a schema; and only if it has none when the transaction
        // holds the file, so that whatever else made it first, it is
        // made once.
        must_execute(db, "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE");
        if (!has_tables(db)) {
            const std::string make = std::string(schema) + index_schema + "PRAGMA application_id = " +
                                     std::to_string(catalogue_application_id) +
                                     "; PRAGMA user_version = " + std::to_string(catalogue_schema_version) + ";";
            must_execute(db, make.c_str());
        }
        must_execute(db, "COMMIT");
        return check_catalogue(db, path, use, message);
    }
    const std::int64_t version = pragma_value(db, "PRAGMA user_version");
    if (id != catalogue_application_id) {
        message = shown_path(path) + ": not a petpeek catalogue";
    } else if (version == catalogue_unread_version || version == catalogue_before_geos_version ||
               version == catalogue_untyped_version) {
        // Read as it is; migrated when it is to be written, in one
        // transaction.
        if (use == CATALOGUE_WRITE)
            migrate(db, version);
    } else if (version != catalogue_schema_version) {
        message = shown_path(path) + ": a catalogue of another petpeek-catalog (schema " + std::to_string(version) +
                  ", this one reads " + std::to_string(catalogue_schema_version) +
                  "); move it aside and run petpeek-catalog update again to build it anew";
    }
    if (!message.empty())
        return false;
    if (use == CATALOGUE_WRITE) {
        // What updates could not read, for petpeek-catalog problems: a
        // table that the catalogues made before it lack until written.
        must_execute(db, problems_schema);
        // The writer's own settings. NORMAL: in WAL mode a commit
        // survives the program being killed; only a power cut may lose
        // the last ones, and never leaves half of one.
        must_execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    }
    return true;
}

sqlite3 *open_catalogue(const std::string &path, CatalogueUse use, std::string &message)
{
    struct stat status;
    if (use == CATALOGUE_READ && stat(path.c_str(), &status) != 0) {
        message = "no catalogue at " + shown_path(path) + "; make one with: petpeek-catalog update DIR...";
        return nullptr;
    }
    // SQLite's count of its memory takes one lock for the whole process
    // on every allocation, which the update's threads would queue on.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
    std::string error;
    int code = SQLITE_OK;
    sqlite3 *db = nullptr;
    if (use == CATALOGUE_READ) {
        // Where the catalogue and its folder can be written, it is opened
        // for writing though only read, so that the last connection to
        // close takes away the -wal and -shm files that reading in WAL
        // mode makes; a read-only one would leave them behind.
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        if (access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0)
            db = connect(path, SQLITE_OPEN_READWRITE, "", error, code);
        if (!db)
            db = connect(path, SQLITE_OPEN_READONLY, "", error, code);
        // A folder (or medium) that cannot be written, and so cannot hold
        // the -wal and -shm files that reading a catalogue in WAL mode
        // needs: the catalogue is read as it stands, which no update can
        // change while its folder stays so.
        if (!db && (code == SQLITE_CANTOPEN || code == SQLITE_READONLY))
            db = connect(path, SQLITE_OPEN_READONLY, "?immutable=1", error, code);
    } else {
        db = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "", error, code);
    }
    if (!db) {
        message = shown_path(path) + (code == SQLITE_NOTADB ? ": not a petpeek catalogue (" + error + ")" : ": " + error);
        return nullptr;
    }
    try {
        if (check_catalogue(db, path, use, message))
            return db;
    } catch (const CatalogueFailure &failure) {
        message = shown_path(path) + ": " + failure.message;
    }
    sqlite3_close(db);
    return nullptr;
}

// The byte of the catalogue file that a writer locks: one that SQLite
// never locks (its locks are on the -shm file and on the bytes from
// 0x40000000 to 0x400001FF), so that the lock stands beside SQLite's own.
// An open file description's lock (F_OFD_SETLK), not a process's: closing
// any descriptor of a file ends every lock that its process holds on it
// by fcntl, SQLite's too, and this one is apart from SQLite's.
constexpr off_t writer_lock_byte = 0x40001000;

int hold_catalogue(const std::string &path, bool wait, std::string &message)
{
    struct stat status;
    const bool there = stat(path.c_str(), &status) == 0;
    if (!there)
        make_folders(path);
    // The mode SQLite makes its files with.
    const int held = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (held < 0) {
        message = shown_path(path) + (there ? ": cannot be written (" : ": cannot be made (") + std::strerror(errno) + ")";
        return -1;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = writer_lock_byte;
    lock.l_len = 1;
    if (fcntl(held, F_OFD_SETLK, &lock) == 0)
        return held;
    if (errno == EAGAIN || errno == EACCES) {
        if (!wait) {
            message = shown_path(path) + ": another update or merge is writing it";
            close(held);
            return -1;
        }
        std::fprintf(stderr, "petpeek-catalog: %s: another update or merge is writing it; waiting for it to end\n",
                     shown_path(path).c_str());
        int result;
        while ((result = fcntl(held, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
        }
        if (result == 0)
            return held;
    }
    message = shown_path(path) + ": cannot be locked (" + std::strerror(errno) + ")";
    close(held);
    return -1;
}

void release_catalogue(int held)
{
    close(held);
}

void close_catalogue(sqlite3 *db)
{
    sqlite3_close(db);
}
