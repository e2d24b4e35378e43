// petpeek-catalog run as a user runs it, on collections built from the
// descriptions below; output, errors and status compared byte for byte.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "catalog/catalog_digest.h"
#include "fixtures.h"
#include "hostile_containers.h"
#include "program_run.h"
#include "tap_encoder.h"

namespace fs = std::filesystem;

static std::string read_file(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

static void write_file(const fs::path &path, const Bytes &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder of the test's own: the collection in "c", the
// catalogue beside it. Open to all, so that a run as nobody reaches them.
class Scratch {
public:
    Scratch()
    {
        std::random_device random;
        root = fs::temp_directory_path() / ("petpeek-catalog-" + std::to_string(random()));
        fs::create_directories(root / "c");
        chmod(root.c_str(), 0777);
        chmod((root / "c").c_str(), 0777);
        // The catalogue names files by their real paths.
        root = fs::canonical(root);
    }
    ~Scratch()
    {
        std::error_code ignored;
        for (const auto &entry : fs::recursive_directory_iterator(root, ignored))
            if (entry.is_directory(ignored))
                chmod(entry.path().c_str(), 0755);
        chmod(root.c_str(), 0755);
        fs::remove_all(root, ignored);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    fs::path root;
    std::string c() const { return (root / "c").string(); }
    std::string catalogue() const { return (root / "catalogue.sqlite").string(); }
};

// petpeek-catalog's run on these arguments, in the locale, its streams on
// files of their own and nothing on its input.
static ProgramRun catalog_run(std::vector<std::string> args, const char *locale = "C.UTF-8")
{
    args.insert(args.begin(), PETPEEK_CATALOG_BINARY);
    ProgramRun run;
    run.command = std::move(args);
    run.environment = {{"LC_ALL", locale}};
    return run;
}

// Its run on the scratch folder's catalogue; as_nobody, when the test runs
// as root, runs it as the user nobody instead.
static RunResult run(const Scratch &scratch, std::vector<std::string> args, bool as_nobody = false,
                     const char *locale = "C.UTF-8")
{
    args.insert(args.begin(), {"--catalogue", scratch.catalogue()});
    ProgramRun program = catalog_run(std::move(args), locale);
    program.as_nobody = as_nobody;
    return run_program(program);
}

// A BASIC program at $0801 from its lines: number and tokenised text.
static Bytes basic(const std::vector<std::pair<unsigned, Bytes>> &lines)
{
    Bytes program = {0x01, 0x08};
    unsigned address = 0x0801;
    for (const auto &[number, text] : lines) {
        address += 4 + static_cast<unsigned>(text.size()) + 1;
        program.insert(program.end(), {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
                                       static_cast<std::uint8_t>(number & 0xFF), static_cast<std::uint8_t>(number >> 8)});
        program.insert(program.end(), text.begin(), text.end());
        program.push_back(0);
    }
    program.insert(program.end(), {0, 0});
    return program;
}

static Bytes cat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 0x99 PRINT, 0x97 POKE.
static const Bytes elite = basic({{10, cat(hex("99 20"), text_bytes("\"ELITE\""))}});
static const Bytes border = basic({{10, cat(hex("97"), text_bytes("53280,0"))}, {20, cat(hex("99"), text_bytes("\"READY\""))}});
static const Bytes hello = basic({{10, cat(hex("99 20"), text_bytes("\"HELLO\""))}});
static const Bytes code = hex("00 C0 A9 00 8D 20 D0 60");

static Bytes tune(const std::string &name, const std::string &author, const std::string &released)
{
    return cat(psid_header(name, author, released, 1, 1, 0x1000, 0x1003), hex("00 10 60"));
}

static void write_zip(const fs::path &path, const std::vector<std::pair<std::string, Bytes>> &members)
{
    fs::create_directories(path.parent_path());
    archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    ASSERT_EQ(archive_write_open_filename(zip, path.c_str()), ARCHIVE_OK);
    for (const auto &[name, bytes] : members) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_write_header(zip, entry);
        archive_write_data(zip, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

static Bytes gzipped(const Bytes &bytes)
{
    z_stream stream{};
    // 16 above the window bits: a gzip header and trailer.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef *>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// 10 SYS49152: 0x9E SYS.
static const Bytes boot = basic({{10, cat(hex("9E"), text_bytes("49152"))}});
// INC $D020, JMP $C000.
static const Bytes flash = hex("00 C0 EE 20 D0 4C 00 C0");
static const Bytes read_me = text_bytes("PRESS FIRE\r");

// A 1541 disk holding ELITE (the twin of elite.prg) and a text.
static Bytes games_disk()
{
    D64Builder disk;
    disk.header("GAMES DISK", "GD", "2A")
        .entry(18, 1, 0, 0x82, "ELITE", 1)
        .start(18, 1, 0, 17, 0)
        .chain({{17, 0}}, elite)
        .entry(18, 1, 1, 0x81, "READ ME", 1)
        .start(18, 1, 1, 17, 1)
        .chain({{17, 1}}, read_me);
    return disk.bytes;
}

// A 1581 disk with one program of machine code.
static Bytes tools_disk()
{
    D64Builder disk(Drive::D81);
    disk.header("TOOLS 81", "TL", "3D").entry(40, 3, 0, 0x82, "FLASH", 1).start(40, 3, 0, 1, 0).chain({{1, 0}}, flash);
    return disk.bytes;
}

// A 1541 disk whose BASIC loader is found by its text, gzipped below.
static Bytes work_disk()
{
    D64Builder disk;
    disk.header("WORK DISK", "WK", "2A").entry(18, 1, 0, 0x82, "BOOT", 1).start(18, 1, 0, 1, 0).chain({{1, 0}}, boot);
    return disk.bytes;
}

// A T64 tape of one program: its entry, then its bytes after the load
// address at the offset the entry gives.
static Bytes tape_of(const std::string &tape_name, const std::string &name, const Bytes &program)
{
    const unsigned start = program[0] | program[1] << 8;
    const unsigned end = start + static_cast<unsigned>(program.size()) - 2;
    T64Builder tape(text_bytes(tape_name), 1, 1);
    tape.entry(0, 1, 0x82, start, end, padded(name, 16, ' '));
    const std::size_t offset = tape.bytes.size();
    for (int i = 0; i < 4; ++i)
        tape.bytes[64 + 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
    tape.bytes.insert(tape.bytes.end(), program.begin() + 2, program.end());
    return tape.bytes;
}

// The collection of the questions below: folders, a zip holding disks
// and a tune, a gzipped program, a gzipped disk, a tape, tunes, a twin in
// two places (and on a disk), a name with ESC.
static void build_collection(const Scratch &scratch)
{
    const fs::path c = scratch.c();
    write_file(c / "games/elite.prg", elite);
    write_file(c / "backup/old/elite.prg", elite); // the twin
    write_file(c / "games/border.prg", border);
    write_file(c / "games/esc\x1bname.prg", code);
    write_file(c / "tunes/commando.sid", tune("Commando", "Rob Hubbard", "1985 Elite"));
    write_file(c / "tunes/wizball.sid", tune("Wizball", "Martin Galway", "1987 Ocean"));
    write_file(c / "zipped/hello.prg.gz", gzipped(hello));
    write_file(c / "notes.txt", text_bytes("not a C64 file\n"));
    write_zip(c / "packs/demo.zip", {{"disks/demo.d64", D64Builder().header("DEMO DISK", "DD", "2A").bytes},
                                     {"disks/games.d64", games_disk()},
                                     {"disks/tools.d81", tools_disk()},
                                     {"tunes/delta.sid", tune("Delta", "Rob Hubbard", "1987 Thalamus")},
                                     {"readme.txt", text_bytes("hello\n")}});
    write_file(c / "zipped/work.d64.gz", gzipped(work_disk()));
    write_file(c / "tapes/games.t64", tape_of("GAMES TAPE", "HELLO", hello)); // hello.prg's twin
}

static std::string line(const Scratch &scratch, const std::string &where, const std::string &kind,
                        const std::string &name)
{
    return scratch.c() + "/" + where + "\t" + kind + "\t" + name + "\n";
}

static const char ten_added[] = "10 added, 0 changed, 0 dropped, 0 unchanged\n";

// dupes's groups of twins: each group's digests and size, then every
// place, the groups in the order of their SHA-1s.
static std::string dupe_groups(const Scratch &scratch, std::vector<std::pair<Bytes, std::vector<std::string>>> groups)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto &[bytes, places] : groups) {
        const std::string sha1 = sha1_hex(bytes.data(), bytes.size());
        std::string text = sha1 + "  " + crc32_hex(bytes.data(), bytes.size()) + "  " + std::to_string(bytes.size()) +
                           " bytes\n";
        for (const std::string &place : places)
            text += "    " + scratch.c() + "/" + place + "\n";
        texts.emplace_back(sha1, text);
    }
    std::sort(texts.begin(), texts.end());
    std::string all;
    for (const auto &[sha1, text] : texts)
        all += (all.empty() ? "" : "\n") + text;
    return all;
}

// A TAP tape's files recorded below it, each by the kind of its bytes,
// and a cartridge found by its name and its hardware type; its chips are
// no files of their own.
TEST(CatalogE2E, TapesAndCartridges)
{
    Scratch scratch;
    const fs::path c = scratch.c();
    fs::create_directories(c / "tapes");
    fs::create_directories(c / "carts");
    TapEncoder tape;
    tape.program(1, "HELLO", 0x0801, hex("0C 08 0A 00 99 20 22 48 49 22 00 00 00")).pause(300000);
    Bytes notes(192, 0);
    notes[0] = 2;
    const Bytes text = text_bytes("HELLO\rWORLD\r");
    std::copy(text.begin(), text.end(), notes.begin() + 1);
    tape.block(TapEncoder::header_block(4, "NOTES", 0x033C, 0x03FC), 0x6A00).pause(300000).block(notes, 0x1A00);
    write_file(c / "tapes/games.tap", tape.image());
    CrtBuilder cart("MY FLASH", 32, 1, 0);
    cart.chip(2, 0, 0x8000, Bytes(0x2000, 0xEA)).chip(2, 0, 0xE000, Bytes(0x2000, 0xEA));
    write_file(c / "carts/flash.crt", cart.bytes);
    const RunResult update = run(scratch, {"update", scratch.c()});
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"find", "hello"}, line(scratch, "tapes/games.tap::HELLO", "basic", "HELLO")},
        {{"find", "notes"}, line(scratch, "tapes/games.tap::NOTES", "seq", "NOTES")},
        {{"find", "disk:\"MY FLASH\""}, line(scratch, "carts/flash.crt", "crt", "flash.crt")},
        {{"find", "class:EasyFlash"}, line(scratch, "carts/flash.crt", "crt", "flash.crt")},
        {{"find", "--kind", "tap", "games"}, line(scratch, "tapes/games.tap", "tap", "games.tap")},
        {{"find", "--kind", "crt", "flash"}, line(scratch, "carts/flash.crt", "crt", "flash.crt")},
        {{"find", "CHIP"}, ""},
    };
    for (const auto &k : cases) {
        const RunResult find = run(scratch, k.args);
        EXPECT_EQ(find.out, k.out) << k.args.back();
        EXPECT_EQ(find.status, k.out.empty() ? 1 : 0) << k.args.back();
    }
}

// The issue's questions, each answered by one find or by dupes.
TEST(CatalogE2E, QuestionsAnswered)
{
    Scratch scratch;
    build_collection(scratch);
    const RunResult update = run(scratch, {"update", scratch.c()});
    EXPECT_EQ(update.out, ten_added);
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);

    const struct {
        const char *query;
        std::string out;
    } cases[] = {
        // Which file holds ELITE? Its names and its BASIC text.
        // Which disk holds ELITE? The file on it is below the disk's place.
        {"ELITE", line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                      line(scratch, "games/elite.prg", "basic", "elite.prg") +
                      line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE") +
                      line(scratch, "tunes/commando.sid", "sid", "commando.sid")},
        {"name:elite", line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                           line(scratch, "games/elite.prg", "basic", "elite.prg") +
                           line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE")},
        // A disk by its name: the disk, and each file on it.
        {"disk:\"GAMES DISK\"", line(scratch, "packs/demo.zip::disks/games.d64", "d64", "games.d64") +
                                     line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE") +
                                     line(scratch, "packs/demo.zip::disks/games.d64::READ ME", "seq", "READ ME")},
        {"disk:TOOLS", line(scratch, "packs/demo.zip::disks/tools.d81", "d81", "tools.d81") +
                           line(scratch, "packs/demo.zip::disks/tools.d81::FLASH", "code", "FLASH")},
        // BASIC on a gzipped disk.
        {"basic:SYS49152", line(scratch, "zipped/work.d64.gz::work.d64::BOOT", "basic", "BOOT")},
        // Where is the tune by this author?
        {"author:Hubbard", line(scratch, "packs/demo.zip::tunes/delta.sid", "sid", "delta.sid") +
                               line(scratch, "tunes/commando.sid", "sid", "commando.sid")},
        {"author:\"Rob Hubbard\"", line(scratch, "packs/demo.zip::tunes/delta.sid", "sid", "delta.sid") +
                                       line(scratch, "tunes/commando.sid", "sid", "commando.sid")},
        // Which program pokes 53280?
        {"basic:POKE53280", line(scratch, "games/border.prg", "basic", "border.prg")},
        // Which disk is called DEMO DISK?
        {"disk:\"DEMO DISK\"", line(scratch, "packs/demo.zip::disks/demo.d64", "d64", "demo.d64")},
        {"hello", line(scratch, "tapes/games.t64::HELLO", "basic", "HELLO") +
                      line(scratch, "zipped/hello.prg.gz::hello.prg", "basic", "hello.prg")},
        // A name with ESC, shown by its control picture.
        {"escname OR \"esc\"", line(scratch, "games/esc\xe2\x90\x9bname.prg", "code", "esc\xe2\x90\x9bname.prg")},
    };
    for (const auto &c : cases) {
        const RunResult find = run(scratch, {"find", c.query});
        EXPECT_EQ(find.out, c.out) << c.query;
        EXPECT_EQ(find.err, "") << c.query;
        EXPECT_EQ(find.status, 0) << c.query;
    }

    // In a locale that is not UTF-8, the ASCII forms.
    const RunResult ascii = run(scratch, {"find", "esc"}, false, "C");
    EXPECT_EQ(ascii.out, line(scratch, "games/esc?name.prg", "code", "esc?name.prg"));

    const RunResult kind = run(scratch, {"find", "--kind", "sid", "Elite"});
    EXPECT_EQ(kind.out, line(scratch, "tunes/commando.sid", "sid", "commando.sid"));
    EXPECT_EQ(run(scratch, {"find", "--kind", "d81", "TOOLS"}).out,
              line(scratch, "packs/demo.zip::disks/tools.d81", "d81", "tools.d81"));
    EXPECT_EQ(run(scratch, {"find", "--kind", "seq", "name:READ"}).out,
              line(scratch, "packs/demo.zip::disks/games.d64::READ ME", "seq", "READ ME"));
    const RunResult none = run(scratch, {"find", "nowhere"});
    EXPECT_EQ(none.out + none.err, "");
    EXPECT_EQ(none.status, 1);

    // A file on a disk with its place, type, blocks, load address, disk
    // name and ID, and the digests of its bytes, load address included.
    EXPECT_EQ(run(scratch, {"find", "--json", "--kind", "basic", "disk:\"GAMES DISK\""}).out,
              "{\"path\":\"" + scratch.c() + "/packs/demo.zip\",\"inner\":\"disks/games.d64::ELITE\",\"kind\":\"basic\","
              "\"name\":\"ELITE\",\"name_ascii\":\"ELITE\",\"name_hex\":\"454c495445\",\"size\":" +
                  std::to_string(elite.size()) +
                  ",\"type\":\"PRG\",\"blocks\":1,\"load_address\":2049,\"disk\":\"GAMES DISK\",\"disk_id\":\"GD\","
                  "\"tune\":\"\",\"author\":\"\",\"released\":\"\",\"sha1\":\"" +
                  sha1_hex(elite.data(), elite.size()) + "\",\"crc32\":\"" + crc32_hex(elite.data(), elite.size()) +
                  "\",\"class\":\"\",\"description\":\"\"}\n");

    // -0: each file's path once, NUL-ended, as stored.
    const RunResult paths = run(scratch, {"find", "-0", "Hubbard OR DEMO"});
    EXPECT_EQ(paths.out, scratch.c() + "/packs/demo.zip" + '\0' + scratch.c() + "/tunes/commando.sid" + '\0');

    // Which files are copies of each other?
    const RunResult dupes = run(scratch, {"dupes"});
    EXPECT_EQ(dupes.out, dupe_groups(scratch, {{elite,
                                                {"backup/old/elite.prg", "games/elite.prg",
                                                 "packs/demo.zip::disks/games.d64::ELITE"}},
                                               {hello, {"tapes/games.t64::HELLO", "zipped/hello.prg.gz::hello.prg"}}}));
    EXPECT_EQ(dupes.status, 0);
    // None: nothing found, as find says it.
    const RunResult no_twins = run(scratch, {"dupes", "--kind", "sid"});
    EXPECT_EQ(no_twins.out + no_twins.err, "");
    EXPECT_EQ(no_twins.status, 1);
}

// dupes finds the files that share a SHA-1 by its first 8 bytes: one whose
// SHA-1 begins as another's and differs after is no copy of it.
TEST(CatalogE2E, DupesByTheWholeDigest)
{
    Scratch scratch;
    build_collection(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, ten_added);
    const std::string twins = dupe_groups(scratch, {{elite,
                                                     {"backup/old/elite.prg", "games/elite.prg",
                                                      "packs/demo.zip::disks/games.d64::ELITE"}},
                                                    {hello, {"tapes/games.t64::HELLO", "zipped/hello.prg.gz::hello.prg"}}});
    EXPECT_EQ(run(scratch, {"dupes"}).out, twins);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.catalogue().c_str(), &db), SQLITE_OK);
    const std::string elite_sha1 = sha1_hex(elite.data(), elite.size());
    const std::string same_start = "UPDATE files SET sha1 = X'" + elite_sha1.substr(0, 16) +
                                   "' || zeroblob(12) WHERE name = 'border.prg'";
    ASSERT_EQ(sqlite3_exec(db, same_start.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(run(scratch, {"dupes"}).out, twins);
    EXPECT_EQ(run(scratch, {"dupes", "--kind", "code"}).status, 1);
}

// The full-text index against the rows it indexes: FTS5's own check that
// every row's text is in the index and nothing else is.
static bool index_is_whole(const std::string &catalogue)
{
    sqlite3 *db = nullptr;
    bool whole = sqlite3_open(catalogue.c_str(), &db) == SQLITE_OK &&
                 sqlite3_exec(db, "INSERT INTO files_text(files_text, rank) VALUES ('integrity-check', 1)", nullptr,
                              nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return whole;
}

// A re-run reads only what changed: adding, changing and removing a file.
TEST(CatalogE2E, IncrementalRuns)
{
    Scratch scratch;
    build_collection(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, ten_added);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 10 unchanged\n");

    write_file(fs::path(scratch.c()) / "games/new/hello.prg", hello);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "1 added, 0 changed, 0 dropped, 10 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "HELLO"}).out,
              line(scratch, "games/new/hello.prg", "basic", "hello.prg") +
                  line(scratch, "tapes/games.t64::HELLO", "basic", "HELLO") +
                  line(scratch, "zipped/hello.prg.gz::hello.prg", "basic", "hello.prg"));

    // Same size and time: not read, so the catalogue keeps the old text.
    const fs::path border_path = fs::path(scratch.c()) / "games/border.prg";
    const auto time = fs::last_write_time(border_path);
    Bytes same_size = border;
    same_size[same_size.size() - 4] = 'X'; // "READY" becomes "READX"
    write_file(border_path, same_size);
    fs::last_write_time(border_path, time);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 11 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "basic:READY"}).out, line(scratch, "games/border.prg", "basic", "border.prg"));

    // Another size: read again.
    write_file(border_path, basic({{10, cat(hex("97"), text_bytes("53281,6"))}}));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 1 changed, 0 dropped, 10 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "53280"}).status, 1);
    EXPECT_EQ(run(scratch, {"find", "53281"}).out, line(scratch, "games/border.prg", "basic", "border.prg"));

    fs::remove(fs::path(scratch.c()) / "backup/old/elite.prg");
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 1 dropped, 10 unchanged\n");
    // The twins left: ELITE on its disk, and the new file, the one on the
    // tape and the gzipped one.
    EXPECT_EQ(run(scratch, {"dupes"}).out,
              dupe_groups(scratch, {{elite, {"games/elite.prg", "packs/demo.zip::disks/games.d64::ELITE"}},
                                    {hello,
                                     {"games/new/hello.prg", "tapes/games.t64::HELLO",
                                      "zipped/hello.prg.gz::hello.prg"}}}));
    // A disk gone takes its files with it.
    fs::remove(fs::path(scratch.c()) / "zipped/work.d64.gz");
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 1 dropped, 9 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "basic:SYS49152"}).status, 1);
    // A folder given that is not there drops nothing; it is named with
    // the system's reason, and the status says so.
    const RunResult gone = run(scratch, {"update", scratch.c() + "/gone"});
    EXPECT_EQ(gone.out, "0 added, 0 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(gone.err, "petpeek-catalog: " + scratch.c() + "/gone: No such file or directory\n");
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(run(scratch, {"find", "elite"}).out,
              line(scratch, "games/elite.prg", "basic", "elite.prg") +
                  line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE") +
                  line(scratch, "tunes/commando.sid", "sid", "commando.sid"));
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// The update hands files between its threads in batches, small files
// and large ones apart, and its writer reads files too when it has
// nothing to write. Whatever the number of readers, every file is
// catalogued once: 150 small programs (several batches of them), 40
// disks (several batches of large files) and the questions' collection.
TEST(CatalogE2E, EveryNumberOfReadersCataloguesTheSame)
{
    Scratch scratch;
    build_collection(scratch);
    const fs::path c = scratch.c();
    std::string rows;
    for (int i = 0; i < 150; ++i) {
        char name[16], said[16];
        std::snprintf(name, sizeof name, "p%03d.prg", i);
        std::snprintf(said, sizeof said, "\"ROW%03d\"", i);
        // 10 PRINT "ROWnnn"
        write_file(c / "many" / name, basic({{10, cat(hex("99 20"), text_bytes(said))}}));
        rows += line(scratch, std::string("many/") + name, "basic", name);
    }
    const Bytes disk = games_disk();
    std::vector<std::string> disks;
    for (int i = 0; i < 40; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "disks/d%02d.d64", i);
        write_file(c / name, disk);
        disks.push_back(name);
    }
    disks.push_back("packs/demo.zip::disks/games.d64");

    for (const char *jobs : {"1", "2", "7"}) {
        SCOPED_TRACE(jobs);
        const std::string catalogue = (scratch.root / (std::string("readers") + jobs + ".sqlite")).string();
        const RunResult updated = run_program(catalog_run({"--catalogue", catalogue, "update", "--jobs", jobs, scratch.c()}));
        EXPECT_EQ(updated.out, "200 added, 0 changed, 0 dropped, 0 unchanged\n");
        EXPECT_EQ(updated.status, 0);
        const RunResult found = run_program(catalog_run({"--catalogue", catalogue, "find", "basic:ROW"}));
        EXPECT_EQ(found.out, rows);
        // The forty disks are twins of the one in the questions' zip.
        const RunResult dupes = run_program(catalog_run({"--catalogue", catalogue, "dupes", "--kind", "d64"}));
        EXPECT_EQ(dupes.out, dupe_groups(scratch, {{disk, disks}}));
        EXPECT_TRUE(index_is_whole(catalogue));
    }
}

