// The archive rules: which names are claimed and how, the messages with
// the limits in them, and outside names in the display form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/archive_rules.h"
#include "notes/outside_text.h"
#include "capture.h"

namespace {

NameClaim claim_of(const std::string &name)
{
    return name_claim(name.data(), name.size());
}

TEST(ArchiveRules, NamesAreClaimedByTheirTailInAnyCase)
{
    const struct {
        const char *name;
        NameClaim claim;
    } cases[] = {
        {"x.d64", CLAIM_C64},      {"X.D64", CLAIM_C64},       {"x.T64", CLAIM_C64},
        {"x.Sid", CLAIM_C64},      {"x.pRG", CLAIM_C64},       {"x.p00", CLAIM_C64},
        {"x.S99", CLAIM_C64},      {"x.u42", CLAIM_C64},       {"x.R07", CLAIM_C64},
        {"x.zip", CLAIM_ZIP},      {"X.ZIP", CLAIM_ZIP},       {"x.7z", CLAIM_7Z},
        {"x.7Z", CLAIM_7Z},        {"x.tar", CLAIM_TAR},       {"x.TAR.GZ", CLAIM_TAR},
        {"x.tgz", CLAIM_TAR},      {"x.d64.gz", CLAIM_GZIP},   {"X.PRG.GZ", CLAIM_GZIP},
        {"x.p00.gz", CLAIM_GZIP},  {"x.txt.gz", CLAIM_NONE},   {"x.gz", CLAIM_NONE},
        {"x.d65", CLAIM_NONE},     {"x.p0", CLAIM_NONE},       {"x.pa0", CLAIM_NONE},
        {"x.p100", CLAIM_NONE},    {"xd64", CLAIM_NONE},       {"d64", CLAIM_NONE},
        {"x.d64.txt", CLAIM_NONE}, {"x.d64\n", CLAIM_NONE},    {"", CLAIM_NONE},
        {"x.q00", CLAIM_NONE},     {".p00", CLAIM_C64},
    };
    for (const auto &c : cases)
        EXPECT_EQ(claim_of(c.name), c.claim) << c.name;
    // A NUL byte is no PC64 letter, though the letters are a C string.
    EXPECT_EQ(claim_of(std::string("x.\0" "00", 6)), CLAIM_NONE);
}

TEST(ArchiveRules, MessagesNameTheLimitsOfTheTable)
{
    EXPECT_EQ(archive_limits.member_bytes, 16 << 20);
    EXPECT_EQ(archive_limits.total_bytes, 64 << 20);
    EXPECT_EQ(archive_limits.members, 1000);
    EXPECT_EQ(archive_limits.name_bytes, 255u);
    EXPECT_EQ(refusal_text(REFUSE_TOO_BIG), "not shown: it unpacks to more than 16 MiB");
    EXPECT_EQ(refusal_text(REFUSE_TOO_MUCH), "not shown: the members shown unpack to more than 64 MiB in all");
    EXPECT_EQ(refusal_text(REFUSE_TOO_MANY), "not shown: more than 1000 members");
    EXPECT_EQ(refusal_text(REFUSE_FILE_TOO_BIG), "not shown: it is more than 16 MiB");
    EXPECT_EQ(refusal_text(REFUSE_PATH_OUT), "not shown: its path leads out of the folder it would unpack to");
    EXPECT_EQ(refusal_text(REFUSE_TWIN), "not shown: another member has the same name");
    EXPECT_EQ(refusal_text(REFUSE_ENCRYPTED), "not shown: encrypted");
    EXPECT_EQ(refusal_text(REFUSE_NOT_GZIP), "not gzip data, or damaged");
    EXPECT_EQ(refusal_text(REFUSE_SYMBOLIC_LINK), "not shown: a symbolic link");
    EXPECT_EQ(refusal_text(REFUSE_HARD_LINK), "not shown: a hard link to another member");
    EXPECT_EQ(refusal_text(REFUSE_FOLDER), "not shown: a folder");
    EXPECT_EQ(refusal_text(REFUSE_DEVICE), "not shown: a device");
    EXPECT_EQ(refusal_text(REFUSE_FIFO), "not shown: a FIFO");
    // Every refusal has one line of text.
    for (int refusal = REFUSE_PATH_OUT; refusal <= REFUSE_FIFO; ++refusal) {
        const std::string text = refusal_text(static_cast<Refusal>(refusal));
        EXPECT_FALSE(text.empty()) << refusal;
        EXPECT_EQ(text.find('\n'), std::string::npos) << refusal;
    }
}

// The web page's limits, in the same table, name their own numbers in the
// same messages; the ones they share with the preview's stay.
TEST(ArchiveRules, ThePagesLimitsNameTheirOwnNumbers)
{
    EXPECT_EQ(refusal_text(REFUSE_TOO_BIG, page_archive_limits), "not shown: it unpacks to more than 16 MiB");
    EXPECT_EQ(refusal_text(REFUSE_TOO_MUCH, page_archive_limits),
              "not shown: the members shown unpack to more than 256 MiB in all");
    EXPECT_EQ(refusal_text(REFUSE_TOO_MANY, page_archive_limits), "not shown: more than 10000 members");
    EXPECT_EQ(refusal_text(REFUSE_ENCRYPTED, page_archive_limits), refusal_text(REFUSE_ENCRYPTED));
}

std::string shown(const std::string &text, DisplayForm form)
{
    return report_text([&](const ReportOutput &out) { write_outside_text(out, text); }, form);
}

TEST(OutsideText, Utf8CharactersStayWholeAndEveryOtherByteTakesTheForm)
{
    const struct {
        std::string text, utf8, ascii;
    } cases[] = {
        {"h\xC3\xA4ll.prg", "h\xC3\xA4ll.prg", "h?ll.prg"},              // ä marked UTF-8
        {"h\xE4ll.prg", "h\xC3\xA4ll.prg", "h?ll.prg"},                  // ä as a Latin-1 byte
        {"\x1B[2J\x07\n", "\xE2\x90\x9B[2J\xE2\x90\x87\xE2\x90\x8A", "?[2J??"},
        // A C1 control in UTF-8 is one character, marked as its byte is;
        // the no-break space after the C1 block is a character of its own.
        {"\xC2\x9B" "1", "\xEF\xBF\xBD" "1", "?1"},                       // CSI, U+009B
        {"\x9B" "1", "\xEF\xBF\xBD" "1", "?1"},                            // CSI as a Latin-1 byte
        {"a\xC2\x80\xC2\x9F\xC2\xA0", "a\xEF\xBF\xBD\xEF\xBF\xBD\xC2\xA0", "a???"},
        {"\xC2", "\xC3\x82", "?"},                                         // cut short
        {"\xC0\xAF", "\xC3\x80\xC2\xAF", "??"},                          // overlong: two bytes
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xEF\xBF\xBD", "? ?"},          // a surrogate: three bytes
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "?"},                    // beyond U+FFFF, whole
        {"\xE2\x82", "\xC3\xA2\xEF\xBF\xBD", "??"},                       // cut short
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(c.text, DISPLAY_UTF8), c.utf8) << c.text;
        EXPECT_EQ(shown(c.text, DISPLAY_ASCII), c.ascii) << c.text;
        EXPECT_EQ(shown(c.text, DISPLAY_BYTES), c.text);
    }
}

