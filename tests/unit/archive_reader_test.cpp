// The archive reader on archives that libarchive's own writer builds in
// memory: every member accounted for, damaged or not, read in one pass.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "fixtures.h"
#include "show/show_archive.h"

namespace {

struct Entry {
    std::string name;
    Bytes data;
    unsigned kind = AE_IFREG; // the file type, AE_IFLNK and so on
    std::string link = "";    // a symbolic link's target, or with
    bool hard = false;        // this, a hard link's
};

// A program of size bytes at $C000, its bytes counting up from seed.
Bytes program(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    bytes[0] = 0x00;
    bytes[1] = 0xC0;
    for (std::size_t i = 2; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i);
    return bytes;
}

// The entries written by libarchive in the format that set_format sets,
// gzipped when asked; names as UTF-8, the writer's locale for them.
Bytes written(int (*set_format)(archive *), bool gzip, const std::vector<Entry> &entries)
{
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t before = utf8 ? uselocale(utf8) : nullptr;
    std::size_t room = 1 << 16;
    for (const Entry &entry : entries)
        room += entry.data.size() + entry.data.size() / 8 + 1024;
    Bytes out(room);
    std::size_t used = 0;
    archive *writer = archive_write_new();
    EXPECT_EQ(set_format(writer), ARCHIVE_OK);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    EXPECT_EQ(archive_write_open_memory(writer, out.data(), out.size(), &used), ARCHIVE_OK);
    for (const Entry &entry : entries) {
        archive_entry *header = archive_entry_new();
        archive_entry_set_pathname(header, entry.name.c_str());
        archive_entry_set_filetype(header, entry.kind);
        if (entry.hard)
            archive_entry_set_hardlink(header, entry.link.c_str());
        else if (!entry.link.empty())
            archive_entry_set_symlink(header, entry.link.c_str());
        archive_entry_set_perm(header, 0644);
        archive_entry_set_size(header, static_cast<la_int64_t>(entry.data.size()));
        EXPECT_EQ(archive_write_header(writer, header), ARCHIVE_OK) << archive_error_string(writer);
        if (!entry.data.empty()) {
            EXPECT_EQ(archive_write_data(writer, entry.data.data(), entry.data.size()),
                      static_cast<la_ssize_t>(entry.data.size()));
        }
        archive_entry_free(header);
    }
    EXPECT_EQ(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
    if (utf8) {
        uselocale(before);
        freelocale(utf8);
    }
    out.resize(used);
    return out;
}

// One file gzipped, as gzip itself writes it.
Bytes gzipped(const Bytes &data)
{
    return written(archive_write_set_format_raw, true, {{"x", data}});
}

// Each claimed member as the walk hands it on: its index in the list, its
// refusal and bytes.
struct Handed {
    std::size_t index;
    Refusal refusal;
    Bytes bytes;
};

bool keep_handed(void *context, std::size_t index, ArchiveMember &member)
{
    static_cast<std::vector<Handed> *>(context)->push_back({index, member.refusal, member.bytes});
    return true;
}

std::vector<Handed> walk(NameClaim claim, const Bytes &bytes, const ArchiveContents &contents,
                         const ArchiveLimits &limits = archive_limits)
{
    std::vector<Handed> handed;
    walk_archive(claim, ArchiveSource{-1, bytes.data(), bytes.size()}, contents, keep_handed, &handed, limits);
    return handed;
}

// The list, with each claimed member's bytes put back in it as the walk
// hands them on; every claimed member handed on once, in order, with the
// list's refusal.
ArchiveContents read(NameClaim claim, const Bytes &bytes, const ArchiveLimits &limits = archive_limits)
{
    ArchiveContents contents = read_archive(claim, ArchiveSource{-1, bytes.data(), bytes.size()}, limits);
    for (const ArchiveMember &member : contents.members)
        EXPECT_TRUE(member.bytes.empty()) << member.name;
    std::vector<std::size_t> claimed;
    for (std::size_t i = 0; i < contents.members.size(); ++i)
        if (contents.members[i].claimed)
            claimed.push_back(i);
    const std::vector<Handed> handed = walk(claim, bytes, contents, limits);
    EXPECT_EQ(handed.size(), claimed.size());
    for (std::size_t i = 0; i < handed.size() && i < claimed.size(); ++i) {
        EXPECT_EQ(handed[i].index, claimed[i]);
        ArchiveMember &member = contents.members[handed[i].index];
        EXPECT_EQ(handed[i].refusal, member.refusal) << member.name;
        if (member.refusal != REFUSE_NONE) {
            EXPECT_TRUE(handed[i].bytes.empty()) << member.name;
        }
        EXPECT_EQ(member.unpacked_size, static_cast<std::int64_t>(handed[i].bytes.size())) << member.name;
        member.bytes = handed[i].bytes;
    }
    return contents;
}

// Each occurrence of from in bytes as to, the same length.
void replace_all(Bytes &bytes, const std::string &from_text, const std::string &to_text)
{
    const Bytes from = text_bytes(from_text), to = text_bytes(to_text);
    ASSERT_EQ(from.size(), to.size());
    int found = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), from.begin(), from.end())) {
        std::copy(to.begin(), to.end(), at);
        ++found;
    }
    EXPECT_GT(found, 0) << from_text;
}