// petpeek-show's run on the arguments: its output and its status.
static std::pair<std::string, int> run_show(std::vector<std::string> args)
{
    args.insert(args.begin(), PETPEEK_SHOW_BINARY);
    ProgramRun show;
    show.command = std::move(args);
    const RunResult result = run_program(show);
    return {result.out, result.status};
}

// What petpeek-show --bytes IMAGE NAME writes: a file's bytes, load
// address included.
static std::string show_bytes(const std::string &image, const std::string &name)
{
    return run_show({"--bytes", image, name}).first;
}

// Every record's place, as find prints it, and its SHA-1 (which the
// catalogue keeps as its 20 bytes) in hex.
static std::vector<std::pair<std::string, std::string>> places_and_digests(const std::string &catalogue)
{
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(catalogue.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const char sql[] = "SELECT CAST(scanned.path AS TEXT) || CASE WHEN length(files.inner) > 0 "
                           "THEN '::' || CAST(files.inner AS TEXT) ELSE '' END, lower(hex(files.sha1)) "
                           "FROM files JOIN scanned ON scanned.id = files.scanned_id";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                                  reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Every record of the collection, beside a disk whose names hold shifted
// letters, a shifted space and signs: the place that find prints opens
// with petpeek-show --bytes as it stands (a file of the collection by its
// path), to the bytes whose SHA-1 the record holds.
TEST(CatalogE2E, EveryAnswerOpensWithThePlaceItPrints)
{
    Scratch scratch;
    build_collection(scratch);
    D64Builder odd;
    odd.header("ODD", "OD", "2A")
        .entry(18, 1, 0, 0x82, Bytes{0xC5, 'L', 'I', 'T', 'E'}, 1).start(18, 1, 0, 17, 0).chain({{17, 0}}, elite)
        .entry(18, 1, 1, 0x82, Bytes{'A', 'B', 0xA0, 'C', 'D'}, 1).start(18, 1, 1, 17, 1).chain({{17, 1}}, border)
        .entry(18, 1, 2, 0x82, "MOD.R-TYPE+2", 1).start(18, 1, 2, 17, 2).chain({{17, 2}}, code);
    write_file(fs::path(scratch.c()) / "edge/odd.d64", odd.bytes);
    write_zip(fs::path(scratch.c()) / "edge/odd.zip", {{"odd.d64", odd.bytes}});
    // The same disk as a G64, alone and zipped.
    const Bytes g64 = g64_image(gcr_tracks(odd.bytes, Drive::D64_35));
    write_file(fs::path(scratch.c()) / "edge/odd.g64", g64);
    write_zip(fs::path(scratch.c()) / "edge/gcr.zip", {{"odd.g64", g64}});
    ASSERT_EQ(run(scratch, {"update", scratch.c()}).status, 0);
    const auto rows = places_and_digests(scratch.catalogue());
    ASSERT_GT(rows.size(), 25u);
    for (const auto &[place, sha1] : rows) {
        SCOPED_TRACE(place);
        if (place.find("::") == std::string::npos) {
            std::ifstream file(place, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_EQ(sha1_hex(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()), sha1);
            continue;
        }
        const auto [bytes, status] = run_show({"--bytes", place});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(sha1_hex(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()), sha1);
    }
    // The names in the typed form that LOAD-style matching finds.
    const auto has = [&](const std::string &tail) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto &row) { return row.first.ends_with(tail); });
    };
    EXPECT_TRUE(has("edge/odd.d64::ELITE"));
    EXPECT_TRUE(has("edge/odd.d64::AB CD"));
    EXPECT_TRUE(has("edge/odd.zip::odd.d64::MOD.R-TYPE+2"));
    EXPECT_TRUE(has("zipped/work.d64.gz::work.d64::BOOT"));
    EXPECT_TRUE(has("edge/odd.g64::ELITE"));
    EXPECT_TRUE(has("edge/gcr.zip::odd.g64::MOD.R-TYPE+2"));
}

