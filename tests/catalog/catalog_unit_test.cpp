// petpeek-catalog's parts called directly: the digests against their
// published test values, the JSON strings, and the records of each kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "capture.h"
#include "catalog/catalog_budget.h"
#include "catalog/catalog_digest.h"
#include "catalog/catalog_entry.h"
#include "catalog/catalog_options.h"
#include "catalog/catalog_query.h"
#include "catalog/catalog_search.h"
#include "catalog/catalog_store.h"
#include "fixtures.h"
#include "contents/image_contents.h"
#include "show/page_listing.h"
#include "viewers/basic_lister.h"

static std::vector<CatalogEntry> entries_of(const std::string &name, const Bytes &bytes)
{
    return entries_of_bytes(name, "", bytes.data(), bytes.size());
}

// FIPS 180's "abc" and the empty message; CRC-32's check value of
// "123456789", as the CRC catalogues give it for CRC-32/ISO-HDLC.
TEST(CatalogDigest, PublishedValues)
{
    const Bytes abc = text_bytes("abc");
    EXPECT_EQ(sha1_hex(abc.data(), abc.size()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_hex(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    const Bytes check = text_bytes("123456789");
    EXPECT_EQ(crc32_hex(check.data(), check.size()), "cbf43926");
    EXPECT_EQ(crc32_hex(nullptr, 0), "00000000");
}

TEST(CatalogJson, StringsForPython)
{
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"esc\x1b\n\x7f", "\"esc\\u001b\\u000a\\u007f\""},
        {"Gr\xc3\xbc\xc3\x9f" "e", "\"Gr\xc3\xbc\xc3\x9f" "e\""},        // valid UTF-8 stays
        {"\xff\xc3", "\"\\udcff\\udcc3\""},                            // no UTF-8: surrogateescape
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},                 // an encoded surrogate is none
        {"\xe0\x80\xaf", "\"\\udce0\\udc80\\udcaf\""},                 // overlong
        {"\xf0\x9f\xaf\x80", "\"\xf0\x9f\xaf\x80\""},                  // the legacy block's glyphs
        // The C1 controls, CSI among them, escaped; U+00A0 after them is
        // none; a lone 0x9B is no UTF-8.
        {"a\xc2\x9b" "31mb\xc2\x80\xc2\x85\xc2\x9f\xc2\xa0", "\"a\\u009b31mb\\u0080\\u0085\\u009f\xc2\xa0\""},
        {"\x9b", "\"\\udc9b\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

// The edges of UTF-8: the first and last code point of each length pass,
// and just past them the overlong forms, the surrogates and what lies past
// U+10FFFF are bytes of no character, each its own lone surrogate.
TEST(CatalogJson, OnlyWholeCharactersOfUtf8PassAsThemselves)
{
    const struct {
        std::string bytes;
        std::string json;
    } cases[] = {
        {"\xc1\xbf", "\"\\udcc1\\udcbf\""},                                     // U+007F in two bytes
        {"\xdf\xbf", "\"\xdf\xbf\""},                                             // U+07FF
        {"\xe0\x9f\xbf", "\"\\udce0\\udc9f\\udcbf\""},                          // U+07FF in three bytes
        {"\xe0\xa0\x80", "\"\xe0\xa0\x80\""},                                     // U+0800
        {"\xed\x9f\xbf", "\"\xed\x9f\xbf\""},                                     // U+D7FF
        {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},                          // U+D800, a surrogate
        {"\xed\xbf\xbf", "\"\\udced\\udcbf\\udcbf\""},                          // U+DFFF, a surrogate
        {"\xee\x80\x80", "\"\xee\x80\x80\""},                                     // U+E000
        {"\xef\xbf\xbf", "\"\xef\xbf\xbf\""},                                     // U+FFFF
        {"\xf0\x8f\xbf\xbf", "\"\\udcf0\\udc8f\\udcbf\\udcbf\""},               // U+FFFF in four bytes
        {"\xf0\x90\x80\x80", "\"\xf0\x90\x80\x80\""},                             // U+10000
        {"\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},                             // U+10FFFF
        {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},               // U+110000
        {"\xf5\x80\x80\x80", "\"\\udcf5\\udc80\\udc80\\udc80\""},               // no lead byte
        {"\xe1\x80\xc0", "\"\\udce1\\udc80\\udcc0\""},                          // cut by a lead byte
        {"\xf1\x80\x80\x7f", "\"\\udcf1\\udc80\\udc80\\u007f\""},               // cut by DEL
        {"\xe1\x80", "\"\\udce1\\udc80\""},                                     // cut by the end
    };
    for (const auto &c : cases)
        EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

TEST(CatalogEntries, KindNamesGoBothWays)
{
    for (int k = 0; k < catalog_kind_count; ++k) {
        CatalogKind kind;
        ASSERT_TRUE(kind_of_name(kind_name(static_cast<CatalogKind>(k)), kind));
        EXPECT_EQ(kind, k);
    }
    CatalogKind kind;
    EXPECT_FALSE(kind_of_name("zip", kind));
}

// Every container's images are of a kind that the catalogue names: each
// drive's disks by its tail, a D64 of 40 or 42 tracks a D64 still.
TEST(CatalogEntries, EveryContainersKindIsACatalogueKind)
{
    const CatalogKind disks[] = {CATALOG_D64, CATALOG_D64, CATALOG_D64, CATALOG_D71,
                                 CATALOG_D81, CATALOG_D80, CATALOG_D82};
    static_assert(std::size(disks) == DISK_D82 + 1);
    for (int f = 0; f <= DISK_D82; ++f) {
        const FileNature disk{KIND_MACHINE_CODE, true, CONTAINER_DISK, static_cast<DiskFormat>(f)};
        CatalogKind kind;
        ASSERT_TRUE(kind_of_name(container_kind_name(disk), kind)) << f;
        EXPECT_EQ(kind, disks[f]) << f;
    }
    for (int c = 0; c < container_count; ++c) {
        const FileNature nature{KIND_MACHINE_CODE, true, static_cast<ContainerKind>(c), DISK_D64_35};
        CatalogKind kind;
        EXPECT_TRUE(kind_of_name(container_kind_name(nature), kind)) << container_kind_name(nature);
    }
}

// What --kind's error and help say it needs lists every kind, in order.
TEST(CatalogOptions, KindNeedsEveryKind)
{
    std::string kinds = "one of:";
    for (int k = 0; k < catalog_kind_count; ++k)
        kinds += std::string(" ") + kind_name(static_cast<CatalogKind>(k));
    EXPECT_EQ(catalog_option_table.options[CATALOG_OPTION_KIND].needs, kinds);
}

// The listing is the lister's own: the same text that petpeek-show writes
// into a pipe.
TEST(CatalogEntries, BasicTextAsTheListerWritesIt)
{
    // 10 POKE53280,0 : 20 PRINT "HI"
    const Bytes program = hex("01 08  0E 08 0A 00 97 35 33 32 38 30 2C 30 00"
                              "  19 08 14 00 99 20 22 48 49 22 00  00 00");
    const auto entries = entries_of("border.prg", program);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, CATALOG_BASIC);
    EXPECT_EQ(entries[0].basic, "10 POKE53280,0\n20 PRINT \"HI\"\n");
    const ExactCopy copy(program);
    EXPECT_EQ(entries[0].basic, report_text([&](const ReportOutput &out) { list_basic_program(out, copy.image(), 0x0801, VIEW_C64); }));
    EXPECT_EQ(entries[0].load_address, 0x0801);
    EXPECT_EQ(entries[0].size, static_cast<std::int64_t>(program.size()));
}

TEST(CatalogEntries, TuneTexts)
{
    Bytes tune = psid_header("Commando", "Rob Hubbard", "1985 Elite", 1, 1, 0x1000, 0x1003);
    tune.push_back(0x00);
    tune.push_back(0x10);
    const auto entries = entries_of("commando.sid", tune);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, CATALOG_SID);
    EXPECT_EQ(entries[0].tune_name, "Commando");
    EXPECT_EQ(entries[0].author, "Rob Hubbard");
    EXPECT_EQ(entries[0].tune_released, "1985 Elite");
    // A load address of 0 in the header: the data's first two bytes.
    EXPECT_EQ(entries[0].load_address, 0x1000);
}

// A disk's name and ID in the forms of its header; the padding of
// shifted spaces is not part of them.
TEST(CatalogEntries, DiskNameAndId)
{
    const D64Builder disk = D64Builder().header("GAMES DISK", "G1", "2A");
    const auto entries = entries_of("games.d64", disk.bytes);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, CATALOG_D64);
    EXPECT_EQ(entries[0].disk_name, "GAMES DISK");
    EXPECT_EQ(entries[0].disk_ascii, "GAMES DISK");
    EXPECT_EQ(entries[0].disk_id, "G1");
    EXPECT_EQ(entries[0].load_address, -1);
}

// A GEOS VLIR file on a disk is catalogued by its Convert form, the bytes
// that petpeek-show --bytes writes: the directory entry and signature, the
// info block, the record sizes and the records, not its index sector.
TEST(CatalogEntries, AGeosFileByItsConvertForm)
{
    const GeosInfo info{std::vector<std::string>(21, std::string(24, '#')), 0x83, 7, 1, "Doc         V1.0", "", "",
                        ""};
    Bytes index = hex("00 FF 01 01");
    index.resize(256, 0);
    D64Builder disk;
    disk.header("GEOS", "GE", "2A")
        .entry(18, 1, 0, 0x83, "DOC", 3)
        .start(18, 1, 0, 1, 0)
        .geos(18, 1, 0, 1, 2, 1, 7)
        .put(1, 0, 0, index)
        .put(1, 2, 0, geos_info_block(info))
        .chain({{1, 1}}, text_bytes("ONE RECORD"));
    const auto entries = entries_of("geos.d64", disk.bytes);
    ASSERT_EQ(entries.size(), 2u);
    const CatalogEntry &held = entries[1];
    EXPECT_EQ(held.name, "DOC");
    EXPECT_EQ(held.kind, CATALOG_USR);
    EXPECT_EQ(held.size, 3 * 254 + 10);
    std::vector<std::uint8_t> written;
    ASSERT_TRUE(image_file_bytes("geos.d64", disk.bytes.data(), disk.bytes.size(), 0, written));
    EXPECT_EQ(std::string(written.begin() + 30, written.begin() + 58), "PRG formatted GEOS file V1.0");
    EXPECT_EQ(held.sha1, sha1_hex(written.data(), written.size()));
    EXPECT_EQ(held.crc32, crc32_hex(written.data(), written.size()));
}

// Every drive's disk: the image's kind, name and ID from its own header,
// and a record for the program on it with the directory's type and
// blocks, the load address, the listing and the digests of the bytes that
// petpeek-show --bytes writes.
TEST(CatalogEntries, FilesOnEachDrivesDisk)
{
    // 10 PRINT "HI"
    const Bytes program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
    const struct {
        Drive drive;
        const char *name;
        int directory_track; // its first directory block, from the drives' manuals
        int directory_sector;
        const char *kind;
    } cases[] = {
        {Drive::D64_35, "a.d64", 18, 1, "d64"}, {Drive::D64_40, "a.d64", 18, 1, "d64"},
        {Drive::D64_42, "a.d64", 18, 1, "d64"}, {Drive::D71, "a.D71", 18, 1, "d71"},
        {Drive::D81, "a.d81", 40, 3, "d81"},    {Drive::D80, "a.d80", 39, 1, "d80"},
        {Drive::D82, "a.d82", 39, 1, "d82"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        D64Builder disk(c.drive);
        disk.header("MY DISK", "M1", "2A")
            .entry(c.directory_track, c.directory_sector, 0, 0x82, "HI", 3)
            .start(c.directory_track, c.directory_sector, 0, 1, 0)
            .chain({{1, 0}}, program);
        const auto entries = entries_of(c.name, disk.bytes);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_STREQ(kind_name(entries[0].kind), c.kind);
        EXPECT_EQ(entries[0].inner, "");
        EXPECT_EQ(entries[0].disk_name, "MY DISK");
        EXPECT_EQ(entries[0].disk_id, "M1");
        const CatalogEntry &held = entries[1];
        EXPECT_EQ(held.inner, "HI");
        EXPECT_EQ(held.kind, CATALOG_BASIC);
        EXPECT_EQ(held.name, "HI");
        EXPECT_EQ(held.name_shown, "HI");
        EXPECT_EQ(held.file_type, "PRG");
        EXPECT_EQ(held.blocks, 3);
        EXPECT_EQ(held.load_address, 0x0801);
        EXPECT_EQ(held.basic, "10 PRINT \"HI\"\n");
        EXPECT_EQ(held.size, static_cast<std::int64_t>(program.size()));
        EXPECT_EQ(held.sha1, sha1_hex(program.data(), program.size()));
        EXPECT_EQ(held.crc32, crc32_hex(program.data(), program.size()));
        EXPECT_EQ(held.disk_name, "MY DISK");
        EXPECT_EQ(held.disk_id, "M1");
    }
}

// A G64, G71 or NIB is a kind of its own, its disk's name and ID and its
// files those of the disk its GCR holds, a damaged sector's fault too.
TEST(CatalogEntries, GcrDisksHoldTheFilesOfTheirDisks)
{
    const Bytes program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
    const auto disk_of = [&](Drive drive) {
        D64Builder disk(drive);
        disk.header("MY DISK", "M1", "2A")
            .entry(18, 1, 0, 0x82, "HI", 1)
            .start(18, 1, 0, 1, 0)
            .chain({{1, 0}}, program)
            .entry(18, 1, 1, 0x81, "LOST", 1)
            .start(18, 1, 1, 2, 0)
            .chain({{2, 0}}, text_bytes("GONE\r"));
        std::vector<Bytes> tracks = gcr_tracks(disk.bytes, drive);
        tracks[1][5 + gcr_header_span + 30] ^= 0x02; // 2/0's data block
        return tracks;
    };
    const struct {
        const char *name;
        Bytes image;
        const char *kind;
    } cases[] = {
        {"a.g64", g64_image(disk_of(Drive::D64_35)), "g64"},
        {"a.G71", g64_image(disk_of(Drive::D71), true), "g71"},
        {"a.nib", nib_image(disk_of(Drive::D64_35)), "nib"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> refused;
        const ExactCopy copy(c.image);
        const auto entries = entries_of_bytes(c.name, "", copy.data.get(), c.image.size(), &refused);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_STREQ(kind_name(entries[0].kind), c.kind);
        EXPECT_EQ(entries[0].disk_name, "MY DISK");
        EXPECT_EQ(entries[0].disk_id, "M1");
        EXPECT_EQ(entries[1].inner, "HI");
        EXPECT_EQ(entries[1].kind, CATALOG_BASIC);
        EXPECT_EQ(entries[1].basic, "10 PRINT \"HI\"\n");
        EXPECT_EQ(entries[1].sha1, sha1_hex(program.data(), program.size()));
        EXPECT_EQ(entries[1].disk_name, "MY DISK");
        EXPECT_EQ(entries[2].inner, "LOST");
        EXPECT_EQ(entries[2].size, 0);
        EXPECT_EQ(refused, std::vector<std::string>{
                               "LOST: not read to its end: track 2 sector 0 is damaged in the GCR (DOS error 23)"});
    }
}

// A text and a REL file are of their types, with no load address; a
// scratched entry and a separator are no files; a file in a D81
// partition is PART/NAME; a name in an archive puts the image's place in
// front.
TEST(CatalogEntries, TypesPartitionsAndPlaces)
{
    D64Builder disk(Drive::D81);
    disk.header("MAIN", "AB", "3D")
        .entry(40, 3, 0, 0x81, Bytes{'N', 'O', 'T', 'E', 0xA0, 'S'}, 1).start(40, 3, 0, 1, 0)
        .chain({{1, 0}}, text_bytes("HELLO\r"))
        .entry(40, 3, 1, 0x84, "DATA", 2).start(40, 3, 1, 1, 1, 10)
        .chain({{1, 1}}, text_bytes("RECORD ONE"))
        .entry(40, 3, 2, 0x00, "GONE", 1).start(40, 3, 2, 1, 2)  // scratched
        .entry(40, 3, 3, 0x80, "----", 0)                       // a separator
        .entry(40, 3, 4, 0x85, "PART", 120).start(40, 3, 4, 41, 0)
        .header_at(41, "INNER", "CD", "3D")
        .entry(41, 3, 0, 0x82, "GAME", 1).start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, hex("00 C0 60"));
    std::vector<std::string> refused;
    const auto entries = entries_of_bytes("set/main.d81", "set/main.d81", disk.bytes.data(), disk.bytes.size(),
                                          &refused);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].inner, "set/main.d81::NOTE S");
    EXPECT_EQ(entries[1].name, "NOTE\xa0S");
    EXPECT_EQ(entries[1].kind, CATALOG_SEQ);
    EXPECT_EQ(entries[1].load_address, -1);
    EXPECT_EQ(entries[2].inner, "set/main.d81::DATA");
    EXPECT_EQ(entries[2].kind, CATALOG_REL);
    EXPECT_EQ(entries[2].file_type, "REL");
    EXPECT_EQ(entries[3].inner, "set/main.d81::PART/GAME");
    EXPECT_EQ(entries[3].kind, CATALOG_CODE);
    EXPECT_EQ(entries[3].load_address, 0xC000);
    EXPECT_TRUE(refused.empty());
}

// A picture is of the kind picture wherever it is, its format the class
// and its size and colours the description; a Koala moved to $4000 only
// under a Koala name.
TEST(CatalogEntries, Pictures)
{
    const Bytes koala = koala_file(patterned_picture(1));
    const Bytes moved = koala_file(patterned_picture(1), 0x4000);
    const Bytes studio = art_studio_file(patterned_picture(1));
    D64Builder disk(Drive::D81);
    std::vector<std::pair<int, int>> sectors;
    for (int sector = 0; sector < 40; ++sector)
        sectors.push_back({1, sector});
    disk.header("PICTURES", "AB", "3D").entry(40, 3, 0, 0x82, "TITLE", 40).start(40, 3, 0, 1, 0).chain(sectors, koala);
    const struct {
        std::string name;
        const Bytes &bytes;
        std::size_t at;
        CatalogKind kind;
        const char *format;
        const char *fields;
        std::int64_t load_address;
    } cases[] = {
        {"pic.prg", koala, 0, CATALOG_PICTURE, "Koala Painter",
         "160x200 multicolour, background blue (6), border not stored", 0x6000},
        {"pic.koa", moved, 0, CATALOG_PICTURE, "Koala Painter",
         "160x200 multicolour, background blue (6), border not stored", 0x4000},
        {"pic.prg", moved, 0, CATALOG_CODE, "", "", 0x4000},
        {"studio.art", studio, 0, CATALOG_PICTURE, "Art Studio",
         "320x200 hires, background not stored, border light blue (14)", 0x2000},
        {"set.d81", disk.bytes, 1, CATALOG_PICTURE, "Koala Painter",
         "160x200 multicolour, background blue (6), border not stored", 0x6000},
    };
    for (const auto &c : cases) {
        const auto entries = entries_of_bytes(c.name, c.name, c.bytes.data(), c.bytes.size(), nullptr);
        ASSERT_GT(entries.size(), c.at) << c.name;
        const CatalogEntry &entry = entries[c.at];
        EXPECT_EQ(entry.kind, c.kind) << c.name;
        EXPECT_EQ(entry.geos_class, c.format) << c.name;
        EXPECT_EQ(entry.geos_description, c.fields) << c.name;
        EXPECT_EQ(entry.load_address, c.load_address) << c.name;
    }
    EXPECT_EQ(std::string(kind_name(CATALOG_PICTURE)), "picture");
}

// A chain that the reader refuses: the file is recorded with the bytes
// read before the fault, and named with the reader's own message.
TEST(CatalogEntries, ARefusedChainIsRecordedAndNamed)
{
    D64Builder disk;
    disk.header("FAULTS", "FT", "2A")
        .entry(18, 1, 0, 0x82, "LOOP", 1)
        .start(18, 1, 0, 17, 0)
        .put(17, 0, 0, hex("11 00 01 08"));
    std::vector<std::string> refused;
    const auto entries = entries_of_bytes("faults.d64", "", disk.bytes.data(), disk.bytes.size(), &refused);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].inner, "LOOP");
    EXPECT_EQ(entries[1].size, 254);
    EXPECT_EQ(entries[1].load_address, 0x0801);
    EXPECT_EQ(entries[1].blocks, 1);
    EXPECT_EQ(refused, std::vector<std::string>{
                           "LOOP: not read to its end: track 17 sector 0 is reached twice (a loop)"});
}