TEST(ReadArchive, EveryFormatGivesTheSameMembers)
{
    const Bytes a = program(700, 1), b = program(70000, 2);
    const std::vector<Entry> entries = {{"a.prg", a}, {"readme.txt", text_bytes("not C64\n")}, {"b.prg", b}};
    const struct {
        const char *what;
        NameClaim claim;
        Bytes archive;
    } cases[] = {
        {"zip", CLAIM_ZIP, written(archive_write_set_format_zip, false, entries)},
        {"7z", CLAIM_7Z, written(archive_write_set_format_7zip, false, entries)},
        {"tar", CLAIM_TAR, written(archive_write_set_format_ustar, false, entries)},
        {"tar.gz", CLAIM_TAR, written(archive_write_set_format_ustar, true, entries)},
    };
    for (const auto &c : cases) {
        const ArchiveContents contents = read(c.claim, c.archive);
        ASSERT_EQ(contents.refusal, REFUSE_NONE) << c.what;
        EXPECT_EQ(contents.count, 3) << c.what;
        ASSERT_EQ(contents.members.size(), 3u) << c.what;
        EXPECT_EQ(member_list(contents, DISPLAY_UTF8), "      700  a.prg\n        8  readme.txt\n    70000  b.prg\n")
            << c.what;
        EXPECT_EQ(contents.members[0].bytes, a) << c.what;
        EXPECT_FALSE(contents.members[1].claimed) << c.what;
        EXPECT_TRUE(contents.members[1].bytes.empty()) << c.what;
        EXPECT_EQ(contents.members[2].bytes, b) << c.what;
        EXPECT_TRUE(contents.log.empty()) << c.what << ": " << contents.log;
    }
}

// As bsdtar reads it: on past the header whose checksum is broken to the
// next good one, and one member that says what was lost there.
TEST(ReadArchive, ADamagedTarHeaderIsOneDamagedMember)
{
    const Bytes a = program(700, 1), b = program(700, 2), c = program(700, 3);
    Bytes tar = written(archive_write_set_format_ustar, false, {{"a.prg", a}, {"b.prg", b}, {"c.prg", c}});
    // b.prg's header follows a.prg's and its two blocks of data; its
    // checksum field, at 148, as another number.
    const std::size_t b_header = 512 * 3;
    ASSERT_EQ(tar[b_header], 'b');
    tar[b_header + 148] = tar[b_header + 148] == '1' ? '2' : '1';
    const ArchiveContents contents = read(CLAIM_TAR, tar);
    ASSERT_EQ(contents.refusal, REFUSE_NONE);
    ASSERT_EQ(contents.members.size(), 3u);
    EXPECT_EQ(member_list(contents, DISPLAY_UTF8), "      700  a.prg\n        ?  [member 2]\n      700  c.prg\n");
    EXPECT_EQ(contents.members[0].bytes, a);
    EXPECT_TRUE(contents.members[1].claimed);
    EXPECT_EQ(contents.members[1].refusal, REFUSE_DAMAGED);
    EXPECT_EQ(contents.members[2].bytes, c);
    EXPECT_EQ(contents.members[2].refusal, REFUSE_NONE);
    // libarchive's own words are kept for a log, apart from the output.
    EXPECT_FALSE(contents.log.empty());
}