// A JSON line's text field, for the digests, which hold no escapes.
static std::string json_field(const std::string &json, const std::string &field)
{
    const std::string key = "\"" + field + "\":\"";
    const std::size_t at = json.find(key);
    if (at == std::string::npos)
        return "";
    const std::size_t start = at + key.size();
    return json.substr(start, json.find('"', start) - start);
}

// A file on a disk whose chain the reader refuses is catalogued with
// what was read before the fault, and named in the summary with why, as
// a damaged archive is; the files beside it are whole.
TEST(CatalogE2E, AChainFaultOnADisk)
{
    Scratch scratch;
    D64Builder disk;
    disk.header("FAULTS", "FT", "2A")
        .entry(18, 1, 0, 0x82, "ELITE", 1)
        .start(18, 1, 0, 17, 0)
        .chain({{17, 0}}, elite)
        .entry(18, 1, 1, 0x82, "LOOP", 2)
        .start(18, 1, 1, 17, 1)
        .put(17, 1, 0, hex("11 01 00 C0")); // links to itself; loads at $C000
    write_file(fs::path(scratch.c()) / "faults.d64", disk.bytes);
    const RunResult update = run(scratch, {"update", scratch.c()});
    EXPECT_EQ(update.out, "1 added, 0 changed, 0 dropped, 0 unchanged; 1 unreadable: " + scratch.c() +
                              "/faults.d64 (LOOP: not read to its end: track 17 sector 1 is reached twice "
                              "(a loop))\n");
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(run(scratch, {"find", "name:LOOP OR name:ELITE"}).out,
              line(scratch, "faults.d64::ELITE", "basic", "ELITE") + line(scratch, "faults.d64::LOOP", "code", "LOOP"));
    const RunResult json = run(scratch, {"find", "--json", "name:LOOP"});
    EXPECT_NE(json.out.find("\"size\":254,\"type\":\"PRG\",\"blocks\":2,\"load_address\":49152,"), std::string::npos)
        << json.out;
    // The digests are of what petpeek-show --bytes writes, the whole file
    // or what was read before the fault.
    const std::string image = scratch.c() + "/faults.d64";
    for (const char *name : {"ELITE", "LOOP"}) {
        const std::string written = show_bytes(image, name);
        const RunResult found = run(scratch, {"find", "--json", std::string("name:") + name});
        EXPECT_EQ(json_field(found.out, "sha1"),
                  sha1_hex(reinterpret_cast<const std::uint8_t *>(written.data()), written.size()))
            << name;
        EXPECT_EQ(json_field(found.out, "crc32"),
                  crc32_hex(reinterpret_cast<const std::uint8_t *>(written.data()), written.size()))
            << name;
    }
}

// A tape's file that no copy reads whole and a Lynx file that the
// archive cuts short are named in the summary and in problems with their
// containers' lines, as a disk's chain fault is; a warning that loses no
// bytes (a Lynx's missing last count) is none.
TEST(CatalogE2E, FilesOfTapesAndArchivesNotReadWhole)
{
    const Bytes hello_data = hex("0C 08 0A 00 99 20 22 48 49 22 00 00 00");
    TapEncoder tape;
    tape.block(TapEncoder::header_block(1, "HELLO", 0x0801, 0x080E), 0x6A00).pause(300000);
    tape.block(hello_data, 0x1A00, true, true);
    const Bytes program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
    const std::string signature = " 1  *LYNX XV  BY WILL CORLEY\r";
    const struct {
        const char *name;
        Bytes bytes;
        std::string problem; // "" for none
    } cases[] = {
        {"bad.tap", tape.image(), "HELLO: no copy of its data holds its checksum: the bytes are the first copy's"},
        {"cut.lnx", lynx_of_parts(signature + " 1 \rHELLO\r 3 \rP\r 16 \r", 1, program),
         "HELLO: the archive ends inside it: 15 of its 523 bytes read"},
        {"missing.lnx", lynx_of_parts(signature + " 1 \rHELLO\r 1 \rP\r", 1, program), ""},
    };
    for (const auto &k : cases) {
        Scratch scratch;
        const std::string path = scratch.c() + "/" + k.name;
        write_file(path, k.bytes);
        const RunResult update = run(scratch, {"update", scratch.c()});
        EXPECT_EQ(update.out, "1 added, 0 changed, 0 dropped, 0 unchanged" +
                                  (k.problem.empty() ? std::string() : "; 1 unreadable: " + path + " (" + k.problem + ")") +
                                  "\n")
            << k.name;
        EXPECT_EQ(update.status, 0) << k.name;
        EXPECT_EQ(run(scratch, {"problems"}).out, k.problem.empty() ? "" : path + " (" + k.problem + ")\n") << k.name;
        EXPECT_EQ(run(scratch, {"find", "name:HELLO"}).out, line(scratch, std::string(k.name) + "::HELLO", "basic", "HELLO"))
            << k.name;
    }
}

