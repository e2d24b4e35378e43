// find, dupes and merge: every query with its values bound, names and
// paths written in the display form of the user's locale.
#include "catalog/catalog_query.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_digest.h"
#include "catalog/catalog_entry.h"
#include "catalog/catalog_search.h"
#include "catalog/catalog_store.h"
#include "cli/terminal.h"
#include "notes/outside_text.h"

// An empty inner adds no "::", so a plain file keeps its bare path: "/a/games.zip" with inner
// "disk.d64::ELITE" gives "/a/games.zip::disk.d64::ELITE". The result still holds raw bytes, so
// find and dupes pass it through outside_text before writing it.
std::string place_of(const std::string &path, const std::string &inner)
{
    return inner.empty() ? path : path + "::" + inner;
}

std::string json_string(const std::string &bytes)
{
    std::string json = "\"";
    for (std::size_t at = 0; at < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = valid_utf8_length(bytes, at);
        char escape[8];
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else if (is_utf8_c1_control(bytes, at)) {
            // U+0080 to U+009F, the C1 controls: CSI (U+009B) acts on
            // many terminals as ESC [ does.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(bytes[at + 1]));
            json += escape;
            at += 2;
            continue;
        } else if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", c);
            json += escape;
            ++at;
            continue;
        } else {
            json.append(bytes, at, length);
            at += length;
            continue;
        }
        ++at;
    }
    return json + "\"";
}