// A zip name marked UTF-8 whose bytes are Latin-1: libarchive cannot give
// it, so the member stands by its place, refused on that account.
TEST(ReadArchive, ANameThatCannotBeReadIsRefusedByItsPlace)
{
    Bytes zip = written(archive_write_set_format_zip, false,
                        {{"a.prg", program(50, 1)}, {"h\xC3\xA4ll.prg", program(60, 2)}, {"c.prg", program(70, 3)}});
    replace_all(zip, "h\xC3\xA4ll", "h\xE4xll");
    const ArchiveContents contents = read(CLAIM_ZIP, zip);
    ASSERT_EQ(contents.refusal, REFUSE_NONE);
    ASSERT_EQ(contents.members.size(), 3u);
    EXPECT_EQ(member_list(contents, DISPLAY_UTF8), "       50  a.prg\n       60  [member 2]\n       70  c.prg\n");
    EXPECT_TRUE(contents.members[1].claimed);
    EXPECT_FALSE(contents.members[1].named);
    EXPECT_EQ(contents.members[1].refusal, REFUSE_NAME_UNREADABLE);
    EXPECT_TRUE(contents.members[1].bytes.empty());
    EXPECT_EQ(contents.members[2].bytes, program(70, 3));
}

// One level down, within the same limits: a gzipped C64 file is unpacked,
// an archive inside is read and its members follow it under its name; an
// archive two levels down is refused as not opened.
TEST(ReadArchive, GzippedMembersAndArchivesInsideAreOpenedOneLevelDown)
{
    const Bytes tune = program(3000, 4);
    const Bytes deepest = written(archive_write_set_format_zip, false, {{"x.prg", program(40, 5)}});
    const Bytes inner = written(archive_write_set_format_ustar, true,
                                {{"a.prg", program(50, 1)}, {"deeper.zip", deepest}, {"../b.prg", program(50, 2)}});
    const Bytes zip = written(archive_write_set_format_zip, false,
                              {{"tune.sid.gz", gzipped(tune)}, {"inner.tgz", inner}, {"notes.txt.gz", gzipped(tune)},
                               {"fake.prg.gz", text_bytes("not gzip")}, {"cut.zip", text_bytes("PK\x03\x04")}});
    const ArchiveContents contents = read(CLAIM_ZIP, zip);
    ASSERT_EQ(contents.refusal, REFUSE_NONE);
    EXPECT_EQ(contents.count, 8);
    ASSERT_EQ(contents.members.size(), 8u);
    const struct {
        const char *name;
        bool claimed;
        Refusal refusal;
    } want[] = {
        {"tune.sid.gz", true, REFUSE_NONE},
        {"inner.tgz", false, REFUSE_NONE}, // listed; its members follow
        {"inner.tgz/a.prg", true, REFUSE_NONE},
        {"inner.tgz/deeper.zip", true, REFUSE_NESTED},
        {"inner.tgz/../b.prg", true, REFUSE_PATH_OUT},
        {"notes.txt.gz", false, REFUSE_NONE}, // no C64 name inside
        {"fake.prg.gz", true, REFUSE_NOT_GZIP},
        {"cut.zip", true, REFUSE_NOT_ARCHIVE},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(contents.members[i].name, want[i].name) << i;
        EXPECT_EQ(contents.members[i].claimed, want[i].claimed) << want[i].name;
        EXPECT_EQ(contents.members[i].refusal, want[i].refusal) << want[i].name;
    }
    EXPECT_EQ(contents.members[0].bytes, tune);
    EXPECT_EQ(contents.members[2].bytes, program(50, 1));
    EXPECT_TRUE(contents.members[1].bytes.empty());
    EXPECT_TRUE(contents.members[3].bytes.empty());
    // An archive inside is no reason to show one that has no C64 member.
    const Bytes no_c64 = written(archive_write_set_format_zip, false,
                                 {{"texts.zip", written(archive_write_set_format_zip, false, {{"a.txt", tune}})},
                                  {"readme.txt", text_bytes("text")}});
    EXPECT_FALSE(read(CLAIM_ZIP, no_c64).any_claimed);

    // What a gzipped member unpacks to is held to the member's limit and to
    // the total; the members inside an archive count in the total too.
    const ArchiveLimits small_member = {2000, 1 << 20, 10, shown_name_bytes, 1 << 20};
    EXPECT_EQ(read(CLAIM_ZIP, zip, small_member).members[0].refusal, REFUSE_TOO_BIG);
    const Bytes packed = gzipped(tune);
    const ArchiveLimits small_total = {1 << 20, static_cast<std::int64_t>(packed.size()) + 2000, 10,
                                       shown_name_bytes, 1 << 20};
    const Bytes two = written(archive_write_set_format_zip, false, {{"x.prg", program(1000, 1)}, {"tune.sid.gz", packed}});
    const ArchiveContents tight = read(CLAIM_ZIP, two, small_total);
    EXPECT_EQ(tight.members[0].refusal, REFUSE_NONE);
    EXPECT_EQ(tight.members[1].refusal, REFUSE_TOO_MUCH);
    EXPECT_TRUE(tight.members[1].bytes.empty());
    const ArchiveLimits total_1100 = {1 << 20, 1100, 10, shown_name_bytes, 1 << 20};
    const Bytes outer = written(archive_write_set_format_zip, false,
                                {{"x.prg", program(1000, 1)},
                                 {"in.zip", written(archive_write_set_format_zip, false, {{"y.prg", program(200, 2)}})}});
    const ArchiveContents over = read(CLAIM_ZIP, outer, total_1100);
    ASSERT_EQ(over.members.size(), 3u);
    EXPECT_EQ(over.members[2].name, "in.zip/y.prg");
    EXPECT_EQ(over.members[2].refusal, REFUSE_TOO_MUCH);
}