static std::int64_t count_of(const std::string &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(catalogue.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// The one text that a query of the catalogue gives.
static std::string text_of(const std::string &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    std::string text;
    if (sqlite3_open_v2(catalogue.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

// The address space that an update of two readers is held to below: its
// threads' stacks and malloc's arenas take some 200 MiB of it before any
// file is read. Under AddressSanitizer, whose shadow memory is terabytes
// of address space, none; the budget alone bounds the update there.
#if defined(__SANITIZE_ADDRESS__)
static const rlim_t update_address_space = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
static const rlim_t update_address_space = 0;
#else
static const rlim_t update_address_space = 768u << 20;
#endif
#else
static const rlim_t update_address_space = 768u << 20;
#endif

// A collection of good files and the tape above, on its own, gzipped and
// in a zip beside a good program: every good file is catalogued, and each
// copy of the tape is a record of its own, named with why, within a
// bounded address space; the update ends as it always does. A second run
// finds every file unchanged.
TEST(CatalogE2E, NoFileEndsTheUpdate)
{
    Scratch scratch;
    build_collection(scratch);
    const fs::path bombs = fs::path(scratch.c()) / "bombs";
    const Bytes tape = shared_offset_tape();
    write_file(bombs / "bomb.t64", tape);
    write_file(bombs / "bomb.t64.gz", gzipped(tape));
    write_zip(bombs / "tapes.zip", {{"good.prg", hello}, {"tapes/bomb.t64", tape}});
    ProgramRun bounded = catalog_run({"--catalogue", scratch.catalogue(), "update", "--jobs", "2", scratch.c()});
    bounded.address_space = update_address_space;
    const RunResult update = run_program(bounded);
    const std::string why = "not catalogued whole: reading it needs more memory than one file is given";
    EXPECT_EQ(update.out, "13 added, 0 changed, 0 dropped, 0 unchanged; 3 unreadable: " + scratch.c() +
                              "/bombs/bomb.t64 (" + why + "), " + scratch.c() + "/bombs/bomb.t64.gz (bomb.t64: " +
                              why + "), " + scratch.c() + "/bombs/tapes.zip (tapes/bomb.t64: " + why + ")\n");
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(run(scratch, {"problems"}).out, scratch.c() + "/bombs/bomb.t64 (" + why + ")\n" + scratch.c() +
                                                  "/bombs/bomb.t64.gz (bomb.t64: " + why + ")\n" + scratch.c() +
                                                  "/bombs/tapes.zip (tapes/bomb.t64: " + why + ")\n");

    // Every good file, as a catalogue of the good files alone holds them.
    const std::string good = (scratch.root / "good.sqlite").string();
    fs::rename(bombs, scratch.root / "bombs");
    EXPECT_EQ(run_program(catalog_run({"--catalogue", good, "update", scratch.c()})).out, ten_added);
    fs::rename(scratch.root / "bombs", bombs);
    const char *const every_row = "SELECT count(*) FROM files";
    EXPECT_EQ(count_of(scratch.catalogue(), every_row), count_of(good, every_row) + 4);
    const char *const good_rows = "SELECT group_concat(p, '|') FROM (SELECT s.path || '::' || f.inner || ' ' || "
                                  "f.sha1 AS p FROM files f JOIN scanned s ON s.id = f.scanned_id "
                                  "WHERE instr(s.path, CAST('/bombs/' AS BLOB)) = 0 ORDER BY p)";
    EXPECT_EQ(text_of(scratch.catalogue(), good_rows), text_of(good, good_rows));
    EXPECT_EQ(run(scratch, {"find", "name:good"}).out, line(scratch, "bombs/tapes.zip::good.prg", "basic", "good.prg"));
    // Each tape by its name, size and digests.
    EXPECT_EQ(run(scratch, {"find", "--kind", "t64", "name:bomb"}).out,
              line(scratch, "bombs/bomb.t64", "t64", "bomb.t64") +
                  line(scratch, "bombs/bomb.t64.gz::bomb.t64", "t64", "bomb.t64") +
                  line(scratch, "bombs/tapes.zip::tapes/bomb.t64", "t64", "bomb.t64"));
    const RunResult json = run(scratch, {"find", "--json", "--kind", "t64", "name:bomb"});
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3);
    EXPECT_EQ(json_field(json.out, "sha1"), sha1_hex(tape.data(), tape.size()));
    EXPECT_NE(json.out.find("\"size\":" + std::to_string(tape.size()) + ","), std::string::npos) << json.out;
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));

    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 13 unchanged\n");
}

// The collection beside the hostile G64s, NIB, TAPs, CRTs and Lynx
// archives: one update within the bounded address space records every
// good file as the good files alone give them, and each hostile file; the
// Lynx of 65,535 files is a record of its own with why; of the Lynx whose
// files each claim 65,535 blocks, the first is cut where the archive ends
// and the others hold no data.
TEST(CatalogE2E, HostileContainersBesideGoodFiles)
{
    Scratch scratch;
    build_collection(scratch);
    const fs::path hostile = fs::path(scratch.c()) / "hostile";
    const std::pair<const char *, Bytes> images[] = {
        {"sync.g64", g64_of_one_sync_track()},
        {"sectors.g64", g64_of_sector_zero_tracks()},
        {"overlap.g64", g64_of_overlapping_tracks()},
        {"past.g64", g64_of_track_past_the_file()},
        {"random.nib", nib_of_random_bytes()},
        {"short.tap", tap_of_short_pulses(4u << 20)},
        {"random.tap", tap_of_random_pulses(4u << 20)},
        {"blocks.tap", tap_of_tiny_blocks(5000)},
        {"chips.crt", crt_of_tiny_chips(10000)},
        {"wide.crt", crt_of_chip_at_ffff()},
        {"files.lnx", lynx_of_empty_files(65535)},
        {"claims.lnx", lynx_of_files_claiming_all(3, 400)},
    };
    for (const auto &[name, bytes] : images)
        write_file(hostile / name, bytes);
    ProgramRun bounded = catalog_run({"--catalogue", scratch.catalogue(), "update", "--jobs", "2", scratch.c()});
    bounded.address_space = update_address_space;
    const RunResult update = run_program(bounded);
    const std::string at = scratch.c() + "/hostile/";
    const std::string cut = at + "claims.lnx (F00000: the archive ends inside it: " + std::to_string(400 * 254) +
                            " of its " + std::to_string(65535 * 254) + " bytes read)";
    const std::string empty = at + "claims.lnx (F0000";
    const std::string whole = at + "files.lnx (not catalogued whole: reading it needs more memory than one file is given)";
    EXPECT_EQ(update.out, "22 added, 0 changed, 0 dropped, 0 unchanged; 4 unreadable: " + cut + ", " + empty +
                              "1: that entry holds no data), " + empty +
                              "2: that entry holds no data) and 1 more, which petpeek-catalog problems lists\n");
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(run(scratch, {"problems"}).out, cut + "\n" + empty + "1: that entry holds no data)\n" + empty +
                                                  "2: that entry holds no data)\n" + whole + "\n");
    const std::string good = (scratch.root / "good.sqlite").string();
    fs::rename(hostile, scratch.root / "hostile");
    EXPECT_EQ(run_program(catalog_run({"--catalogue", good, "update", scratch.c()})).out, ten_added);
    fs::rename(scratch.root / "hostile", hostile);
    const char *const good_rows = "SELECT group_concat(p, '|') FROM (SELECT s.path || '::' || f.inner || ' ' || "
                                  "f.sha1 AS p FROM files f JOIN scanned s ON s.id = f.scanned_id "
                                  "WHERE instr(s.path, CAST('/hostile/' AS BLOB)) = 0 ORDER BY p)";
    EXPECT_EQ(text_of(scratch.catalogue(), good_rows), text_of(good, good_rows));
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// The program run with its standard output and error on pipes, as a
// script reads them.
static RunResult piped(const std::vector<std::string> &args, const char *locale = "C.UTF-8")
{
    ProgramRun program = catalog_run(args, locale);
    program.streams = Streams::pipes;
    return run_program(program);
}

// A name that sets a terminal's title, rings, moves the cursor back and
// to the line's start, starts a CSI in its C1 form (U+009B, then "31m" for
// red) and holds bytes of no UTF-8 (0xFF, a lone 0x9B).
static const std::string hostile = "\x1b]0;PWNED\x07\x08\r\xc2\x9b" "31m\xff\x9b";
// Its display form on a UTF-8 screen: control pictures for ESC, BEL, BS
// and CR (U+241B, U+2407, U+2408, U+240D); U+009B, a C1 control, as the
// one mark of the C1 bytes, U+FFFD, and so the lone 0x9B; 0xFF as ÿ.
static const std::string hostile_utf8 = "\xe2\x90\x9b]0;PWNED\xe2\x90\x87\xe2\x90\x88\xe2\x90\x8d\xef\xbf\xbd"
                                        "31m\xc3\xbf\xef\xbf\xbd";
// In a locale that is not UTF-8: a ? for each character outside printable
// ASCII, U+009B one of them.
static const std::string hostile_ascii = "?]0;PWNED????31m??";
// In JSON: each control escaped, U+009B among them; the bytes of no
// UTF-8 as Python's surrogateescape reads them.
static const std::string hostile_json = "\\u001b]0;PWNED\\u0007\\u0008\\u000d\\u009b31m\\udcff\\udc9b";
static const std::string hostile_hex = "1b5d303b50574e4544070" "80dc29b33316dff9b";

// No byte that a terminal takes as a control: none below 0x20 but the
// line end (and the tabs between find's fields), no DEL, no C1 control
// as UTF-8 (0xC2 0x80 to 0x9F).
static bool no_controls(const std::string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
            return false;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80)
            return false;
    }
    return true;
}

// find's lines for a query that cannot be answered.
static const std::string too_short = "a word of the query language needs three characters or more: ";
static const std::string too_short_why =
    " (a name given alone, without column:, AND, OR, NOT or quotes, is found in the names as typed)\n";
static const std::string columns_hint =
    "; the columns are name, disk, disk_id, tune, author, released, basic, class and description\n";
static const std::string quoting_hint = "; in the query language, put a phrase in double quotes, as in "
                                        "'name:\"R-TYPE\" OR author:\"Rob Hubbard\"', or give a name alone to find "
                                        "it as typed\n";

// Every output of the program with the name above in a folder's name, a
// file's, an archive member's and a catalogue's, and in a query, an
// option and a command: no control byte of it reaches a pipe but where a
// program asks for the bytes (-0) or their hex (name_hex); every message
// that quotes it gives the display form of the locale.
TEST(CatalogE2E, ControlBytesInNamesThroughAPipe)
{
    Scratch scratch;
    build_collection(scratch);
    const std::string c = scratch.c(), catalogue = scratch.catalogue();
    const std::string folder = c + "/" + hostile, shown_folder = c + "/" + hostile_utf8;
    write_file(folder + "/a" + hostile + ".prg", elite);
    write_file(folder + "/broken" + hostile + ".zip", text_bytes("PK\x03\x04 not really"));
    write_zip(c + "/zips/h.zip", {{"m" + hostile + ".prg", hello}});
    const std::string gone = c + "/gone" + hostile;

    // The summary names the damaged zip; the missing root has a line of
    // its own on standard error.
    const std::string summary = "13 added, 0 changed, 0 dropped, 0 unchanged; 1 unreadable: ";
    const std::string damaged = ".zip (not shown: damaged, truncated or not an archive of its kind)";
    const RunResult update = piped({"--catalogue", catalogue, "update", c, gone});
    EXPECT_EQ(update.out, summary + shown_folder + "/broken" + hostile_utf8 + damaged + "\n");
    EXPECT_EQ(update.err, "petpeek-catalog: " + c + "/gone" + hostile_utf8 + ": No such file or directory\n");
    EXPECT_EQ(update.status, 1);
    const std::string ascii_catalogue = (scratch.root / "ascii.sqlite").string();
    const RunResult ascii_update = piped({"--catalogue", ascii_catalogue, "update", c, gone}, "C");
    EXPECT_EQ(ascii_update.out, summary + c + "/" + hostile_ascii + "/broken" + hostile_ascii + damaged + "\n");
    EXPECT_EQ(ascii_update.err, "petpeek-catalog: " + c + "/gone" + hostile_ascii + ": No such file or directory\n");
    // problems, which lists what the summary named.
    EXPECT_EQ(piped({"--catalogue", catalogue, "problems"}).out, shown_folder + "/broken" + hostile_utf8 + damaged + "\n");
    EXPECT_EQ(piped({"--catalogue", ascii_catalogue, "problems"}, "C").out,
              c + "/" + hostile_ascii + "/broken" + hostile_ascii + damaged + "\n");

    // find's lines, in each locale's form.
    EXPECT_EQ(piped({"--catalogue", catalogue, "find", "name:PWNED"}).out,
              shown_folder + "/a" + hostile_utf8 + ".prg\tbasic\ta" + hostile_utf8 + ".prg\n" + c + "/zips/h.zip::m" +
                  hostile_utf8 + ".prg\tbasic\tm" + hostile_utf8 + ".prg\n");
    EXPECT_EQ(piped({"--catalogue", catalogue, "find", "name:PWNED"}, "C").out,
              c + "/" + hostile_ascii + "/a" + hostile_ascii + ".prg\tbasic\ta" + hostile_ascii + ".prg\n" + c +
                  "/zips/h.zip::m" + hostile_ascii + ".prg\tbasic\tm" + hostile_ascii + ".prg\n");

    // --json: escaped, and the stored bytes in name_hex.
    const RunResult json = piped({"--catalogue", catalogue, "find", "--json", "name:PWNED"});
    EXPECT_EQ(json.out,
              "{\"path\":\"" + c + "/" + hostile_json + "/a" + hostile_json + ".prg\",\"inner\":\"\",\"kind\":\"basic\","
              "\"name\":\"a" + hostile_utf8 + ".prg\",\"name_ascii\":\"a" + hostile_ascii + ".prg\",\"name_hex\":\"61" +
                  hostile_hex + "2e707267\",\"size\":" + std::to_string(elite.size()) +
                  ",\"type\":\"\",\"blocks\":null,\"load_address\":2049,\"disk\":\"\",\"disk_id\":\"\",\"tune\":\"\","
                  "\"author\":\"\",\"released\":\"\",\"sha1\":\"" +
                  sha1_hex(elite.data(), elite.size()) + "\",\"crc32\":\"" + crc32_hex(elite.data(), elite.size()) +
                  "\",\"class\":\"\",\"description\":\"\"}\n"
                  "{\"path\":\"" + c + "/zips/h.zip\",\"inner\":\"m" + hostile_json +
                  ".prg\",\"kind\":\"basic\",\"name\":\"m" + hostile_utf8 + ".prg\",\"name_ascii\":\"m" + hostile_ascii +
                  ".prg\",\"name_hex\":\"6d" + hostile_hex + "2e707267\",\"size\":" + std::to_string(hello.size()) +
                  ",\"type\":\"\",\"blocks\":null,\"load_address\":2049,\"disk\":\"\",\"disk_id\":\"\",\"tune\":\"\","
                  "\"author\":\"\",\"released\":\"\",\"sha1\":\"" +
                  sha1_hex(hello.data(), hello.size()) + "\",\"crc32\":\"" + crc32_hex(hello.data(), hello.size()) +
                  "\",\"class\":\"\",\"description\":\"\"}\n");
    EXPECT_TRUE(no_controls(json.out));

    // -0 into a pipe: the paths' own bytes, for the program that reads them.
    EXPECT_EQ(piped({"--catalogue", catalogue, "find", "-0", "name:PWNED"}).out,
              folder + "/a" + hostile + ".prg" + '\0' + c + "/zips/h.zip" + '\0');

    // dupes: the places in the display form.
    const RunResult dupes = piped({"--catalogue", catalogue, "dupes", "--kind", "basic"});
    EXPECT_EQ(dupes.out,
              dupe_groups(scratch, {{elite,
                                     {hostile_utf8 + "/a" + hostile_utf8 + ".prg", "backup/old/elite.prg",
                                      "games/elite.prg", "packs/demo.zip::disks/games.d64::ELITE"}},
                                    {hello,
                                     {"tapes/games.t64::HELLO", "zipped/hello.prg.gz::hello.prg",
                                      "zips/h.zip::m" + hostile_utf8 + ".prg"}}}));

    // A catalogue by such a name: merged, merged into itself, missing.
    const std::string other = (scratch.root / ("o" + hostile + ".sqlite")).string();
    const std::string shown_other = (scratch.root / ("o" + hostile_utf8 + ".sqlite")).string();
    EXPECT_EQ(piped({"--catalogue", other, "update", folder}).status, 0);
    const RunResult merged = piped({"--catalogue", catalogue, "merge", other});
    EXPECT_EQ(merged.out, shown_other + ": 2 files merged\n");
    const RunResult itself = piped({"--catalogue", other, "merge", other});
    EXPECT_EQ(itself.err, "petpeek-catalog: " + shown_other + ": is this catalogue\n");
    EXPECT_EQ(itself.status, 1);
    const RunResult missing = piped({"--catalogue", other + ".gone", "find", "x"});
    EXPECT_EQ(missing.err, "petpeek-catalog: no catalogue at " + shown_other +
                               ".gone; make one with: petpeek-catalog update DIR...\n");
    const std::string text = (scratch.root / ("t" + hostile + ".sqlite")).string();
    write_file(text, text_bytes("just text, no SQLite at all, long enough to be read as a header......"
                                "..............................................................\n"));
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"find", "x"}, std::vector<std::string>{"update", c}}) {
        std::vector<std::string> line{"--catalogue", text};
        line.insert(line.end(), args.begin(), args.end());
        const RunResult refused = piped(line);
        EXPECT_EQ(refused.err, "petpeek-catalog: " + (scratch.root / ("t" + hostile_utf8 + ".sqlite")).string() +
                                   ": not a petpeek catalogue (file is not a database)\n")
            << args[0];
        EXPECT_EQ(refused.status, 1) << args[0];
    }

    // A query, an option and a command that quote it, in each locale; a
    // malformed command line gets one line.
    const std::string usage;
    const struct {
        std::vector<std::string> args;
        const char *locale;
        std::string err;
        int status;
    } cases[] = {
        // A word too short for the query language is named as typed; a
        // column's name is a bareword of every byte past ASCII.
        {{"find", "name:x\x1b"}, "C.UTF-8", "petpeek-catalog: " + too_short + "name:x\xe2\x90\x9b" + too_short_why, 2},
        {{"find", "name:x\x1b"}, "C", "petpeek-catalog: " + too_short + "name:x?" + too_short_why, 2},
        {{"find", "n\xc2\x9bx\xff:ELITE"}, "C.UTF-8",
         "petpeek-catalog: malformed query: no such column: n\xef\xbf\xbdx\xc3\xbf" + columns_hint, 2},
        {{"find", "n\xc2\x9bx\xff:ELITE"}, "C", "petpeek-catalog: malformed query: no such column: n?x?" + columns_hint, 2},
        // A name as typed, controls and all, is only text to look for.
        {{"find", "x" + hostile}, "C.UTF-8", "", 1},
        {{"find", "--" + hostile, "x"}, "C.UTF-8", "petpeek-catalog: unknown option --" + hostile_utf8 + "\n" + usage, 2},
        {{"find", "--" + hostile, "x"}, "C", "petpeek-catalog: unknown option --" + hostile_ascii + "\n" + usage, 2},
        {{hostile}, "C.UTF-8", "petpeek-catalog: unknown command " + hostile_utf8 + "\n" + usage, 2},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"--catalogue", catalogue};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult refused = piped(args, c.locale);
        EXPECT_EQ(refused.out, "") << c.err;
        EXPECT_EQ(refused.err, c.err);
        EXPECT_EQ(refused.status, c.status) << c.err;
    }
}

// Whether nobody can write in the folder and run the program: false when
// a folder above either is closed to other users, as a TMPDIR or a build
// folder of mode 0700 would be.
static bool nobody_can_write(const fs::path &folder)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(setgid(65534) == 0 && setuid(65534) == 0 && access(folder.c_str(), W_OK | X_OK) == 0 &&
                      access(PETPEEK_CATALOG_BINARY, X_OK) == 0
                  ? 0
                  : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An unreadable folder and a damaged archive are named, never fatal; what
// the folder held stays in the catalogue until it can be read again.
TEST(CatalogE2E, UnreadableFoldersAndFiles)
{
    Scratch scratch;
    if (getuid() == 0 && !nobody_can_write(scratch.root))
        GTEST_SKIP() << "run as root, and the user nobody cannot reach " << scratch.root << " or run "
                     << PETPEEK_CATALOG_BINARY << ", so no folder can be made unreadable to the update";
    build_collection(scratch);
    const fs::path locked = fs::path(scratch.c()) / "locked";
    write_file(locked / "inside.prg", hello);
    write_file(fs::path(scratch.c()) / "broken.zip", text_bytes("PK\x03\x04 not really"));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}, true).out, "12 added, 0 changed, 0 dropped, 0 unchanged; "
                                                               "1 unreadable: " + scratch.c() +
                                                                   "/broken.zip (not shown: damaged, truncated or "
                                                                   "not an archive of its kind)\n");
    chmod(locked.c_str(), 0);
    // Root reads every folder whatever its mode: this runs the update as
    // nobody, for whom mode 000 means what it means to any user.
    const RunResult update = run(scratch, {"update", scratch.c()}, true);
    EXPECT_EQ(update.out, "0 added, 0 changed, 0 dropped, 11 unchanged; 1 unreadable: " + scratch.c() +
                              "/locked (folder: Permission denied)\n");
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(run(scratch, {"find", "inside"}).out, line(scratch, "locked/inside.prg", "basic", "inside.prg"));
    // Both, until they can be read.
    EXPECT_EQ(run(scratch, {"problems"}).out, scratch.c() +
                                                  "/broken.zip (not shown: damaged, truncated or not an archive of "
                                                  "its kind)\n" +
                                                  scratch.c() + "/locked (folder: Permission denied)\n");

    // A root given that cannot be read, a folder or a file, is named with
    // the system's reason, and the update ends with status 1 after
    // updating the rest; what each held stays.
    const fs::path tune_path = fs::path(scratch.c()) / "tunes/commando.sid";
    chmod(tune_path.c_str(), 0);
    write_file(fs::path(scratch.c()) / "games/new.prg", code);
    const RunResult roots = run(scratch, {"update", locked.string(), tune_path.string(), scratch.c() + "/games"}, true);
    EXPECT_EQ(roots.out, "1 added, 0 changed, 0 dropped, 3 unchanged\n");
    EXPECT_EQ(roots.err, "petpeek-catalog: " + locked.string() + ": Permission denied\npetpeek-catalog: " +
                             tune_path.string() + ": Permission denied\n");
    EXPECT_EQ(roots.status, 1);
    EXPECT_EQ(run(scratch, {"find", "inside OR author:Hubbard"}).out,
              line(scratch, "locked/inside.prg", "basic", "inside.prg") +
                  line(scratch, "packs/demo.zip::tunes/delta.sid", "sid", "delta.sid") +
                  line(scratch, "tunes/commando.sid", "sid", "commando.sid"));
    chmod(tune_path.c_str(), 0644);

    // A file below that changed and cannot be read: named with the
    // system's reason; what it had stays.
    const fs::path border_path = fs::path(scratch.c()) / "games/border.prg";
    write_file(border_path, basic({{10, cat(hex("97"), text_bytes("53281,6"))}}));
    chmod(border_path.c_str(), 0);
    const RunResult file = run(scratch, {"update", scratch.c() + "/games"}, true);
    EXPECT_EQ(file.out, "0 added, 0 changed, 0 dropped, 3 unchanged; 1 unreadable: " + border_path.string() +
                            " (Permission denied)\n");
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(run(scratch, {"find", "basic:53280"}).out, line(scratch, "games/border.prg", "basic", "border.prg"));
    chmod(border_path.c_str(), 0644);
    chmod(locked.c_str(), 0755);
}