// A PC64 container's C64 name with ESC in it: stored as it is, shown as
// a control picture on a UTF-8 screen and as "@" where petpeek's pipe
// form shows it.
TEST(CatalogEntries, ControlBytesInAName)
{
    Bytes container = text_bytes("C64File");
    container.push_back(0);
    const Bytes name = text_bytes("ESC\x1bNAME");
    container.insert(container.end(), name.begin(), name.end());
    container.resize(26, 0);
    container.push_back(0x01);
    container.push_back(0x08);
    const auto entries = entries_of("esc.p00", container);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, CATALOG_PC64);
    EXPECT_EQ(entries[0].name, "ESC\x1bNAME");
    EXPECT_EQ(entries[0].name_shown, "ESC\xe2\x90\x9bNAME");
    EXPECT_EQ(entries[0].name_ascii, "ESC@NAME");
    EXPECT_EQ(entries[0].load_address, 0x0801);
}

// Bytes held where the compiler cannot see them go unused, so that no
// allocation below is left out.
static std::vector<std::uint8_t> held;
static void hold(std::size_t bytes)
{
    held = std::vector<std::uint8_t>(bytes);
}

// The budget counts what this thread allocates while it stands, freed or
// not, and an inner budget's allocations count against the outer one too;
// other threads, and this one after it, are not held to it.
TEST(CatalogBudget, CountsThisThreadsAllocations)
{
    {
        const AllocationBudget budget(1 << 20);
        hold(512 << 10);
        hold(0); // freed: still counted
        EXPECT_THROW(hold(600 << 10), BudgetExceeded);
        // Another thread allocates as much as it likes.
        std::thread other([] { hold(4 << 20); });
        other.join();
        EXPECT_EQ(held.size(), 4u << 20);
        hold(0);
        {
            const AllocationBudget inner(1 << 20);
            EXPECT_THROW(hold(600 << 10), BudgetExceeded);
        }
        EXPECT_NO_THROW(hold(400 << 10));
    }
    EXPECT_NO_THROW(hold(4 << 20));
    hold(0);
}