// A damaged stretch one level down is titled by the archive it is in.
TEST(ReadArchive, NamelessMembersOneLevelDownKeepTheirArchivesName)
{
    Bytes tar = written(archive_write_set_format_ustar, false,
                        {{"a.prg", program(100, 1)}, {"b.prg", program(100, 2)}, {"c.prg", program(100, 3)}});
    tar[512 * 2 + 148] = tar[512 * 2 + 148] == '1' ? '2' : '1';
    const Bytes zip = written(archive_write_set_format_zip, false, {{"x.prg", program(10, 1)}, {"in.tar", tar}});
    const ArchiveContents contents = read(CLAIM_ZIP, zip);
    const std::string tar_size = std::to_string(tar.size());
    EXPECT_EQ(member_list(contents, DISPLAY_UTF8), "       10  x.prg\n" + std::string(9 - tar_size.size(), ' ') +
                                                       tar_size + "  in.tar\n"
                                                                  "      100  in.tar/a.prg\n"
                                                                  "        ?  in.tar/[member 2]\n"
                                                                  "      100  in.tar/c.prg\n");
}

// A member that is no regular file holds nothing to show: under a C64 name
// it is claimed, so that one line says what it is; under any other name
// it is listed, as a text would be. Its own kind stays beside a twin.
TEST(ReadArchive, MembersThatAreNoRegularFileSayWhatTheyAre)
{
    const Bytes a = program(700, 1);
    const std::vector<Entry> entries = {
        {"a.prg", a},
        {"link.prg", {}, AE_IFLNK, "a.prg"},
        {"hard.prg", {}, AE_IFREG, "a.prg", true},
        {"tty.prg", {}, AE_IFCHR},
        {"disk.d64", {}, AE_IFBLK},
        {"pipe.sid", {}, AE_IFIFO},
        {"games.d81/", {}, AE_IFDIR},
        {"games/", {}, AE_IFDIR},
        {"readme", {}, AE_IFLNK, "a.prg"},
        {"more.zip", {}, AE_IFLNK, "a.prg"},
        {"tune.sid.gz", {}, AE_IFLNK, "a.prg"},
        {"x.prg", program(40, 2)},
        {"x.prg", {}, AE_IFLNK, "a.prg"},
    };
    const ArchiveContents contents = read(CLAIM_TAR, written(archive_write_set_format_ustar, false, entries));
    ASSERT_EQ(contents.refusal, REFUSE_NONE);
    const struct {
        bool claimed;
        Refusal refusal;
    } want[] = {
        {true, REFUSE_NONE},           {true, REFUSE_SYMBOLIC_LINK}, {true, REFUSE_HARD_LINK},
        {true, REFUSE_DEVICE},         {true, REFUSE_DEVICE},        {true, REFUSE_FIFO},
        {true, REFUSE_FOLDER},         {false, REFUSE_NONE},         {false, REFUSE_NONE},
        {false, REFUSE_NONE},          {true, REFUSE_SYMBOLIC_LINK}, {true, REFUSE_TWIN},
        {true, REFUSE_SYMBOLIC_LINK},
    };
    ASSERT_EQ(contents.members.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(contents.members[i].name, entries[i].name) << i;
        EXPECT_EQ(contents.members[i].claimed, want[i].claimed) << entries[i].name;
        EXPECT_EQ(contents.members[i].refusal, want[i].refusal) << entries[i].name;
        if (i > 0) {
            EXPECT_TRUE(contents.members[i].bytes.empty()) << entries[i].name;
        }
    }
    EXPECT_EQ(contents.members[0].bytes, a);
    std::string list = "      700  a.prg\n";
    for (std::size_t i = 1; i < std::size(want); ++i)
        list += (i == 11 ? "       40  " : "        0  ") + entries[i].name + "\n";
    EXPECT_EQ(member_list(contents, DISPLAY_UTF8), list);

    // One symbolic link alone is an archive to show, for its one line; a
    // zip keeps its links too.
    for (const auto &[claim, archive] :
         {std::pair{CLAIM_TAR, written(archive_write_set_format_ustar, false, {{"only.prg", {}, AE_IFLNK, "x"}})},
          std::pair{CLAIM_ZIP, written(archive_write_set_format_zip, false, {{"only.prg", {}, AE_IFLNK, "x"}})}}) {
        const ArchiveContents only = read(claim, archive);
        EXPECT_TRUE(only.any_claimed) << claim;
        ASSERT_EQ(only.members.size(), 1u) << claim;
        EXPECT_EQ(only.members[0].refusal, REFUSE_SYMBOLIC_LINK) << claim;
    }
}