TEST(CatalogE2E, MalformedQueries)
{
    Scratch scratch;
    build_collection(scratch);
    run(scratch, {"update", scratch.c()});
    const struct {
        const char *query;
        std::string err;
    } cases[] = {
        {"\"ELITE", "petpeek-catalog: malformed query: unterminated string" + quoting_hint},
        {"ELITE AND", "petpeek-catalog: malformed query: fts5: syntax error near \"\"" + quoting_hint},
        {"(name:ELITE", "petpeek-catalog: malformed query: fts5: syntax error near \"\"" + quoting_hint},
        {"name:ELITE)", "petpeek-catalog: malformed query: fts5: syntax error near \")\"" + quoting_hint},
        {"NOT name:ELITE", "petpeek-catalog: malformed query: fts5: syntax error near \"NOT\"" + quoting_hint},
        {"nosuch:ELITE", "petpeek-catalog: malformed query: no such column: nosuch" + columns_hint},
        // Under three characters, where the index holds none.
        {"name:EL", "petpeek-catalog: " + too_short + "name:EL" + too_short_why},
        {"name:EL*", "petpeek-catalog: " + too_short + "name:EL*" + too_short_why},
        {"ELITE OR \"EL\"", "petpeek-catalog: " + too_short + "\"EL\"" + too_short_why},
        {"", "petpeek-catalog: find needs a query, or a name to find\n"},
    };
    for (const auto &c : cases) {
        const RunResult find = run(scratch, {"find", c.query});
        EXPECT_EQ(find.out, "") << c.query;
        EXPECT_EQ(find.err, c.err) << c.query;
        EXPECT_EQ(find.status, 2) << c.query;
    }
    // Bound, not pasted: SQL in a query is only a name to search for.
    const RunResult sql = run(scratch, {"find", "'; DROP TABLE files; --"});
    EXPECT_EQ(sql.out + sql.err, "");
    EXPECT_EQ(sql.status, 1);
    EXPECT_EQ(run(scratch, {"find", "name:elite"}).status, 0);
}

// Names as people type them, on disks of their own: signs that the query
// language reads as syntax, a stored "*", a shifted letter, a name stored
// in lower-case ASCII, a one-letter name, names that begin alike, a file
// in a D81 partition, and a disk in a folder of its own.
static void build_names(const Scratch &scratch)
{
    const fs::path c = scratch.c();
    const Bytes program = hex("00 C0 60");
    D64Builder typed;
    typed.header("NAMES", "NM", "2A");
    const Bytes typed_names[] = {text_bytes("MP64.MAIN"), text_bytes("R-TYPE"), text_bytes("DISKS/ZORK"),
                                 text_bytes("A+B"),       text_bytes("STAR*"),  Bytes{0xC2, 'O', 'U', 'L', 'D', 'E', 'R'},
                                 Bytes{0x64, 0x65, 0x6D, 0x6F, 0x2E, 0x70, 0x72, 0x67}, text_bytes("X")};
    for (int slot = 0; slot < 8; ++slot)
        typed.entry(18, 1, slot, 0x82, typed_names[slot], 1).start(18, 1, slot, 17, slot).chain({{17, slot}}, program);
    write_file(c / "names/typed.d64", typed.bytes);
    D64Builder more;
    more.header("MORE", "MO", "2A");
    const char *const more_names[] = {"ELITE", "ELIMINATOR", "HELI", "QX"};
    for (int slot = 0; slot < 4; ++slot)
        more.entry(18, 1, slot, 0x82, more_names[slot], 1).start(18, 1, slot, 17, slot).chain({{17, slot}}, program);
    write_file(c / "names/more.d64", more.bytes);
    D64Builder memento(Drive::D81);
    memento.header("MEMENTO", "ME", "3D")
        .entry(40, 3, 0, 0x85, "MEMENTO MORI", 120).start(40, 3, 0, 41, 0)
        .header_at(41, "MORI", "MM", "3D")
        .entry(41, 3, 0, 0x82, "GAP", 1).start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, program);
    write_file(c / "names/memento.d81", memento.bytes);
    write_file(c / "names/elite.prg", elite);
    write_file(c / "disks/zork.d64", D64Builder().header("ZORK DISK", "ZK", "2A").bytes);
}

// Each name found as it is typed, with no quoting: as it stands, in any
// case, a shifted letter and lower-case ASCII as the letters they are;
// by LOAD's patterns; under three characters, in the names; and the
// query language beside it, its words quoted for it, WORD* a beginning.
// In the ASCII form ("C"), as petscii_text_char gives each byte: 0xC2 is
// "|", lower-case ASCII stays so.
TEST(CatalogE2E, NamesAsTyped)
{
    Scratch scratch;
    build_names(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "5 added, 0 changed, 0 dropped, 0 unchanged\n");
    const auto on = [&](const std::string &where, const std::string &name, const char *kind = "code") {
        return line(scratch, where, kind, name);
    };
    const std::string eliminator = on("names/more.d64::ELIMINATOR", "ELIMINATOR"),
                      elite_file = on("names/elite.prg", "elite.prg", "basic"), elite_on_disk = on("names/more.d64::ELITE", "ELITE"),
                      heli = on("names/more.d64::HELI", "HELI"), mp64 = on("names/typed.d64::MP64.MAIN", "MP64.MAIN"),
                      r_type = on("names/typed.d64::R-TYPE", "R-TYPE"), zork_name = on("names/typed.d64::DISKS/ZORK", "DISKS/ZORK");
    const struct {
        const char *query;
        std::string out;
    } cases[] = {
        {"MP64.MAIN", mp64},
        {"mp64.main", mp64},
        {"R-TYPE", r_type},
        {"disks/zork", zork_name},
        {"A+B", on("names/typed.d64::A+B", "A+B")},
        // A stored "*" is "?" in the place: typed, "*" would be a pattern.
        {"STAR*", on("names/typed.d64::STAR?", "STAR*")},
        {"BOULDER", on("names/typed.d64::BOULDER", "|OULDER")},
        {"name:boulder", on("names/typed.d64::BOULDER", "|OULDER")},
        {"name:demo", on("names/typed.d64::DEMO.PRG", "demo.prg")},
        {"demo.prg", on("names/typed.d64::DEMO.PRG", "demo.prg")},
        // One letter: the names that hold it.
        {"x", on("names/more.d64::QX", "QX") + on("names/typed.d64::X", "X")},
        {"QX", on("names/more.d64::QX", "QX")},
        // Beginnings: LOAD's "*", and the query language's.
        {"ELI*", elite_file + eliminator + elite_on_disk},
        {"eli*", elite_file + eliminator + elite_on_disk},
        {"name:ELI*", elite_file + eliminator + elite_on_disk},
        {"name:ELI", elite_file + eliminator + elite_on_disk + heli},
        {"?LITE", elite_on_disk},
        // As LOAD, "*" ends the pattern.
        {"MP64.MAIN*X", mp64},
        {"E*", elite_file + eliminator + elite_on_disk},
        // A partition's file, and a folder's, by their places.
        {"MEMENTO MORI/G*P", on("names/memento.d81::MEMENTO MORI/GAP", "GAP")},
        {"disks/zork*", line(scratch, "disks/zork.d64", "d64", "zork.d64") + zork_name},
        // The query language, its words with signs quoted for it.
        {"name:MP64.MAIN OR name:R-TYPE", mp64 + r_type},
        {"name:\"R-TYPE\"", r_type},
        {"disk:MORE NOT name:ELI*",
         line(scratch, "names/more.d64", "d64", "more.d64") + heli + on("names/more.d64::QX", "QX")},
    };
    for (const auto &c : cases) {
        const RunResult find = run(scratch, {"find", c.query}, false, "C");
        EXPECT_EQ(find.out, c.out) << c.query;
        EXPECT_EQ(find.err, "") << c.query;
        EXPECT_EQ(find.status, 0) << c.query;
    }
    for (const char *nothing : {"ELITE -ZORK", "R-TYPE2", "?ELITE", "J", "MP64.MAIN?"}) {
        const RunResult find = run(scratch, {"find", nothing}, false, "C");
        EXPECT_EQ(find.out + find.err, "") << nothing;
        EXPECT_EQ(find.status, 1) << nothing;
    }
    // -0 and --json take the same plans.
    EXPECT_EQ(run(scratch, {"find", "-0", "ELI*"}).out,
              scratch.c() + "/names/elite.prg" + '\0' + scratch.c() + "/names/more.d64" + '\0');
    EXPECT_EQ(run(scratch, {"find", "--kind", "basic", "E*"}).out, elite_file);
}

// A tape of entries ENTRY0 to ENTRY(count - 1), each of one byte.
static Bytes tape_of_entries(unsigned count)
{
    T64Builder tape(text_bytes("MANY"), count, count);
    const std::size_t data = tape.bytes.size();
    for (unsigned i = 0; i < count; ++i) {
        tape.entry(i, 1, 0x82, 0xC000, 0xC001, padded("ENTRY" + std::to_string(i), 16, ' '));
        const std::size_t offset = data + i;
        for (int k = 0; k < 4; ++k)
            tape.bytes[64 + 32 * static_cast<std::size_t>(i) + 8 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(offset >> (8 * k));
    }
    tape.bytes.resize(data + count, 0x60);
    return tape.bytes;
}

// More answers than find sorts at the end (10,000): found in the order of
// their places all the same, each place's files among themselves.
TEST(CatalogE2E, ALongAnswerInTheOrderOfThePlaces)
{
    Scratch scratch;
    const unsigned count = 5001;
    write_file(fs::path(scratch.c()) / "b.t64", tape_of_entries(count));
    write_file(fs::path(scratch.c()) / "a.t64", tape_of_entries(count));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "2 added, 0 changed, 0 dropped, 0 unchanged\n");
    std::vector<std::string> names;
    for (unsigned i = 0; i < count; ++i)
        names.push_back("ENTRY" + std::to_string(i));
    std::sort(names.begin(), names.end());
    std::string want;
    for (const char *tape : {"a.t64", "b.t64"})
        for (const std::string &name : names)
            want += line(scratch, std::string(tape) + "::" + name, "code", name);
    for (const char *query : {"ENTRY", "name:ENTRY*", "ENTRY*"}) {
        const RunResult find = run(scratch, {"find", query});
        EXPECT_EQ(find.out, want) << query;
        EXPECT_EQ(find.err, "") << query;
        EXPECT_EQ(find.status, 0) << query;
    }
    // Fewer, sorted at the end: the same order.
    EXPECT_EQ(run(scratch, {"find", "ENTRY1234"}).out,
              line(scratch, "a.t64::ENTRY1234", "code", "ENTRY1234") + line(scratch, "b.t64::ENTRY1234", "code", "ENTRY1234"));
}

// What a catalogue of this schema holds as one of catalogue_untyped_version
// held it: no name_typed and no view for the index, each SHA-1 as hex
// digits indexed whole, every ASCII form and stored name in full; the
// index to be made by the caller.
static const char untyped_tables[] =
    "DROP TRIGGER files_dropped; DROP TABLE files_text; DROP VIEW files_indexed;"
    "ALTER TABLE files DROP COLUMN name_typed; DROP INDEX files_by_sha1;"
    "UPDATE files SET sha1 = lower(hex(sha1)),"
    "  name_ascii = CASE WHEN name_ascii = '' THEN name ELSE name_ascii END,"
    "  disk_ascii = CASE WHEN disk_ascii = '' THEN disk ELSE disk_ascii END,"
    "  stored_name = CASE WHEN length(stored_name) = 0 THEN CAST(name AS BLOB) ELSE stored_name END;"
    "CREATE INDEX files_by_sha1 ON files(sha1);";