// The tape's files would take the reader past its budget, 16 MiB and
// eight times its 2 MiB, so the tape is its own record alone (its kind,
// name, size and digests), named with why.
TEST(CatalogEntries, AFileBeyondItsBudgetIsItsOwnRecord)
{
    const Bytes tape = shared_offset_tape();
    ASSERT_EQ(tape.size(), 64u + 32u * 65535u);
    std::vector<std::string> refused;
    const auto entries = entries_of_bytes("games/bomb.t64", "games/bomb.t64", tape.data(), tape.size(), &refused);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].inner, "games/bomb.t64");
    EXPECT_EQ(entries[0].kind, CATALOG_T64);
    EXPECT_EQ(entries[0].name, "bomb.t64");
    EXPECT_EQ(entries[0].name_shown, "bomb.t64");
    EXPECT_EQ(entries[0].size, static_cast<std::int64_t>(tape.size()));
    EXPECT_EQ(entries[0].sha1, sha1_hex(tape.data(), tape.size()));
    EXPECT_EQ(entries[0].crc32, crc32_hex(tape.data(), tape.size()));
    EXPECT_EQ(refused, std::vector<std::string>{"games/bomb.t64: not catalogued whole: reading it needs more memory "
                                                "than one file is given"});
}

TEST(CatalogStore, DefaultPlaceByXdg)
{
    const struct {
        const char *data_home;
        const char *home;
        const char *path;
    } cases[] = {
        {"/data", "/home/u", "/data/petpeek/catalogue.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        {"", "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        // A relative XDG_DATA_HOME is one to ignore.
        {"data", "/home/u", "/home/u/.local/share/petpeek/catalogue.sqlite"},
        {nullptr, nullptr, ""},
    };
    const char *data_before = std::getenv("XDG_DATA_HOME");
    const char *home_before = std::getenv("HOME");
    const std::string data_saved = data_before ? data_before : "", home_saved = home_before ? home_before : "";
    for (const auto &c : cases) {
        c.data_home ? setenv("XDG_DATA_HOME", c.data_home, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(default_catalogue_path(), c.path);
    }
    data_before ? setenv("XDG_DATA_HOME", data_saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home_before ? setenv("HOME", home_saved.c_str(), 1) : unsetenv("HOME");
}

// What find makes of what it is given: the query language, each word a
// phrase for FTS5 and WORD* a beginning; a name as typed, a phrase over
// every column, a LOAD pattern with the phrase of its letters that finds
// its candidates, or a part of the names under three characters.
TEST(CatalogSearch, Plans)
{
    const struct {
        const char *query;
        const char *match, *pattern, *part, *problem;
    } cases[] = {
        {"MP64.MAIN", "\"MP64.MAIN\"", "", "", ""},
        {"ELITE -ZORK", "\"ELITE -ZORK\"", "", "", ""},
        {"'; DROP TABLE files; --", "\"'; DROP TABLE files; --\"", "", "", ""},
        {"GAME (1)", "\"GAME (1)\"", "", "", ""},
        {"EL", "", "", "EL", ""},
        {"ELI*", "name:^\"ELI\"", "ELI*", "", ""},
        {"?LITE", "name:\"LITE\"", "?LITE", "", ""},
        {"E*", "", "E*", "", ""},
        {"MEMENTO MORI/G*P", "", "MEMENTO MORI/G*P", "", ""},
        {"DISKS/ZORK*", "name:^\"DISKS/ZORK\" OR name:^\"ZORK\"", "DISKS/ZORK*", "", ""},
        {"name:ELITE", "name:\"ELITE\"", "", "", ""},
        {"name:ELI*", "name:^\"ELI\"", "", "", ""},
        {"name:^ELI", "name:^\"ELI\"", "", "", ""},
        {"name:R-TYPE OR disk:\"GAMES DISK\"", "name:\"R-TYPE\" OR disk:\"GAMES DISK\"", "", "", ""},
        {"\"ELI\"* NOT -name:HELI", "^\"ELI\" NOT -name:\"HELI\"", "", "", ""},
        {"NEAR(ROB HUBBARD, 2)", "NEAR(\"ROB\" \"HUBBARD\", 2)", "", "", ""},
        {"(name:A.B OR basic:53280)", "(name:\"A.B\" OR basic:\"53280\")", "", "", ""},
        {"\"ELITE", "\"ELITE", "", "", ""},
        {"name:EL", "", "", "", "a word of the query language needs three characters or more: name:EL (a name given "
                                 "alone, without column:, AND, OR, NOT or quotes, is found in the names as typed)"},
        {"", "", "", "", "find needs a query, or a name to find"},
    };
    for (const auto &c : cases) {
        const SearchPlan plan = plan_search(c.query);
        EXPECT_EQ(plan.match, c.match) << c.query;
        EXPECT_EQ(plan.pattern, c.pattern) << c.query;
        EXPECT_EQ(plan.part, c.part) << c.query;
        EXPECT_EQ(plan.problem, c.problem) << c.query;
    }
}

// A LOAD pattern against a record: its stored name, as petpeek-show
// matches names, or part by part against the last parts of its place.
TEST(CatalogSearch, PatternsFindNamesAndPlaces)
{
    const struct {
        const char *pattern;
        std::string stored, path, inner;
        bool found;
    } cases[] = {
        {"ELI*", "ELITE", "/c/g.d64", "ELITE", true},
        {"eli*", "elite.prg", "/c/elite.prg", "", true},
        {"ELI*", "HELI", "/c/g.d64", "HELI", false},
        {"?LITE", "\xc5LITE", "/c/g.d64", "ELITE", true},       // a shifted E
        {"ELITE", "ELITE\xa0", "/c/g.d64", "ELITE ", false},      // the blank is part of it
        {"MEMENTO MORI/G*P", "GAP", "/c/m.d81", "MEMENTO MORI/GAP", true},
        {"MEMENTO MORI/G*P", "GAP", "/c/m.d81", "OTHER/GAP", false},
        {"disks/zork*", "zork.d64", "/c/disks/zork.d64", "", true},
        {"disks/zork*", "zork.d64", "/c/a.zip", "disks/zork.d64", true},
        {"disks/zork*", "zork.d64", "/c/a.zip", "zork.d64", false},
        {"disks/zork*", "DISKS/ZORK", "/c/a.d64", "DISKS/ZORK", true},
        {"g*/zork", "ZORK", "/c/a.zip", "games.d64::ZORK", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pattern_finds(c.pattern, c.stored, c.path, c.inner), c.found) << c.pattern << " " << c.inner;
}