TEST(ReadArchive, TwinsAreBothRefusedAndWholeArchiveRefusalsKeepNoMembers)
{
    const Bytes zip =
        written(archive_write_set_format_zip, false, {{"x.prg", program(50, 1)}, {"x.prg", program(60, 2)}});
    const ArchiveContents contents = read(CLAIM_ZIP, zip);
    ASSERT_EQ(contents.members.size(), 2u);
    EXPECT_EQ(contents.members[0].refusal, REFUSE_TWIN);
    EXPECT_EQ(contents.members[1].refusal, REFUSE_TWIN);
    EXPECT_TRUE(contents.members[0].bytes.empty());

    const ArchiveLimits two_members = {1 << 20, 1 << 20, 2, shown_name_bytes, 1 << 20};
    const Bytes three = written(archive_write_set_format_ustar, false,
                                {{"a.prg", program(50, 1)}, {"b.prg", program(50, 2)}, {"c.prg", program(50, 3)}});
    const ArchiveContents many = read(CLAIM_TAR, three, two_members);
    EXPECT_EQ(many.refusal, REFUSE_TOO_MANY);
    EXPECT_EQ(many.count, 3);
    EXPECT_TRUE(many.members.empty());

    const Bytes cut(three.begin(), three.begin() + 700);
    EXPECT_EQ(read(CLAIM_TAR, cut).refusal, REFUSE_NOT_ARCHIVE);
}