// A catalogue of the schema before names were indexed as typed
// (catalogue_untyped_version): read as it is, and migrated by the next
// update without reading any file again.
TEST(CatalogE2E, ACatalogueWithoutTypedNames)
{
    Scratch scratch;
    build_names(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "5 added, 0 changed, 0 dropped, 0 unchanged\n");
    // That schema: files without name_typed, and the index of its own
    // columns.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.catalogue().c_str(), &db), SQLITE_OK);
    const std::string untyped = std::string(untyped_tables) +
                                "CREATE VIRTUAL TABLE files_text USING fts5(name, disk, disk_id, tune, author,"
                                "  released, basic, class, description, content='files', content_rowid='id',"
                                "  tokenize='trigram', columnsize=0);"
                                "CREATE TRIGGER files_dropped AFTER DELETE ON files BEGIN"
                                "  INSERT INTO files_text(files_text, rowid, name, disk, disk_id, tune, author,"
                                "  released, basic, class, description) VALUES ('delete', old.id, old.name, old.disk,"
                                "  old.disk_id, old.tune, old.author, old.released, old.basic, old.class,"
                                "  old.description); END;"
                                "INSERT INTO files_text(files_text) VALUES ('rebuild'); PRAGMA user_version = 3";
    ASSERT_EQ(sqlite3_exec(db, untyped.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string boulder = line(scratch, "names/typed.d64::BOULDER", "code", "|OULDER");
    // The same program in 14 places, and an empty disk's twin in none.
    const Bytes program = hex("00 C0 60");
    const RunResult twins = run(scratch, {"dupes", "--kind", "code"});
    EXPECT_EQ(twins.out.substr(0, 40), sha1_hex(program.data(), program.size()));
    EXPECT_EQ(std::count(twins.out.begin(), twins.out.end(), '\n'), 14);
    const std::string json = run(scratch, {"find", "--json", "R-TYPE"}).out;
    // Read as it is: a shifted letter only in its display form.
    EXPECT_EQ(run(scratch, {"find", "BOULDER"}, false, "C").status, 1);
    EXPECT_EQ(run(scratch, {"find", "R-TYPE"}, false, "C").out,
              line(scratch, "names/typed.d64::R-TYPE", "code", "R-TYPE"));
    // Merged into a catalogue of this schema, as it is migrated.
    const std::string merged = (scratch.root / "merged.sqlite").string();
    const auto in_merged = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--catalogue", merged});
        return run_program(catalog_run(args, "C"));
    };
    EXPECT_EQ(in_merged({"merge", scratch.catalogue()}).out, scratch.catalogue() + ": 5 files merged\n");
    EXPECT_EQ(in_merged({"find", "BOULDER"}).out, boulder);
    EXPECT_EQ(in_merged({"dupes", "--kind", "code"}).out, twins.out);
    EXPECT_EQ(in_merged({"find", "--json", "R-TYPE"}).out, json);
    EXPECT_TRUE(index_is_whole(merged));

    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 5 unchanged\n");
    EXPECT_EQ(run(scratch, {"dupes", "--kind", "code"}).out, twins.out);
    EXPECT_EQ(run(scratch, {"find", "--json", "R-TYPE"}).out, json);
    EXPECT_EQ(count_of(scratch.catalogue(), "PRAGMA user_version"), 4);
    EXPECT_EQ(run(scratch, {"find", "BOULDER"}, false, "C").out, boulder);
    EXPECT_EQ(run(scratch, {"find", "name:demo"}, false, "C").out,
              line(scratch, "names/typed.d64::DEMO.PRG", "code", "demo.prg"));
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    // A file read again after the migration is indexed as any other.
    fs::remove(fs::path(scratch.c()) / "names/typed.d64");
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 1 dropped, 4 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "BOULDER"}, false, "C").status, 1);
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// A catalogue of another schema, and a file that is none, are refused with
// what to do; neither is touched.
TEST(CatalogE2E, OtherCatalogues)
{
    Scratch scratch;
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.catalogue().c_str(), &db), SQLITE_OK);
    // Must match catalogue_schema_version + 1 and catalogue_application_id.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE files(x); PRAGMA application_id = 1347437396; PRAGMA user_version = 5",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = read_file(scratch.catalogue());
    const std::string refusal = "petpeek-catalog: " + scratch.catalogue() +
                                ": a catalogue of another petpeek-catalog (schema 5, this one reads 4); move it "
                                "aside and run petpeek-catalog update again to build it anew\n";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"update", scratch.c()}, std::vector<std::string>{"find", "x"}}) {
        const RunResult refused = run(scratch, args);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, refusal);
        EXPECT_EQ(refused.status, 1);
    }
    EXPECT_EQ(read_file(scratch.catalogue()), before);

    write_file(scratch.catalogue(), text_bytes("just text, no SQLite at all, long enough to be read as a header......"
                                               "..............................................................\n"));
    const RunResult text = run(scratch, {"find", "x"});
    EXPECT_EQ(text.err, "petpeek-catalog: " + scratch.catalogue() +
                            ": not a petpeek catalogue (file is not a database)\n");
    EXPECT_EQ(text.status, 1);
    fs::remove(scratch.catalogue());
    const RunResult missing = run(scratch, {"find", "x"});
    EXPECT_EQ(missing.err, "petpeek-catalog: no catalogue at " + scratch.catalogue() +
                               "; make one with: petpeek-catalog update DIR...\n");
    EXPECT_EQ(missing.status, 1);
}

// Catalogues made apart, folded into one: the other's files join ours,
// and what both hold of one file is the other's.
TEST(CatalogE2E, Merge)
{
    Scratch scratch;
    build_collection(scratch);
    const std::string other = (scratch.root / "other.sqlite").string();
    run(scratch, {"update", scratch.c() + "/games"});
    const RunResult made =
        run_program(catalog_run({"--catalogue", other, "update", scratch.c() + "/tunes", scratch.c() + "/games"}));
    EXPECT_EQ(made.out, "5 added, 0 changed, 0 dropped, 0 unchanged\n");
    const RunResult merge = run(scratch, {"merge", other});
    EXPECT_EQ(merge.out, other + ": 5 files merged\n");
    EXPECT_EQ(merge.status, 0);
    EXPECT_EQ(run(scratch, {"find", "author:Galway OR basic:53280"}).out,
              line(scratch, "games/border.prg", "basic", "border.prg") +
                  line(scratch, "tunes/wizball.sid", "sid", "wizball.sid"));
    // Merged twice, still one of each.
    run(scratch, {"merge", other});
    EXPECT_EQ(run(scratch, {"find", "elite"}).out, line(scratch, "games/elite.prg", "basic", "elite.prg") +
                                                      line(scratch, "tunes/commando.sid", "sid", "commando.sid"));
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    const RunResult self = run(scratch, {"merge", scratch.catalogue()});
    EXPECT_EQ(self.err, "petpeek-catalog: " + scratch.catalogue() + ": is this catalogue\n");
    EXPECT_EQ(self.status, 1);
}

// A catalogue of the schema before files on disks and tapes were
// catalogued (catalogue_unread_version, whose catalogues hold no such
// file) is migrated: the next update reads every file again.
TEST(CatalogE2E, ACatalogueWithoutTheFilesOnDisks)
{
    Scratch scratch;
    build_collection(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, ten_added);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.catalogue().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM files WHERE type != ''; PRAGMA user_version = 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(run(scratch, {"find", "name:ELITE"}).out, line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                                                           line(scratch, "games/elite.prg", "basic", "elite.prg"));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 10 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "name:ELITE"}).out,
              line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                  line(scratch, "games/elite.prg", "basic", "elite.prg") +
                  line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE"));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 10 unchanged\n");
    EXPECT_EQ(count_of(scratch.catalogue(), "PRAGMA user_version"), 4);
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// A disk of one GEOS application, sequential, whose info block names its
// class, author and description (two lines, a carriage return between).
static Bytes geos_disk()
{
    const GeosInfo info{std::vector<std::string>(21, std::string(24, '#')), 0x83, 6, 0, "geoWrite    V2.1",
                        "Berkeley Softworks", "", "The word\rprocessor"};
    D64Builder disk;
    disk.header("GEOS DISK", "GD", "2A")
        .entry(18, 1, 0, 0x83, "GEOWRITE", 2)
        .start(18, 1, 0, 1, 1)
        .geos(18, 1, 0, 1, 0, 0, 6)
        .put(1, 0, 0, geos_info_block(info))
        .chain({{1, 1}}, text_bytes("CODE"));
    return disk.bytes;
}

// A GEOS file is found by its class, author and description, which
// --json gives (the author where a tune's is); the texts as the display
// form shows them, a carriage return as its control picture.
TEST(CatalogE2E, GeosTexts)
{
    Scratch scratch;
    write_file(fs::path(scratch.c()) / "geos.d64", geos_disk());
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "1 added, 0 changed, 0 dropped, 0 unchanged\n");
    const std::string found = line(scratch, "geos.d64::GEOWRITE", "usr", "GEOWRITE");
    for (const char *query : {"class:geoWrite", "author:Berkeley", "description:processor", "Softworks"}) {
        const RunResult find = run(scratch, {"find", query});
        EXPECT_EQ(find.out, found) << query;
        EXPECT_EQ(find.status, 0) << query;
    }
    EXPECT_EQ(run(scratch, {"find", "class:Berkeley"}).status, 1);
    const RunResult json = run(scratch, {"find", "--json", "class:geoWrite"});
    EXPECT_NE(json.out.find("\"author\":\"Berkeley Softworks\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(",\"class\":\"geoWrite    V2.1\",\"description\":\"The word\u240dprocessor\"}\n"),
              std::string::npos)
        << json.out;
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// A Lynx archive's files are recorded as a disk's, under any name, each
// opening at the place printed; a C128 program is BASIC, its text the
// listing in BASIC 7.0, which a query of its keywords finds.
TEST(CatalogE2E, LynxArchivesAndTheBasicOfOtherMachines)
{
    Scratch scratch;
    // 10 PRINT "HI" at $0801; 10 BANK 15 at $1C01 (BANK is $FE $02).
    const Bytes hello = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
    const Bytes bank = hex("01 1C 0B 1C 0A 00 FE 02 20 31 35 00 00 00");
    const Bytes notes = text_bytes("HELLO\rWORLD\r");
    const Bytes archive = lynx_archive({{"HELLO", 'P', hello}, {"NOTES", 'S', notes}, {"C128", 'P', bank}});
    write_file(fs::path(scratch.c()) / "games.lnx", archive);
    write_file(fs::path(scratch.c()) / "games.prg", archive);
    write_file(fs::path(scratch.c()) / "bank.prg", bank);
    // The archive as a PRG on a disk: its files below it, at
    // DISK::ARCHIVE::NAME.
    write_file(fs::path(scratch.c()) / "disk.d64", d64_holding_archive(archive));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "4 added, 0 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "--kind", "lnx", "name:games"}).out,
              line(scratch, "games.lnx", "lnx", "games.lnx") + line(scratch, "games.prg", "lnx", "games.prg"));
    EXPECT_EQ(run(scratch, {"find", "--kind", "lnx", "name:archive"}).out,
              line(scratch, "disk.d64::ARCHIVE", "lnx", "ARCHIVE"));
    EXPECT_EQ(run(scratch, {"find", "--kind", "seq", "name:notes"}).out,
              line(scratch, "disk.d64::ARCHIVE::NOTES", "seq", "NOTES") +
                  line(scratch, "games.lnx::NOTES", "seq", "NOTES") + line(scratch, "games.prg::NOTES", "seq", "NOTES"));
    EXPECT_EQ(run(scratch, {"find", "basic:BANK"}).out,
              line(scratch, "bank.prg", "basic", "bank.prg") + line(scratch, "disk.d64::ARCHIVE::C128", "basic", "C128") +
                  line(scratch, "games.lnx::C128", "basic", "C128") + line(scratch, "games.prg::C128", "basic", "C128"));
    for (const auto &[place, bytes] : std::vector<std::pair<std::string, Bytes>>{
             {"games.lnx::HELLO", hello}, {"games.prg::NOTES", notes}, {"games.lnx::C128", bank},
             {"disk.d64::ARCHIVE::NOTES", notes}, {"disk.d64::ARCHIVE", archive}}) {
        const auto [shown, status] = run_show({"--bytes", scratch.c() + "/" + place});
        EXPECT_EQ(shown, std::string(bytes.begin(), bytes.end())) << place;
        EXPECT_EQ(status, 0) << place;
    }
}

// A catalogue of the schema before the GEOS texts (no class or
// description, an index without them) is read as it is, its texts empty,
// and merged as it is, its files read again by the next update; written,
// it gets the columns and the index, and the next update reads every file
// again and finds the texts.
TEST(CatalogE2E, ACatalogueBeforeTheGeosTexts)
{
    Scratch scratch;
    write_file(fs::path(scratch.c()) / "geos.d64", geos_disk());
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "1 added, 0 changed, 0 dropped, 0 unchanged\n");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.catalogue().c_str(), &db), SQLITE_OK);
    const std::string before_geos =
        std::string(untyped_tables) +
        "ALTER TABLE files DROP COLUMN class; ALTER TABLE files DROP COLUMN description;"
        "CREATE VIRTUAL TABLE files_text USING fts5(name, disk, disk_id, tune, author, released,"
        "  basic, content='files', content_rowid='id', tokenize='trigram', columnsize=0);"
        "INSERT INTO files_text(files_text) VALUES ('rebuild'); PRAGMA user_version = 2";
    ASSERT_EQ(sqlite3_exec(db, before_geos.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string found = line(scratch, "geos.d64::GEOWRITE", "usr", "GEOWRITE");
    EXPECT_EQ(run(scratch, {"find", "name:GEOWRITE"}).out, found);
    const RunResult json = run(scratch, {"find", "--json", "name:GEOWRITE"});
    EXPECT_NE(json.out.find(",\"class\":\"\",\"description\":\"\"}\n"), std::string::npos) << json.out;
    // Merged into a new catalogue: found, and read again by its update.
    const std::string merged = (scratch.root / "merged.sqlite").string();
    const RunResult merge = run(scratch, {"--catalogue", merged, "merge", scratch.catalogue()});
    EXPECT_EQ(merge.out, scratch.catalogue() + ": 1 files merged\n");
    EXPECT_EQ(run(scratch, {"--catalogue", merged, "find", "name:GEOWRITE"}).out, found);
    EXPECT_EQ(run(scratch, {"--catalogue", merged, "update", scratch.c()}).out,
              "0 added, 1 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(run(scratch, {"--catalogue", merged, "find", "class:geoWrite"}).out, found);
    // The old catalogue itself, written by an update.
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 1 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "class:geoWrite"}).out, found);
    EXPECT_EQ(count_of(scratch.catalogue(), "PRAGMA user_version"), 4);
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 1 unchanged\n");
}