static void write_text(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

static std::string hex_of(const std::string &bytes)
{
    return hex_of(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

// A SHA-1 as hex: the catalogue keeps its 20 bytes, one of an older
// schema its 40 digits.
static std::string digest_text(Statement &row, int column)
{
    return sqlite3_column_type(row.handle, column) == SQLITE_BLOB ? hex_of(row.text(column)) : row.text(column);
}

// Keeps a missing block count or load address apart from a real 0, since integer() would give 0
// for NULL as well.
static std::string json_number(Statement &row, int column)
{
    return row.is_null(column) ? "null" : std::to_string(row.integer(column));
}

static void write_json_match(Statement &row)
{
    std::string line = "{\"path\":" + json_string(row.text(0)) + ",\"inner\":" + json_string(row.text(1)) +
                       ",\"kind\":" + json_string(row.text(2)) + ",\"name\":" + json_string(row.text(3)) +
                       ",\"name_ascii\":" + json_string(row.text(4)) + ",\"name_hex\":\"" +
                       hex_of(row.text(16)) + "\",\"size\":" + std::to_string(row.integer(5)) +
                       ",\"type\":" + json_string(row.text(6)) + ",\"blocks\":" + json_number(row, 7) +
                       ",\"load_address\":" + json_number(row, 8) + ",\"disk\":" + json_string(row.text(9)) +
                       ",\"disk_id\":" + json_string(row.text(10)) + ",\"tune\":" + json_string(row.text(11)) +
                       ",\"author\":" + json_string(row.text(12)) + ",\"released\":" +
                       json_string(row.text(13)) + ",\"sha1\":" + json_string(digest_text(row, 14)) +
                       ",\"crc32\":" + json_string(row.text(15)) + ",\"class\":" + json_string(row.text(17)) +
                       ",\"description\":" + json_string(row.text(18)) + "}\n";
    write_text(line);
}

// A file's ASCII form and stored bytes: the catalogue keeps "" for each
// where it is the display form itself.
#define ASCII_NAME "CASE WHEN f.name_ascii = '' THEN f.name ELSE f.name_ascii END"
#define STORED_NAME "CASE WHEN length(f.stored_name) = 0 THEN CAST(f.name AS BLOB) ELSE f.stored_name END"

// SQL's pattern_finds(pattern, stored_name, path, inner), for find.
static void pattern_function(sqlite3_context *context, int, sqlite3_value **values)
{
    std::string texts[4];
    for (int i = 0; i < 4; ++i) {
        const void *bytes = sqlite3_value_blob(values[i]);
        if (bytes)
            texts[i].assign(static_cast<const char *>(bytes), static_cast<std::size_t>(sqlite3_value_bytes(values[i])));
    }
    sqlite3_result_int(context, pattern_finds(texts[0], texts[1], texts[2], texts[3]) ? 1 : 0);
}

// A text for LIKE to find anywhere, its own "%", "_" and "\" as they are.
static std::string like_anywhere(const std::string &text)
{
    std::string like = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            like += '\\';
        like += c;
    }
    return like + "%";
}

// Up to this many answers are sorted by their places once all are found;
// more are found in the order of the places, so that the first appears
// at once, however many there are.
constexpr std::int64_t sorted_answers = 10000;
// Lines written and not yet sent wait at most this long: SQLite's
// progress handler looks at the clock while it searches for the next.
constexpr auto longest_wait = std::chrono::milliseconds(100);
struct WaitingLines {
    bool waiting = false;
    std::chrono::steady_clock::time_point since;
};

static int send_waiting_lines(void *data)
{
    WaitingLines &lines = *static_cast<WaitingLines *>(data);
    if (lines.waiting && std::chrono::steady_clock::now() - lines.since > longest_wait) {
        std::fflush(stdout);
        lines.waiting = false;
    }
    return 0;
}

// The ids of the files that an FTS5 query finds, as a JSON array, when
// there are no more than count of them; "" when there are more, or when
// FTS5 cannot read the query (which the statement below then finds).
// The index is read once for a short answer: a phrase whose trigrams are
// in every row takes most of a search's time.
static std::string few_answers(sqlite3 *db, const std::string &match, std::int64_t count)
{
    Statement found(db, "SELECT rowid FROM files_text WHERE files_text MATCH ?1");
    found.bind(1, match);
    std::string ids = "[";
    std::int64_t found_count = 0;
    int step;
    while ((step = found.step()) == SQLITE_ROW) {
        if (++found_count > count)
            return "";
        if (found_count > 1)
            ids += ',';
        ids += std::to_string(found.integer(0));
    }
    return step == SQLITE_DONE ? ids + "]" : "";
}

// What a malformed query's line adds: the columns there are, or how a
// phrase is quoted, and that a name needs no quoting at all.
static const char unknown_column_hint[] =
    "; the columns are name, disk, disk_id, tune, author, released, basic, class and description";
static const char malformed_hint[] =
    "; in the query language, put a phrase in double quotes, as in 'name:\"R-TYPE\" OR author:\"Rob Hubbard\"', "
    "or give a name alone to find it as typed";

// The line for a query that cannot be answered or that FTS5 cannot read,
// and the status of a malformed query.
static int refuse_query(const std::string &why, DisplayForm form)
{
    std::fprintf(stderr, "petpeek-catalog: %s\n", outside_text(why, form).c_str());
    return 2;
}

int find_files(sqlite3 *db, const FindRequest &request)
{
    const DisplayForm form = locale_display_form();
    const SearchPlan plan = plan_search(request.query);
    if (!plan.problem.empty())
        return refuse_query(plan.problem, form);
    // A catalogue of an older schema has no typed names, and one made
    // before the GEOS texts has none of them, until it is written (see
    // catalogue_before_geos_version).
    const std::int64_t version = catalogue_version(db);
    const std::string typed = version == catalogue_schema_version ? "f.name_typed" : "''";
    const bool geos_texts = version >= catalogue_untyped_version || has_geos_texts(db, "main");
    std::string conditions = "(?2 IS NULL OR f.kind = ?2)";
    if (!plan.pattern.empty()) {
        if (sqlite3_create_function(db, "petpeek_pattern_finds", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    pattern_function, nullptr, nullptr) != SQLITE_OK)
            throw CatalogueFailure{failure_text(db)};
        conditions += " AND petpeek_pattern_finds(?3, " STORED_NAME ", s.path, f.inner)";
    }
    if (!plan.part.empty())
        conditions += " AND (f.name LIKE ?4 ESCAPE '\\' OR " + typed + " LIKE ?4 ESCAPE '\\')";
    const std::string columns = std::string("SELECT s.path, f.inner, f.kind, f.name, " ASCII_NAME
                                            ", f.size, f.type, f.blocks, f.load_address, f.disk, f.disk_id, f.tune, "
                                            "f.author, f.released, f.sha1, f.crc32, " STORED_NAME ", ") +
                                (geos_texts ? "f.class, f.description " : "'', '' ");
    std::string sql;
    // A short answer: its files by their ids, sorted. A long one (or a
    // query that FTS5 cannot read, which fails at the first step below):
    // every place in order, the index read as the statement starts.
    const std::string few = plan.match.empty() ? "" : few_answers(db, plan.match, sorted_answers);
    if (!few.empty())
        sql = columns + "FROM files f JOIN scanned s ON s.id = f.scanned_id "
                        "WHERE f.id IN (SELECT value FROM json_each(?5)) AND " + conditions + " ORDER BY s.path, f.inner";
    else
        // Each place in the order of the paths' index, and its files
        // sorted among themselves: the "+" keeps SQLite from taking the
        // answers for the files' index.
        sql = columns + "FROM scanned s CROSS JOIN files f ON f.scanned_id = s.id WHERE " +
              (plan.match.empty() ? "" : "+f.id IN (SELECT rowid FROM files_text WHERE files_text MATCH ?1) AND ") +
              conditions + " ORDER BY s.path, f.inner";
    Statement find(db, sql.c_str());
    if (!few.empty())
        find.bind(5, few);
    else if (!plan.match.empty())
        find.bind(1, plan.match);
    if (request.by_kind)
        find.bind(2, std::string(kind_name(request.kind)));
    if (!plan.pattern.empty())
        find.bind(3, plan.pattern);
    if (!plan.part.empty())
        find.bind(4, like_anywhere(plan.part));
    bool any = false;
    std::string last_path;
    WaitingLines waiting;
    sqlite3_progress_handler(db, 1000, send_waiting_lines, &waiting);
    int step;
    while ((step = find.step()) == SQLITE_ROW) {
        const std::string path = find.text(0);
        switch (request.format) {
        case FIND_PATHS:
            // Several files in one archive: its path once.
            if (!any || path != last_path) {
                write_text(path);
                std::putchar('\0');
            }
            break;
        case FIND_JSON:
            write_json_match(find);
            break;
        case FIND_LINES:
            // Every field in the display form: the names were made so by
            // update, but a catalogue merged from elsewhere may hold any
            // bytes, and none may act on a terminal.
            write_text(outside_text(place_of(path, find.text(1)), form) + "\t" + outside_text(find.text(2), form) +
                       "\t" + outside_text(form == DISPLAY_UTF8 ? find.text(3) : find.text(4), form) + "\n");
            break;
        }
        // Each line as it is found, for a reader at the other end of a
        // pipe as for a terminal: the first at once, and the others
        // within a tenth of a second, so that a long answer is not
        // written a line at a time.
        if (!any) {
            std::fflush(stdout);
        } else if (!waiting.waiting) {
            waiting.waiting = true;
            waiting.since = std::chrono::steady_clock::now();
        } else {
            send_waiting_lines(&waiting);
        }
        any = true;
        last_path = path;
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    std::fflush(stdout);
    // FTS5 gives SQLITE_ERROR for a query it cannot read; anything else
    // (a damaged catalogue, an I/O error) is the catalogue's failure.
    // SQLite's message quotes the query, as the user typed it.
    if (step != SQLITE_DONE && sqlite3_errcode(db) == SQLITE_ERROR) {
        const std::string message = sqlite3_errmsg(db);
        return refuse_query("malformed query: " + message +
                                (message.rfind("no such column", 0) == 0 ? unknown_column_hint : malformed_hint),
                            form);
    }
    if (step != SQLITE_DONE)
        throw CatalogueFailure{failure_text(db)};
    return any ? 0 : 1;
}

int list_dupes(sqlite3 *db, bool by_kind, CatalogKind kind)
{
    // The index holds each SHA-1's first 8 bytes (a catalogue of an older
    // schema, the whole of its digits): the files that share them, in the
    // order of their SHA-1s, make a group when the whole SHA-1 is shared.
    const std::string key = has_typed_names(db) ? "substr(sha1, 1, 8)" : "sha1";
    const std::string sql = "SELECT f.sha1, f.crc32, f.size, s.path, f.inner FROM files f JOIN scanned s ON s.id = "
                            "f.scanned_id WHERE (?1 IS NULL OR f.kind = ?1) AND " + key + " IN (SELECT " + key +
                            " FROM files WHERE (?1 IS NULL OR kind = ?1) GROUP BY " + key +
                            " HAVING count(*) > 1) ORDER BY f.sha1, s.path, f.inner";
    Statement dupes(db, sql.c_str());
    if (by_kind)
        dupes.bind(1, std::string(kind_name(kind)));
    const DisplayForm form = locale_display_form();
    bool any = false;
    std::string group, head;
    std::vector<std::string> places;
    const auto write_group = [&] {
        if (places.size() < 2)
            return;
        write_text((any ? "\n" : "") + head);
        for (const std::string &place : places)
            write_text(place);
        any = true;
    };
    while (dupes.row()) {
        const std::string sha1 = digest_text(dupes, 0);
        if (sha1 != group) {
            write_group();
            places.clear();
            head = outside_text(sha1 + "  " + dupes.text(1), form) + "  " + std::to_string(dupes.integer(2)) + " bytes\n";
            group = sha1;
        }
        places.push_back("    " + outside_text(place_of(dupes.text(3), dupes.text(4)), form) + "\n");
    }
    write_group();
    std::fflush(stdout);
    return any ? 0 : 1;
}

int list_problems(sqlite3 *db)
{
    // A catalogue made before problems were kept has none until its next
    // update.
    Statement kept(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'problems'");
    if (!kept.row() || kept.integer(0) == 0)
        return 1;
    Statement problems(db, "SELECT text FROM problems ORDER BY path, text");
    const DisplayForm form = locale_display_form();
    bool any = false;
    while (problems.row()) {
        write_text(outside_text(problems.text(0), form) + "\n");
        any = true;
    }
    std::fflush(stdout);
    return any ? 0 : 1;
}

int merge_catalogue(sqlite3 *db, const std::string &path, const std::string &other)
{
    std::string message;
    char *ours = realpath(path.c_str(), nullptr);
    char *theirs = realpath(other.c_str(), nullptr);
    const bool same = ours && theirs && std::string(ours) == theirs;
    std::free(ours);
    std::free(theirs);
    const DisplayForm form = locale_display_form();
    if (same) {
        std::fprintf(stderr, "petpeek-catalog: %s: is this catalogue\n", outside_text(other, form).c_str());
        return 1;
    }
    // Its version is checked as any catalogue's is.
    sqlite3 *checked = open_catalogue(other, CATALOGUE_READ, message);
    if (!checked) {
        std::fprintf(stderr, "petpeek-catalog: %s\n", outside_text(message, locale_display_form()).c_str());
        return 1;
    }
    close_catalogue(checked);
    {
        Statement attach(db, "ATTACH DATABASE ?1 AS other");
        attach.bind(1, other);
        if (attach.step() != SQLITE_DONE) {
            // SQLite's message may name the file.
            std::fprintf(stderr, "petpeek-catalog: %s: %s\n", outside_text(other, form).c_str(),
                         outside_text(sqlite3_errmsg(db), form).c_str());
            return 1;
        }
    }
    // A catalogue of an older schema has no typed names, and its SHA-1s
    // are hex digits: its files have this schema's made from their own
    // columns. One made before the GEOS texts gives its files none, and
    // forgets their times, so that the next update reads them again.
    const bool older = !has_typed_names(db, "other");
    const bool geos_texts = has_geos_texts(db, "other");
    if (older)
        add_older_schema_functions(db);
    const std::string merge =
        std::string("DELETE FROM main.files WHERE scanned_id IN (SELECT id FROM main.scanned "
                    "  WHERE path IN (SELECT path FROM other.scanned));"
                    "DELETE FROM main.scanned WHERE path IN (SELECT path FROM other.scanned);"
                    "INSERT INTO main.scanned(path, size, mtime_ns, seen) SELECT path, size, ") +
        (geos_texts ? "mtime_ns" : "-1") +
        ", 0 FROM other.scanned;"
        "INSERT INTO main.files(scanned_id, inner, kind, size, stored_name, name, name_ascii, type, blocks,"
        "  load_address, disk, disk_ascii, disk_id, tune, author, released, basic, sha1, crc32, class, description,"
        "  name_typed)"
        "  SELECT m.id, f.inner, f.kind, f.size, f.stored_name, f.name, f.name_ascii, f.type, f.blocks,"
        "  f.load_address, f.disk, f.disk_ascii, f.disk_id, f.tune, f.author, f.released, f.basic, " +
        (older ? "petpeek_sha1_bytes(f.sha1), " : "f.sha1, ") + "f.crc32, " +
        (geos_texts ? "f.class, f.description, " : "'', '', ") +
        (older ? std::string(older_typed_name_sql) : std::string("f.name_typed")) +
        "  FROM other.files f JOIN other.scanned o ON o.id = f.scanned_id JOIN main.scanned m ON m.path = o.path;";
    std::int64_t count = 0;
    // One transaction: the files and their index go in together. A
    // failure is this catalogue's (a full disk, or damage), unless it is
    // damage that SQLite's check finds in the other.
    try {
        Statement files(db, "SELECT count(*) FROM other.scanned");
        if (files.row())
            count = files.integer(0);
        must_execute(db, "BEGIN IMMEDIATE");
        const std::int64_t indexed = last_file_id(db);
        must_execute(db, merge.c_str());
        index_new_files(db, indexed);
        must_execute(db, "COMMIT");
    } catch (const CatalogueFailure &failure) {
        std::string ignored;
        execute(db, "ROLLBACK", ignored);
        bool theirs = false;
        if (failure.message == sqlite3_errstr(SQLITE_CORRUPT)) {
            sqlite3_stmt *check = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA other.quick_check(1)", -1, &check, nullptr) == SQLITE_OK) {
                const int result = sqlite3_step(check);
                const unsigned char *verdict = result == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
                theirs = !verdict || std::strcmp(reinterpret_cast<const char *>(verdict), "ok") != 0;
            }
            sqlite3_finalize(check);
        }
        execute(db, "DETACH DATABASE other", ignored);
        if (!theirs)
            throw;
        std::fprintf(stderr, "petpeek-catalog: %s: %s\n", outside_text(other, form).c_str(),
                     outside_text(failure.message, form).c_str());
        return 1;
    }
    must_execute(db, "DETACH DATABASE other");
    std::printf("%s: %lld files merged\n", outside_text(other, form).c_str(), static_cast<long long>(count));
    return 0;
}