// The walk hands the members on one at a time until a visit says stop;
// an archive that is no longer the one listed (a file changed between the
// readings) hands on the members it no longer holds as damaged.
bool keep_two(void *context, std::size_t index, ArchiveMember &member)
{
    auto &handed = *static_cast<std::vector<Handed> *>(context);
    handed.push_back({index, member.refusal, member.bytes});
    return handed.size() < 2;
}

TEST(WalkArchive, StopsWhenAskedAndHandsOnWhatChangedAsDamaged)
{
    const std::vector<Entry> entries = {
        {"a.prg", program(50, 1)}, {"notes.txt", text_bytes("text")}, {"b.prg", program(60, 2)}, {"c.prg", program(70, 3)}};
    const Bytes zip = written(archive_write_set_format_zip, false, entries);
    const ArchiveContents contents = read_archive(CLAIM_ZIP, ArchiveSource{-1, zip.data(), zip.size()});
    std::vector<Handed> handed;
    walk_archive(CLAIM_ZIP, ArchiveSource{-1, zip.data(), zip.size()}, contents, keep_two, &handed);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].index, 2u);
    EXPECT_EQ(handed[1].bytes, program(60, 2));

    // b.prg renamed, c.prg cut short: a.prg as it was, the rest damaged.
    Bytes renamed = written(archive_write_set_format_zip, false,
                            {entries[0], entries[1], {"x.prg", program(60, 2)}, entries[3]});
    const std::vector<Handed> after = walk(CLAIM_ZIP, renamed, contents);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].refusal, REFUSE_NONE);
    EXPECT_EQ(after[0].bytes, program(50, 1));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(after[i].index, i + 1);
        EXPECT_EQ(after[i].refusal, REFUSE_DAMAGED) << i;
        EXPECT_TRUE(after[i].bytes.empty()) << i;
    }
    // A member whose data now fails is handed on with that refusal.
    const ArchiveLimits small = {60, 1 << 20, 10, shown_name_bytes, 1 << 20};
    const ArchiveContents listed_small = read_archive(CLAIM_ZIP, ArchiveSource{-1, zip.data(), zip.size()}, small);
    ASSERT_EQ(listed_small.members[2].refusal, REFUSE_NONE);
    const Bytes grown = written(archive_write_set_format_zip, false,
                                {entries[0], entries[1], {"b.prg", program(61, 2)}, entries[3]});
    const std::vector<Handed> big = walk(CLAIM_ZIP, grown, listed_small, small);
    ASSERT_EQ(big.size(), 3u);
    EXPECT_EQ(big[1].refusal, REFUSE_TOO_BIG);
    EXPECT_TRUE(big[1].bytes.empty());
    // Nothing of an archive refused as a whole.
    const Bytes cut(zip.begin(), zip.begin() + 40);
    const ArchiveContents refused = read_archive(CLAIM_ZIP, ArchiveSource{-1, cut.data(), cut.size()});
    ASSERT_NE(refused.refusal, REFUSE_NONE);
    EXPECT_TRUE(walk(CLAIM_ZIP, zip, refused).empty());
}

} // namespace