// Killed midway, an update leaves whole files only: every zip that is in
// the catalogue has all three of its members. A search runs while it
// writes and after it was killed, and the next update reads what the
// first did not reach.
TEST(CatalogE2E, KilledUpdateLosesNothing)
{
    Scratch scratch;
    const int zips = 3000;
    for (int i = 0; i < zips; ++i) {
        const std::string n = std::to_string(i);
        write_zip(fs::path(scratch.c()) / ("set" + std::to_string(i % 30)) / ("pack" + n + ".zip"),
                  {{"a" + n + ".prg", basic({{10, cat(hex("99 20"), text_bytes("\"PACK" + n + "\""))}})},
                   {"b.sid", tune("Tune " + n, "Composer", "2024")},
                   {"c.prg", cat(code, text_bytes(n))}});
    }
    StartedProgram update(catalog_run({"--catalogue", scratch.catalogue(), "update", "--jobs", "1", scratch.c()}));
    std::int64_t done = 0;
    for (int tries = 0; tries < 20000 && done <= 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = count_of(scratch.catalogue(), "SELECT count(*) FROM scanned");
    }
    // A search while the update writes.
    const RunResult meanwhile = run(scratch, {"find", "--kind", "sid", "Composer"});
    EXPECT_EQ(meanwhile.err, "");
    EXPECT_EQ(meanwhile.status, 0);
    kill(update.pid(), SIGKILL);
    EXPECT_EQ(update.finish().status, 128 + SIGKILL);
    ASSERT_GT(done, 0);
    const std::int64_t kept = count_of(scratch.catalogue(), "SELECT count(*) FROM scanned");
    ASSERT_LT(kept, zips) << "the update ended before it was killed";
    EXPECT_EQ(count_of(scratch.catalogue(), "SELECT count(*) FROM files"), kept * 3);
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    EXPECT_EQ(count_of(scratch.catalogue(),
                       "SELECT count(*) FROM scanned s WHERE (SELECT count(*) FROM files WHERE scanned_id = s.id) != 3"),
              0);

    const RunResult find = run(scratch, {"find", "--kind", "sid", "Composer"});
    EXPECT_EQ(find.err, "");
    EXPECT_EQ(find.status, 0);
    EXPECT_EQ(static_cast<std::int64_t>(std::count(find.out.begin(), find.out.end(), '\n')), kept);

    const RunResult second = run(scratch, {"update", scratch.c()});
    EXPECT_EQ(second.out, std::to_string(zips - kept) + " added, 0 changed, 0 dropped, " + std::to_string(kept) +
                              " unchanged\n");
    EXPECT_EQ(count_of(scratch.catalogue(), "SELECT count(*) FROM files"), zips * 3);
    EXPECT_EQ(run(scratch, {"find", "PACK2999"}).out,
              line(scratch, "set29/pack2999.zip::a2999.prg", "basic", "a2999.prg"));
}

TEST(CatalogE2E, CommandLines)
{
    Scratch scratch;
    // One line that says what is wrong, and status 2.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "petpeek-catalog: no command: update, find, dupes, problems or merge\n"},
        {{"list"}, "petpeek-catalog: unknown command list\n"},
        {{"update"}, "petpeek-catalog: update needs at least one folder\n"},
        {{"find"}, "petpeek-catalog: find takes one query (quote it)\n"},
        {{"find", "a", "b"}, "petpeek-catalog: find takes one query (quote it)\n"},
        {{"find", "--kind", "zip", "x"},
         "petpeek-catalog: --kind needs one of: code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel g64 g71 nib lnx "
         "tap crt picture\n"},
        {{"dupes", "--json"}, "petpeek-catalog: an option that dupes does not take\n"},
        {{"find", "--no-wait", "x"}, "petpeek-catalog: an option that find does not take\n"},
        {{"problems", "x"}, "petpeek-catalog: problems takes no arguments\n"},
        {{"update", "--jobs", "0", "."}, "petpeek-catalog: --jobs needs a number from 1 to 1024\n"},
        {{"update", "-j", "", "."}, "petpeek-catalog: --jobs needs a number from 1 to 1024\n"},
        {{"update", ".", "--jobs"}, "petpeek-catalog: --jobs needs a number from 1 to 1024\n"},
        {{"find", "--color", "x"}, "petpeek-catalog: unknown option --color\n"},
        {{"find", "--json", "-0", "x"}, "petpeek-catalog: --json and -0 do not go together\n"},
        {{"find", "x", "--kind"},
         "petpeek-catalog: --kind needs one of: code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel g64 g71 nib lnx "
         "tap crt picture\n"},
        {{"--help", "find"}, "petpeek-catalog: --help takes nothing else\n"},
        {{"-h", "--version"}, "petpeek-catalog: --help takes nothing else\n"},
        {{"--version", "x"}, "petpeek-catalog: --version takes nothing else\n"},
    };
    for (const auto &c : cases) {
        const RunResult bad = run(scratch, c.args);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err, c.err);
        EXPECT_EQ(bad.status, 2);
    }
    // -h and --help on standard output: the shapes first, and each
    // command and option with its line.
    const RunResult help = run_program(catalog_run({"--help"}));
    EXPECT_EQ(help.out.substr(0, help.out.find("\n\n", help.out.find("Usage:"))),
              "petpeek-catalog " PETPEEK_VERSION ": find any C64 file in a collection, inside archives too\n"
              "\n"
              "Usage: petpeek-catalog [--catalogue FILE] update [--jobs N] [--no-wait] DIR...\n"
              "       petpeek-catalog [--catalogue FILE] find [--kind KIND] [--json | -0] QUERY\n"
              "       petpeek-catalog [--catalogue FILE] dupes [--kind KIND]\n"
              "       petpeek-catalog [--catalogue FILE] problems\n"
              "       petpeek-catalog [--catalogue FILE] merge [--no-wait] OTHER...\n"
              "       petpeek-catalog -h | --help | --version");
    for (const char *line : {"\n  update ", "\n  merge ", "\n  -j, --jobs N ", "\n  --kind KIND ", "\n  -0 "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.status, 0);
    const RunResult short_help = run_program(catalog_run({"-h"}));
    EXPECT_EQ(short_help.out, help.out);
    EXPECT_EQ(short_help.status, 0);
    const RunResult version = run_program(catalog_run({"--version"}));
    EXPECT_EQ(version.out, "petpeek-catalog " PETPEEK_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.status, 0);
}

