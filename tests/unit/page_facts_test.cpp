// The names, limits and shell words that the web page's engine exports
// (web/page_facts.cpp), against the enums and rules they come from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cli/detect_file_kind.h"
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
