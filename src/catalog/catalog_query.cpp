// find, dupes and merge: every query with its values bound, names and
// paths written in the display form of the user's locale.
#include "catalog/catalog_query.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_entry.h"
#include "catalog/catalog_store.h"
#include "cli/terminal.h"
#include "notes/outside_text.h"

std::string place_of(const std::string &path, const std::string &inner)
{
    return inner.empty() ? path : path + "::" + inner;
}

// The length of the valid UTF-8 sequence at text[at], or 0: no overlong
// forms, no surrogates, nothing past U+10FFFF.
static std::size_t valid_utf8_length(const std::string &text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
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
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0) {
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

// The GEOS texts are empty in a catalogue made before them, until it is
// written (see catalogue_before_geos_version).
static std::string find_sql(bool geos_texts)
{
    return std::string("SELECT s.path, f.inner, f.kind, f.name, f.name_ascii, f.size, f.type, f.blocks, "
                       "f.load_address, f.disk, f.disk_id, f.tune, f.author, f.released, f.sha1, f.crc32, "
                       "f.stored_name, ") +
           (geos_texts ? "f.class, f.description " : "'', '' ") +
           "FROM files_text JOIN files f ON f.id = files_text.rowid JOIN scanned s ON s.id = f.scanned_id "
           "WHERE files_text MATCH ?1 AND (?2 IS NULL OR f.kind = ?2) ORDER BY s.path, f.inner";
}

static std::string hex_of(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0x0F];
    }
    return hex;
}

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
                       json_string(row.text(13)) + ",\"sha1\":" + json_string(row.text(14)) +
                       ",\"crc32\":" + json_string(row.text(15)) + ",\"class\":" + json_string(row.text(17)) +
                       ",\"description\":" + json_string(row.text(18)) + "}\n";
    write_text(line);
}

int find_files(sqlite3 *db, const FindRequest &request)
{
    Statement find(db, find_sql(has_geos_texts(db, "main")).c_str());
    find.bind(1, request.query);
    if (request.by_kind)
        find.bind(2, std::string(kind_name(request.kind)));
    const DisplayForm form = locale_display_form();
    bool any = false;
    std::string last_path;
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
        any = true;
        last_path = path;
    }
    std::fflush(stdout);
    // FTS5 gives SQLITE_ERROR for a query it cannot read; anything else
    // (a damaged catalogue, an I/O error) is the catalogue's failure.
    // SQLite's message quotes the query, as the user typed it.
    if (step != SQLITE_DONE && sqlite3_errcode(db) == SQLITE_ERROR) {
        std::fprintf(stderr, "petpeek-catalog: malformed query: %s\n", outside_text(sqlite3_errmsg(db), form).c_str());
        return 2;
    }
    if (step != SQLITE_DONE)
        throw CatalogueFailure{failure_text(db)};
    return any ? 0 : 1;
}

int list_dupes(sqlite3 *db, bool by_kind, CatalogKind kind)
{
    Statement dupes(db,
                    "SELECT f.sha1, f.crc32, f.size, s.path, f.inner FROM files f JOIN scanned s ON s.id = f.scanned_id "
                    "WHERE (?1 IS NULL OR f.kind = ?1) AND f.sha1 IN (SELECT sha1 FROM files "
                    "WHERE (?1 IS NULL OR kind = ?1) GROUP BY sha1 HAVING count(*) > 1) "
                    "ORDER BY f.sha1, s.path, f.inner");
    if (by_kind)
        dupes.bind(1, std::string(kind_name(kind)));
    const DisplayForm form = locale_display_form();
    std::string group;
    while (dupes.row()) {
        const std::string sha1 = dupes.text(0);
        if (sha1 != group) {
            std::string head = group.empty() ? "" : "\n";
            head += outside_text(sha1 + "  " + dupes.text(1), form);
            write_text(head + "  " + std::to_string(dupes.integer(2)) + " bytes\n");
            group = sha1;
        }
        write_text("    " + outside_text(place_of(dupes.text(3), dupes.text(4)), form) + "\n");
    }
    std::fflush(stdout);
    return group.empty() ? 1 : 0;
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
    // An other catalogue made before the GEOS texts gives its files none,
    // and forgets their times, so that the next update reads them again.
    const bool geos_texts = has_geos_texts(db, "other");
    const std::string merge =
        std::string("DELETE FROM main.files WHERE scanned_id IN (SELECT id FROM main.scanned "
                    "  WHERE path IN (SELECT path FROM other.scanned));"
                    "DELETE FROM main.scanned WHERE path IN (SELECT path FROM other.scanned);"
                    "INSERT INTO main.scanned(path, size, mtime_ns, seen) SELECT path, size, ") +
        (geos_texts ? "mtime_ns" : "-1") +
        ", 0 FROM other.scanned;"
        "INSERT INTO main.files(scanned_id, inner, kind, size, stored_name, name, name_ascii, type, blocks,"
        "  load_address, disk, disk_ascii, disk_id, tune, author, released, basic, sha1, crc32, class, description)"
        "  SELECT m.id, f.inner, f.kind, f.size, f.stored_name, f.name, f.name_ascii, f.type, f.blocks,"
        "  f.load_address, f.disk, f.disk_ascii, f.disk_id, f.tune, f.author, f.released, f.basic, f.sha1, f.crc32, " +
        (geos_texts ? "f.class, f.description" : "'', ''") +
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