// Every row of a query's answer, one a line: for comparing whole
// catalogues.
static std::string rows_of(const std::string &catalogue, const char *sql)
{
    sqlite3 *db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(catalogue.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                    const char *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
                    if (column > 0)
                        rows += '\t';
                    if (bytes)
                        rows.append(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
                }
                rows += "\n";
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// What a catalogue holds, file by file, without its ids and run numbers.
static const char every_record[] =
    "SELECT s.path, s.size, s.mtime_ns, f.inner, f.kind, f.name, f.sha1 FROM files f JOIN scanned s "
    "ON s.id = f.scanned_id ORDER BY s.path, f.inner";

// The questions' collection and 300 programs more, so that an update runs
// long enough for another to start beside it.
static void build_larger_collection(const Scratch &scratch)
{
    build_collection(scratch);
    for (int i = 0; i < 300; ++i) {
        char name[24], said[16];
        std::snprintf(name, sizeof name, "more/m%03d.prg", i);
        std::snprintf(said, sizeof said, "\"MORE%03d\"", i);
        write_file(fs::path(scratch.c()) / name, basic({{10, cat(hex("99 20"), text_bytes(said))}}));
    }
}

// Whether a process holds a lock on the file: an update does from the
// moment it holds the catalogue, and SQLite's own locks stand beside it
// once it has opened it.
static bool locked(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(descriptor, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(descriptor);
    return held;
}

static std::string waiting_line(const std::string &catalogue)
{
    return "petpeek-catalog: " + catalogue + ": another update or merge is writing it; waiting for it to end\n";
}

// While an update runs (held stopped), a second update or merge with
// --no-wait fails at once, one without waits and says so, and find and
// dupes read; on a catalogue new to the update and on one it had.
TEST(CatalogE2E, OneWriterAtATime)
{
    Scratch scratch;
    build_larger_collection(scratch);
    const std::string other = (scratch.root / "other.sqlite").string();
    const std::string reference = (scratch.root / "reference.sqlite").string();
    ASSERT_EQ(run_program(catalog_run({"--catalogue", other, "update", scratch.c() + "/tunes"})).status, 0);
    ASSERT_EQ(run_program(catalog_run({"--catalogue", reference, "update", scratch.c()})).status, 0);
    const std::string everything = rows_of(reference, every_record);
    const std::string busy = "petpeek-catalog: " + scratch.catalogue() + ": another update or merge is writing it\n";
    const std::string all_added = "310 added, 0 changed, 0 dropped, 0 unchanged\n";
    const std::string all_unchanged = "0 added, 0 changed, 0 dropped, 310 unchanged\n";
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing catalogue" : "a new catalogue");
        fs::remove(scratch.catalogue());
        if (existing) {
            EXPECT_EQ(run(scratch, {"update", scratch.c() + "/games"}).status, 0);
        }
        StartedProgram first(catalog_run({"--catalogue", scratch.catalogue(), "update", "--jobs", "1", scratch.c()}));
        // Stopped once it holds the catalogue and has made it: while an
        // update makes a catalogue, it holds SQLite's own lock too, for
        // a moment, and readers wait for it.
        for (int tries = 0; tries < 20000 && (!locked(scratch.catalogue()) ||
                                              count_of(scratch.catalogue(), "SELECT count(*) FROM sqlite_schema") <= 0);
             ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(first.pid(), SIGSTOP);
        int status = 0;
        ASSERT_EQ(waitpid(first.pid(), &status, WUNTRACED), first.pid());
        ASSERT_TRUE(WIFSTOPPED(status)) << "the update ended before it was stopped";

        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"update", "--no-wait", scratch.c()}, std::vector<std::string>{"merge", "--no-wait", other}}) {
            const RunResult refused = run(scratch, args);
            EXPECT_EQ(refused.out, "") << args[0];
            EXPECT_EQ(refused.err, busy) << args[0];
            EXPECT_EQ(refused.status, 1) << args[0];
        }
        // What is committed: nothing yet, or the games, which have no twin.
        const RunResult dupes = run(scratch, {"dupes"});
        EXPECT_EQ(dupes.out + dupes.err, "");
        EXPECT_EQ(dupes.status, 1);
        const RunResult find = run(scratch, {"find", "name:elite"});
        EXPECT_EQ(find.out, existing ? line(scratch, "games/elite.prg", "basic", "elite.prg") : "");
        EXPECT_EQ(find.err, "");
        EXPECT_EQ(find.status, existing ? 0 : 1);

        // An update and a merge that wait, each saying so at once.
        StartedProgram update(catalog_run({"--catalogue", scratch.catalogue(), "update", scratch.c()}));
        StartedProgram merge(catalog_run({"--catalogue", scratch.catalogue(), "merge", other}));
        for (int tries = 0; tries < 20000 && (update.err_so_far().empty() || merge.err_so_far().empty()); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(update.err_so_far(), waiting_line(scratch.catalogue()));
        EXPECT_EQ(merge.err_so_far(), waiting_line(scratch.catalogue()));
        kill(first.pid(), SIGCONT);
        const RunResult ran = first.finish();
        EXPECT_EQ(ran.out, existing ? "307 added, 0 changed, 0 dropped, 3 unchanged\n" : all_added);
        EXPECT_EQ(ran.err, "");
        EXPECT_EQ(ran.status, 0);
        const RunResult waited = update.finish();
        const RunResult merged = merge.finish();
        // The update and the merge in either order: the merge's files are
        // as the update found them.
        EXPECT_EQ(waited.out, all_unchanged);
        EXPECT_EQ(waited.status, 0);
        EXPECT_EQ(merged.out, other + ": 2 files merged\n");
        EXPECT_EQ(merged.status, 0);
        EXPECT_EQ(rows_of(scratch.catalogue(), every_record), everything);
        EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    }

    // An update during a merge: the merge is held while it reads the
    // other catalogue, which this test keeps locked (in SQLite's rollback
    // mode, where a writer's exclusive lock keeps readers waiting).
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    StartedProgram merge(catalog_run({"--catalogue", scratch.catalogue(), "merge", other}));
    for (int tries = 0; tries < 20000 && !locked(scratch.catalogue()); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    StartedProgram update(catalog_run({"--catalogue", scratch.catalogue(), "update", scratch.c()}));
    for (int tries = 0; tries < 20000 && update.err_so_far().empty(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(update.err_so_far(), waiting_line(scratch.catalogue()));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    const RunResult merged = merge.finish();
    EXPECT_EQ(merged.out, other + ": 2 files merged\n");
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(merged.status, 0);
    const RunResult updated = update.finish();
    EXPECT_EQ(updated.out, all_unchanged);
    EXPECT_EQ(updated.status, 0);
    EXPECT_EQ(rows_of(scratch.catalogue(), every_record), everything);
}

// Two writers started together, many times: two updates, and an update
// and a merge, on a new catalogue and on one that holds a part. Whichever
// runs first, each says what it did, and no record is lost.
TEST(CatalogE2E, WritersStartedTogether)
{
    Scratch scratch;
    build_larger_collection(scratch);
    const std::string other = (scratch.root / "other.sqlite").string();
    ASSERT_EQ(run_program(catalog_run({"--catalogue", other, "update", scratch.c()})).status, 0);
    const std::string everything = rows_of(other, every_record);
    ASSERT_NE(everything, "");
    const std::string all_unchanged = "0 added, 0 changed, 0 dropped, 310 unchanged\n";
    for (int round = 0; round < 6; ++round) {
        for (const bool existing : {false, true}) {
            for (const bool with_merge : {false, true}) {
                SCOPED_TRACE("round " + std::to_string(round) + (existing ? ", existing" : ", new") +
                             (with_merge ? ", update and merge" : ", two updates"));
                fs::remove(scratch.catalogue());
                if (existing) {
                    ASSERT_EQ(run(scratch, {"update", scratch.c() + "/games"}).status, 0);
                }
                const std::string first_update =
                    existing ? "307 added, 0 changed, 0 dropped, 3 unchanged\n" : "310 added, 0 changed, 0 dropped, 0 unchanged\n";
                const std::vector<std::string> second =
                    with_merge ? std::vector<std::string>{"--catalogue", scratch.catalogue(), "merge", other}
                               : std::vector<std::string>{"--catalogue", scratch.catalogue(), "update", scratch.c()};
                StartedProgram a(catalog_run({"--catalogue", scratch.catalogue(), "update", scratch.c()}));
                StartedProgram b(catalog_run(second));
                const RunResult one = a.finish(), two = b.finish();
                EXPECT_EQ(one.status, 0);
                EXPECT_EQ(two.status, 0);
                for (const RunResult *each : {&one, &two})
                    EXPECT_TRUE(each->err.empty() || each->err == waiting_line(scratch.catalogue())) << each->err;
                if (with_merge) {
                    EXPECT_EQ(two.out, other + ": 310 files merged\n");
                    EXPECT_TRUE(one.out == first_update || one.out == all_unchanged) << one.out;
                } else {
                    EXPECT_TRUE((one.out == first_update && two.out == all_unchanged) ||
                                (one.out == all_unchanged && two.out == first_update))
                        << one.out << two.out;
                }
                EXPECT_EQ(rows_of(scratch.catalogue(), every_record), everything);
            }
        }
    }
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
}

// A damaged catalogue, and SQLite files of another program, with or
// without tables: every command says what the file is, with status 1,
// and leaves it as it was.
TEST(CatalogE2E, CataloguesThatCannotBeUsed)
{
    Scratch scratch;
    build_collection(scratch);
    const std::string made = (scratch.root / "made.sqlite").string();
    ASSERT_EQ(run_program(catalog_run({"--catalogue", made, "update", scratch.c()})).status, 0);
    ASSERT_FALSE(fs::exists(made + "-wal"));
    // Every page but the first (the schema) overwritten.
    std::string damaged = read_file(made);
    std::fill(damaged.begin() + 4096, damaged.end(), '\x55');
    const struct {
        const char *what;
        std::function<void(const std::string &)> make;
        std::string cause;
    } cases[] = {
        {"damaged",
         [&](const std::string &path) {
             write_file(path, Bytes(damaged.begin(), damaged.end()));
         },
         "database disk image is malformed"},
        {"another program's",
         [](const std::string &path) {
             sqlite3 *db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('mine')", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a petpeek catalogue"},
        {"another program's, empty",
         [](const std::string &path) {
             sqlite3 *db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "PRAGMA application_id = 1234", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a petpeek catalogue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(scratch.catalogue());
        c.make(scratch.catalogue());
        const std::string before = read_file(scratch.catalogue());
        for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
                 {"update", scratch.c()}, {"merge", made}, {"find", "elite"}, {"dupes"}, {"problems"}}) {
            const RunResult refused = run(scratch, args);
            EXPECT_EQ(refused.out, "") << args[0];
            EXPECT_EQ(refused.err, "petpeek-catalog: " + scratch.catalogue() + ": " + c.cause + "\n") << args[0];
            EXPECT_EQ(refused.status, 1) << args[0];
            EXPECT_EQ(read_file(scratch.catalogue()), before) << args[0];
        }
        // Merged from: named as the other.
        const std::string other = (scratch.root / "other.sqlite").string();
        fs::rename(scratch.catalogue(), other);
        const RunResult merge = run_program(catalog_run({"--catalogue", made, "merge", other}));
        EXPECT_EQ(merge.out, "");
        EXPECT_EQ(merge.err, "petpeek-catalog: " + other + ": " + c.cause + "\n");
        EXPECT_EQ(merge.status, 1);
        EXPECT_EQ(read_file(other), before);
        fs::remove(other);
    }
}

// A catalogue that cannot be written, in a folder that cannot be written
// or as a file: find and dupes read it as they always do; update says
// why it cannot write it, with status 1, and leaves it as it was. Run as
// nobody, for whom the modes mean what they mean to any user but root.
TEST(CatalogE2E, ReadOnlyCatalogues)
{
    Scratch scratch;
    if (getuid() == 0 && !nobody_can_write(scratch.root))
        GTEST_SKIP() << "run as root, and the user nobody cannot reach " << scratch.root << " or run "
                     << PETPEEK_CATALOG_BINARY;
    build_collection(scratch);
    const fs::path folder = scratch.root / "kept";
    fs::create_directories(folder);
    const std::string catalogue = (folder / "catalogue.sqlite").string();
    ASSERT_EQ(run_program(catalog_run({"--catalogue", catalogue, "update", scratch.c()})).status, 0);
    const std::string before = read_file(catalogue);
    const std::string elite_lines = line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                                    line(scratch, "games/elite.prg", "basic", "elite.prg") +
                                    line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE");
    const std::string twins =
        dupe_groups(scratch, {{elite, {"backup/old/elite.prg", "games/elite.prg", "packs/demo.zip::disks/games.d64::ELITE"}},
                              {hello, {"tapes/games.t64::HELLO", "zipped/hello.prg.gz::hello.prg"}}});
    const auto as_nobody = [&](const std::vector<std::string> &args) {
        std::vector<std::string> all = {"--catalogue", catalogue};
        all.insert(all.end(), args.begin(), args.end());
        ProgramRun program = catalog_run(all);
        program.as_nobody = true;
        return run_program(program);
    };
    const struct {
        mode_t folder, file;
        std::string refusal;
    } cases[] = {
        {0555, 0666, "attempt to write a readonly database (its folder cannot be written)"},
        {0777, 0444, "cannot be written (Permission denied)"},
        {0555, 0444, "cannot be written (Permission denied)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + " " + std::to_string(c.file));
        chmod(catalogue.c_str(), c.file);
        chmod(folder.c_str(), c.folder);
        const RunResult find = as_nobody({"find", "name:elite"});
        EXPECT_EQ(find.out, elite_lines);
        EXPECT_EQ(find.err, "");
        EXPECT_EQ(find.status, 0);
        const RunResult dupes = as_nobody({"dupes"});
        EXPECT_EQ(dupes.out, twins);
        EXPECT_EQ(dupes.err, "");
        EXPECT_EQ(dupes.status, 0);
        const RunResult update = as_nobody({"update", scratch.c()});
        EXPECT_EQ(update.out, "");
        EXPECT_EQ(update.err, "petpeek-catalog: " + catalogue + ": " + c.refusal + "\n");
        EXPECT_EQ(update.status, 1);
        EXPECT_EQ(read_file(catalogue), before);
    }
    chmod(folder.c_str(), 0755);
}

// A disk that fills during an update, as a file size limit makes it: the
// update ends with the system's reason and status 1; the catalogue keeps
// what it held and what was committed, whole, and the next update goes
// on from there.
TEST(CatalogE2E, FullDisk)
{
    Scratch scratch;
    build_collection(scratch);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, ten_added);
    const std::string before = read_file(scratch.catalogue());
    for (int i = 0; i < 400; ++i) {
        char name[24], said[16];
        std::snprintf(name, sizeof name, "more/m%03d.prg", i);
        std::snprintf(said, sizeof said, "\"MORE%03d\"", i);
        write_file(fs::path(scratch.c()) / name, basic({{10, cat(hex("99 20"), text_bytes(said))}}));
    }
    // Room for the catalogue and SQLite's 32 KiB index of its -wal, and
    // for a few pages of the -wal, but not for 400 files' records.
    const rlim_t limit = (std::max<rlim_t>(before.size(), 32768) + 4095) / 4096 * 4096 + 4096;
    ProgramRun bounded = catalog_run({"--catalogue", scratch.catalogue(), "update", scratch.c()});
    bounded.file_limit = limit;
    const RunResult full = run_program(bounded);
    EXPECT_EQ(full.out, "");
    EXPECT_EQ(full.err, "petpeek-catalog: " + scratch.catalogue() + ": disk I/O error (File too large)\n");
    EXPECT_EQ(full.status, 1);
    const std::int64_t kept = count_of(scratch.catalogue(), "SELECT count(*) FROM scanned");
    // Nothing committed: the file as it was.
    if (kept == 10) {
        EXPECT_EQ(read_file(scratch.catalogue()), before);
    }
    EXPECT_TRUE(index_is_whole(scratch.catalogue()));
    EXPECT_EQ(run(scratch, {"find", "name:elite"}).out,
              line(scratch, "backup/old/elite.prg", "basic", "elite.prg") +
                  line(scratch, "games/elite.prg", "basic", "elite.prg") +
                  line(scratch, "packs/demo.zip::disks/games.d64::ELITE", "basic", "ELITE"));
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out,
              std::to_string(410 - kept) + " added, 0 changed, 0 dropped, " + std::to_string(kept) + " unchanged\n");
    EXPECT_EQ(run(scratch, {"find", "MORE399"}).out, line(scratch, "more/m399.prg", "basic", "m399.prg"));
}

// Removes the folder name in parent and all below it, however long its
// paths: folder by folder, from open folders.
static void remove_below(int parent, const std::string &name)
{
    const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *listing = folder >= 0 ? fdopendir(folder) : nullptr;
    if (!listing)
        return;
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent *entry = readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.emplace_back(entry->d_name, entry->d_type == DT_DIR);
    for (const auto &[below, is_folder] : entries) {
        if (is_folder)
            remove_below(dirfd(listing), below);
        else
            unlinkat(dirfd(listing), below.c_str(), 0);
    }
    closedir(listing);
    unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A file whose path is longer than PATH_MAX (4,500 bytes) is catalogued
// and found like any other.
TEST(CatalogE2E, PathsOfAnyLength)
{
    Scratch scratch;
    const fs::path base = fs::path(scratch.c()) / "deep";
    fs::create_directories(base);
    std::string path = base.string();
    int folder = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // Folders of 200-byte names, made from the one above.
    for (int level = 0; path.size() + std::strlen("/elite.prg") < 4500; ++level) {
        const std::string name = std::string(197, 'd') + std::to_string(100 + level);
        ASSERT_EQ(mkdirat(folder, name.c_str(), 0755), 0);
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        ASSERT_GE(next, 0);
        folder = next;
        path += "/" + name;
    }
    const int file = openat(folder, "elite.prg", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, elite.data(), elite.size()), static_cast<ssize_t>(elite.size()));
    close(file);
    close(folder);
    path += "/elite.prg";
    ASSERT_GE(path.size(), 4500u);

    const RunResult update = run(scratch, {"update", scratch.c()});
    EXPECT_EQ(update.out, "1 added, 0 changed, 0 dropped, 0 unchanged\n");
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(run(scratch, {"find", "name:elite"}).out, path + "\tbasic\telite.prg\n");
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 1 unchanged\n");
    // The folder given as it is, longer than PATH_MAX too.
    const std::string deepest = path.substr(0, path.rfind('/'));
    ASSERT_GT(deepest.size(), static_cast<std::size_t>(PATH_MAX));
    const RunResult given = run(scratch, {"update", deepest});
    EXPECT_EQ(given.out, "0 added, 0 changed, 0 dropped, 1 unchanged\n");
    EXPECT_EQ(given.err, "");
    EXPECT_EQ(given.status, 0);
    remove_below(AT_FDCWD, base.string());
}

// Thousands that cannot be read: the summary stays one short line, naming
// the first three; problems lists every one, for as long as it is so.
TEST(CatalogE2E, ManyUnreadable)
{
    Scratch scratch;
    const fs::path broken = fs::path(scratch.c()) / "broken";
    const std::string why = " (not shown: damaged, truncated or not an archive of its kind)";
    std::string listed;
    for (int i = 0; i < 2000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "b%04d.zip", i);
        write_file(broken / name, text_bytes("PK\x03\x04 not really"));
        listed += (broken / name).string() + why + "\n";
    }
    write_file(fs::path(scratch.c()) / "games/elite.prg", elite);
    const RunResult update = run(scratch, {"update", scratch.c()});
    const std::string first = (broken / "b0000.zip").string() + why + ", " + (broken / "b0001.zip").string() + why +
                              ", " + (broken / "b0002.zip").string() + why;
    EXPECT_EQ(update.out, "2001 added, 0 changed, 0 dropped, 0 unchanged; 2000 unreadable: " + first +
                              " and 1997 more, which petpeek-catalog problems lists\n");
    EXPECT_EQ(update.err, "");
    EXPECT_EQ(update.status, 0);
    const RunResult problems = run(scratch, {"problems"});
    EXPECT_EQ(problems.out, listed);
    EXPECT_EQ(problems.err, "");
    EXPECT_EQ(problems.status, 0);
    // Kept while the files are as they were: not read again, still listed.
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 0 dropped, 2001 unchanged\n");
    EXPECT_EQ(run(scratch, {"problems"}).out, listed);
    // Gone with the files.
    fs::remove_all(broken);
    EXPECT_EQ(run(scratch, {"update", scratch.c()}).out, "0 added, 0 changed, 2000 dropped, 1 unchanged\n");
    const RunResult none = run(scratch, {"problems"});
    EXPECT_EQ(none.out + none.err, "");
    EXPECT_EQ(none.status, 1);
}