// The edges of UTF-8: the first and last code point of each length, and
// just past them the overlong forms, the surrogates U+D800 to U+DFFF and
// what lies past U+10FFFF, which are no character. A byte of no character
// takes the form of a stored byte, each on its own (Latin-1, U+FFFD for
// 0x80 to 0x9F); in the ASCII form every character is one ?, so the count
// of ? is the count of characters.
TEST(OutsideText, OnlyWholeCharactersOfUtf8PassAsThemselves)
{
    const struct {
        std::string text, utf8, ascii;
    } cases[] = {
        {"\xC1\xBF", "\xC3\x81\xC2\xBF", "??"},                                  // U+007F in two bytes
        {"\xC2\xA0", "\xC2\xA0", "?"},                                          // U+00A0
        {"\xDF\xBF", "\xDF\xBF", "?"},                                          // U+07FF
        {"\xE0\x9F\xBF", "\xC3\xA0\xEF\xBF\xBD\xC2\xBF", "???"},                 // U+07FF in three bytes
        {"\xE0\xA0\x80", "\xE0\xA0\x80", "?"},                                  // U+0800
        {"\xED\x9F\xBF", "\xED\x9F\xBF", "?"},                                  // U+D7FF
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xEF\xBF\xBD", "? ?"},                      // U+D800, a surrogate
        {"\xED\xBF\xBF", "\xC3\xAD\xC2\xBF\xC2\xBF", "???"},                      // U+DFFF, a surrogate
        {"\xEE\x80\x80", "\xEE\x80\x80", "?"},                                  // U+E000
        {"\xEF\xBF\xBF", "\xEF\xBF\xBF", "?"},                                  // U+FFFF
        {"\xF0\x8F\xBF\xBF", "\xC3\xB0\xEF\xBF\xBD\xC2\xBF\xC2\xBF", "????"},      // U+FFFF in four bytes
        {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80", "?"},                          // U+10000
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "?"},                          // U+10FFFF
        {"\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "????"}, // U+110000
        {"\xF5\x80\x80\x80", "\xC3\xB5\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "????"}, // no lead byte
        // A byte that cannot go on a character ends it: no character.
        {"\xE1\x80\xC0", "\xC3\xA1\xEF\xBF\xBD\xC3\x80", "???"},
        {"\xF1\x80\x80\x7F", "\xC3\xB1\xEF\xBF\xBD\xEF\xBF\xBD\xE2\x90\xA1", "????"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(outside_text(c.text, DISPLAY_UTF8), c.utf8) << c.ascii.size();
        EXPECT_EQ(outside_text(c.text, DISPLAY_ASCII), c.ascii) << c.ascii.size();
        EXPECT_EQ(outside_text(c.text, DISPLAY_BYTES), c.text);
        // Whole characters are kept by a shell word too, the rest escaped.
        const bool whole = c.utf8 == c.text;
        EXPECT_EQ(shell_word("a" + c.text, DISPLAY_UTF8).starts_with("'a"), whole) << c.ascii.size();
    }
}

// A shown command runs as shown: the word is the one that bash and zsh
// read back to the name (tests/preview/shown_command_test.py runs them),
// and the form it is shown in leaves it as it is.
TEST(ShellWord, EveryByteThatTheFormWouldChangeIsAnEscape)
{
    const struct {
        std::string name, utf8, ascii;
    } cases[] = {
        {"tune.sid", "tune.sid", "tune.sid"},
        {"-f.sid", "./-f.sid", "./-f.sid"},
        {"my tune.sid", "'my tune.sid'", "'my tune.sid'"},
        {"it's.sid", "'it'\\''s.sid'", "'it'\\''s.sid'"},
        {"$HOME.sid", "'$HOME.sid'", "'$HOME.sid'"},
        {"h\xC3\xA4ll.sid", "'h\xC3\xA4ll.sid'", "$'h\\xc3\\xa4ll.sid'"},
        {"h\xE4ll.sid", "$'h\\xe4ll.sid'", "$'h\\xe4ll.sid'"},       // Latin-1, no UTF-8
        {"a\x1B[2Jb.sid", "$'a\\x1b[2Jb.sid'", "$'a\\x1b[2Jb.sid'"},
        {"a\nb\tc\x7F.sid", "$'a\\nb\\tc\\x7f.sid'", "$'a\\nb\\tc\\x7f.sid'"},
        {"-it's\x1B\\.sid", "$'./-it\\'s\\x1b\\\\.sid'", "$'./-it\\'s\\x1b\\\\.sid'"},
        {"\xC2\x9B" "1.sid", "$'\\xc2\\x9b1.sid'", "$'\\xc2\\x9b1.sid'"}, // C1 CSI
        {"\xF0\x9F\x98\x80\x07.sid", "$'\xF0\x9F\x98\x80\\x07.sid'", "$'\\xf0\\x9f\\x98\\x80\\x07.sid'"},
        {std::string("a\0b.sid", 7), "$'a\\x00b.sid'", "$'a\\x00b.sid'"}, // a member's name may hold one
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shell_word(c.name, DISPLAY_UTF8), c.utf8) << c.name;
        EXPECT_EQ(shell_word(c.name, DISPLAY_ASCII), c.ascii) << c.name;
        EXPECT_EQ(outside_text(c.utf8, DISPLAY_UTF8), c.utf8) << c.name;
        EXPECT_EQ(outside_text(c.ascii, DISPLAY_ASCII), c.ascii) << c.name;
    }
}

} // namespace
