// The names, limits and shell words that the web page's engine exports
// (web/page_facts.cpp), against the enums and rules they come from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/detect_file_kind.h"
#include "disk/disk_geometry.h"
#include "fixtures.h"
#include "notes/outside_text.h"
#include "page_facts.h"
#include "rules/archive_rules.h"

namespace {

TEST(PageFacts, EachKindHasItsNameAndTheListEndsAfterTheLast)
{
    const struct {
        FileKind kind;
        const char *name;
        bool shown_otherwise;
    } kinds[] = {
        {KIND_MACHINE_CODE, "machine code", false}, {KIND_BASIC, "BASIC", true}, {KIND_D64, "D64", true},
        {KIND_T64, "T64", true},                    {KIND_PSID, "PSID", true},   {KIND_PC64, "PC64", true},
    };
    for (const auto &k : kinds) {
        ASSERT_NE(petpeek_page_kind_name(k.kind), nullptr) << k.name;
        EXPECT_STREQ(petpeek_page_kind_name(k.kind), k.name);
        EXPECT_EQ(petpeek_page_kind_shown_otherwise(k.kind), k.shown_otherwise) << k.name;
    }
    EXPECT_EQ(petpeek_page_kind_name(KIND_PC64 + 1), nullptr);
    EXPECT_EQ(petpeek_page_kind_name(-1), nullptr);
}

// A disk that the disk reader opens is listed under its drive's image
// name, whatever petpeek detects; by name and exact size, as the disk
// reader takes it, so a file of another size keeps petpeek's kind.
TEST(PageFacts, ADiskThatTheDiskReaderOpensHasItsDrivesKind)
{
    const struct {
        DiskFormat format;
        const char *name;
        const char *kind;
    } disks[] = {
        {DISK_D64_35, "game.d64", "D64"}, {DISK_D64_40, "GAME.D64", "D64"}, {DISK_D64_42, "game.D64", "D64"},
        {DISK_D71, "two sides.d71", "D71"}, {DISK_D81, "big.d81", "D81"}, {DISK_D80, "pet.D80", "D80"},
        {DISK_D82, "pet.d82", "D82"},
    };
    // The kind of a file of that name and size, as the page names it, and
    // whether the disk reader opens it.
    const auto nature_of = [](const char *name, std::int64_t size) {
        const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        return recognise_file(name, FileImage{bytes.data(), static_cast<std::int32_t>(size)});
    };
    for (const auto &d : disks) {
        const std::int64_t size = disk_size(d.format, false);
        EXPECT_TRUE(nature_of(d.name, size).holds_files) << d.name;
        EXPECT_EQ(page_kind_name(nature_of(d.name, size)), d.kind);
        EXPECT_FALSE(nature_of(d.name, size + 1).holds_files) << d.name;
        if (disk_size(d.format, true)) {
            EXPECT_TRUE(nature_of(d.name, disk_size(d.format, true)).holds_files) << d.name;
            EXPECT_EQ(page_kind_name(nature_of(d.name, disk_size(d.format, true))), d.kind);
        }
    }
    // The D64 kind is petpeek's own name for it too.
    EXPECT_EQ(page_kind_name(nature_of("game.d64", disk_size(DISK_D64_35, false))), petpeek_page_kind_name(KIND_D64));
    EXPECT_FALSE(nature_of("game.prg", disk_size(DISK_D71, false)).holds_files);
    EXPECT_FALSE(nature_of("game.d71", disk_size(DISK_D81, false)).holds_files);
    EXPECT_FALSE(nature_of("game.d81", 0).holds_files);
}

// The page names a file's kind from the one recognition of it: a disk
// that the disk reader opens by its drive, whatever petpeek detects, a
// tape and anything else by petpeek's kind.
TEST(PageFacts, AFilesKindIsNamedFromWhatItIs)
{
    const struct {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *kind;
    } files[] = {
        {"big.d81", std::vector<std::uint8_t>(static_cast<std::size_t>(disk_size(DISK_D81, false))), "D81"},
        {"pet.D82", std::vector<std::uint8_t>(static_cast<std::size_t>(disk_size(DISK_D82, false))), "D82"},
        {"game.d64", std::vector<std::uint8_t>(static_cast<std::size_t>(disk_size(DISK_D64_42, true))), "D64"},
        {"cut.d81", std::vector<std::uint8_t>(static_cast<std::size_t>(disk_size(DISK_D81, false)) - 1),
         "machine code"},
        // The signature of a tape, then zeros: a tape of no entries.
        {"tape.t64", {'C', '6', '4', 'S', ' ', 't', 'a', 'p', 'e', 0, 0, 0, 0, 0, 0, 0}, "T64"},
        {"hello.prg", {0x01, 0x08, 0x0C, 0x08, 0x0A, 0x00, 0x99, 0x00, 0x00, 0x00}, "BASIC"},
        // A disk of GCR tracks by its signature, whatever its name.
        {"copy.bin", {'G', 'C', 'R', '-', '1', '5', '4', '1', 0, 0, 0, 0}, "G64"},
        {"copy.g64", {'G', 'C', 'R', '-', '1', '5', '7', '1', 0, 0, 0, 0}, "G71"},
        {"reads.nib", {'M', 'N', 'I', 'B', '-', '1', '5', '4', '1', '-', 'R', 'A', 'W', 0, 0, 0}, "NIB"},
        {"cut.g64", {'G', 'C', 'R', '-', '1', '5', '4'}, "machine code"},
        // A Lynx archive by its bytes, under any name.
        {"games.lnx", lynx_archive({{"A", 'P', hex("01 08 00 00")}}), "LNX"},
        {"games.prg", lynx_archive({{"A", 'P', hex("01 08 00 00")}}), "LNX"},
        // A TAP and a CRT by their signatures, whatever their names, and
        // a near miss of each, which is code.
        {"tape.bin", {'C', '6', '4', '-', 'T', 'A', 'P', 'E', '-', 'R', 'A', 'W', 1, 0, 0, 0, 0, 0, 0, 0}, "TAP"},
        {"tape.tap", {'C', '6', '4', '-', 'T', 'A', 'P', 'E', '-', 'R', 'A', 'X', 1, 0, 0, 0}, "machine code"},
        {"game.prg", {'P', 'L', 'U', 'S', '4', ' ', 'C', 'A', 'R', 'T', 'R', 'I', 'D', 'G', 'E', ' '}, "CRT"},
        {"game.crt", {'C', '6', '4', ' ', 'C', 'A', 'R', 'T', 'R', 'I', 'D', 'G', 'E'}, "machine code"},
    };
    for (const auto &f : files) {
        const FileImage image{f.bytes.data(), static_cast<std::int32_t>(f.bytes.size())};
        EXPECT_EQ(page_kind_name(recognise_file(f.name, image)), f.kind) << f.name;
    }
}

TEST(PageFacts, EachClaimHasItsNameAndTheArchivesAreTheRulesOnes)
{
    const struct {
        NameClaim claim;
        const char *name;
    } claims[] = {
        {CLAIM_NONE, "none"}, {CLAIM_C64, "C64"}, {CLAIM_GZIP, "gzip"},
        {CLAIM_ZIP, "zip"},   {CLAIM_7Z, "7z"},   {CLAIM_TAR, "tar"},
    };
    for (const auto &c : claims) {
        ASSERT_NE(petpeek_page_claim_name(c.claim), nullptr) << c.name;
        EXPECT_STREQ(petpeek_page_claim_name(c.claim), c.name);
        EXPECT_EQ(petpeek_page_is_archive_claim(c.claim), is_archive_claim(c.claim)) << c.name;
    }
    EXPECT_EQ(petpeek_page_claim_name(CLAIM_TAR + 1), nullptr);
    EXPECT_EQ(petpeek_page_is_archive_claim(CLAIM_TAR + 1), 0);
}

TEST(PageFacts, TheLimitsAreThePagesArchiveLimits)
{
    EXPECT_EQ(petpeek_page_limit("member_bytes"), page_archive_limits.member_bytes);
    EXPECT_EQ(petpeek_page_limit("total_bytes"), page_archive_limits.total_bytes);
    EXPECT_EQ(petpeek_page_limit("members"), page_archive_limits.members);
    EXPECT_EQ(petpeek_page_limit("name_bytes"), page_archive_limits.name_bytes);
    EXPECT_EQ(petpeek_page_limit("shown_bytes"), page_archive_limits.shown_bytes);
    EXPECT_EQ(petpeek_page_limit("shown"), -1);
}

TEST(PageFacts, ShellWordsAreShellWordsAndAnOptionsValueKeepsItsDash)
{
    const std::string names[] = {"hello.prg", "-h", "it's $HOME.prg", "new\nline.prg", "\x1b[31mred.prg",
                                 "caf\xc3\xa9.prg", "caf\xe9.prg"};
    for (const std::string &name : names) {
        EXPECT_EQ(petpeek_page_shell_word(name.data(), static_cast<std::int32_t>(name.size()), 0),
                  shell_word(name));
    }
    const struct {
        const char *value;
        const char *word;
    } values[] = {{"-1", "-1"}, {"0x0801", "0x0801"}, {"- 1", "'- 1'"}, {"-\x1b", "$'-\\x1b'"}};
    for (const auto &v : values)
        EXPECT_STREQ(petpeek_page_shell_word(v.value, static_cast<std::int32_t>(std::strlen(v.value)), 1), v.word);
}

} // namespace
