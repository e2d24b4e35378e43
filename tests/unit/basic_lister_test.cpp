// The BASIC V2 lister: keywords, quote mode, the stop rules, and programs
// whose links are broken or run past the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/basic_lister.h"

static std::string listed(const Bytes &bytes, std::int32_t load_address = 0x0801, ListingView view = VIEW_STORED)
{
    const ExactCopy copy(bytes);
    return report_text([&](const ReportOutput &out) { list_basic_program(out, copy.image(), load_address, view); });
}

// One program line at address: link, line number, text and terminator.
static Bytes line_at(unsigned address, unsigned number, const Bytes &text)
{
    const unsigned link = address + 5 + static_cast<unsigned>(text.size());
    Bytes line(text.size() + 5, 0);
    line[0] = static_cast<std::uint8_t>(link & 0xFF);
    line[1] = static_cast<std::uint8_t>(link >> 8);
    line[2] = static_cast<std::uint8_t>(number & 0xFF);
    line[3] = static_cast<std::uint8_t>(number >> 8);
    std::copy(text.begin(), text.end(), line.begin() + 4);
    return line;
}

// A program file loading at $0801 from lines of text, ended by a zero link.
static Bytes program(const std::vector<std::pair<unsigned, Bytes>> &lines, bool end_link = true)
{
    Bytes file = hex("01 08");
    unsigned address = 0x0801;
    for (const auto &[number, text] : lines) {
        const Bytes line = line_at(address, number, text);
        file.insert(file.end(), line.begin(), line.end());
        address += static_cast<unsigned>(line.size());
    }
    if (end_link)
        file.insert(file.end(), {0, 0});
    return file;
}

TEST(BasicLister, WorkedExample)
{
    EXPECT_EQ(listed(worked_basic_program()), worked_basic_listing);
}

TEST(BasicLister, KeywordTableInTokenOrder)
{
    const char *const expected[75] = { /* ORDER TOKEN: token - 0x80 */
        "END", "FOR", "NEXT", "DATA", "INPUT#", "INPUT", "DIM", "READ",
        "LET", "GOTO", "RUN", "IF", "RESTORE", "GOSUB", "RETURN", "REM",
        "STOP", "ON", "WAIT", "LOAD", "SAVE", "VERIFY", "DEF", "POKE",
        "PRINT#", "PRINT", "CONT", "LIST", "CLR", "CMD", "SYS", "OPEN",
        "CLOSE", "GET", "NEW", "TAB(", "TO", "FN", "SPC(", "THEN",
        "NOT", "STEP", "+", "-", "*", "/", "^", "AND",
        "OR", ">", "=", "<", "SGN", "INT", "ABS", "USR",
        "FRE", "POS", "SQR", "RND", "LOG", "EXP", "COS", "SIN",
        "TAN", "ATN", "PEEK", "LEN", "STR$", "VAL", "ASC", "CHR$",
        "LEFT$", "RIGHT$", "MID$"};
    // Each token alone on a line lists as its keyword.
    for (int token = 0x80; token <= 0xCA; ++token) {
        const Bytes file = program({{1, Bytes{static_cast<std::uint8_t>(token)}}});
        EXPECT_EQ(listed(file), std::string("1 ") + expected[token - 0x80] + "\n") << std::hex << token;
    }
}

struct TextCase {
    const char *text;
    const char *shown;
};

TEST(BasicLister, LineText)
{
    const TextCase cases[] = {
        {"99 22 48 22", "PRINT\"H\""},
        {"99 22 99 22", "PRINT\"@\""},        // tokens between quotes are characters
        {"8F 20 99", "REM PRINT"},            // REM does not protect the rest
        {"83 20 99", "DATA PRINT"},
        {"A0 22 A0 22", "CLOSE\"@\""},        // 0xA0 outside and inside quotes
        {"CB FF 41", "@@A"},                  // 0xCB..0xFF are characters
        {"22 00 1F 7F 80 FF 22", "\"@@@@@\""},
        {"41 00 42", "A@B"},                  // a zero byte inside the text
        {"22 C0 DD AB 22", "\"@@@\""},       // no line-drawing stand-ins here
        {"22 99 99", "\"@@"},                 // an open quote lasts to the line's end
        {"5C 5E 5F 7E", "\\^_~"},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(listed(program({{10, hex(c.text)}})), std::string("10 ") + c.shown + "\n") << c.text;
}

TEST(BasicLister, QuoteModeEndsWithTheLine)
{
    const Bytes file = program({{10, hex("99 22 99")}, {20, hex("99")}});
    EXPECT_EQ(listed(file), "10 PRINT\"@\n20 PRINT\n");
}

TEST(BasicLister, LineNumbersAndEmptyLines)
{
    EXPECT_EQ(listed(program({{0, Bytes{}}, {65535, Bytes{}}})), "0 \n65535 \n");
}

TEST(BasicLister, LongestLine)
{
    const Bytes seventy_five(75, 0x41);
    EXPECT_EQ(listed(program({{1, seventy_five}, {2, hex("41")}})),
              "1 " + std::string(75, 'A') + "\n2 A\n");
    const Bytes seventy_six(76, 0x41);
    EXPECT_EQ(listed(program({{1, hex("41")}, {2, seventy_six}, {3, hex("41")}})), "1 A\n");
}

TEST(BasicLister, LongestLineOfLongestKeywords)
{
    std::string restores;
    for (int i = 0; i < 75; ++i)
        restores += "RESTORE";
    EXPECT_EQ(listed(program({{65535, Bytes(75, 0x8C)}})), "65535 " + restores + "\n");
}

TEST(BasicLister, FuzzFindingRunOfRestoreTokens)
{
    // fuzz_basic_program's first finding, a stack buffer overflow: a line
    // of 70 RESTORE tokens, followed by more of them where the next link
    // should be (a link far too long, which ends the listing).
    Bytes file = hex("01 08 4C 08 14 00");
    file.insert(file.end(), 84, 0x8C);
    file.insert(file.end(), {0xA6, 0xA6, 0xA6, 0x41});
    std::string restores;
    for (int i = 0; i < 70; ++i)
        restores += "RESTORE";
    EXPECT_EQ(listed(file), "20 " + restores + "\n");
}

TEST(BasicLister, StopRules)
{
    EXPECT_EQ(listed(hex("01 08 00 00 0A 00 99 00")), "");
    // Links made for a program at another address.
    EXPECT_EQ(listed(hex("01 08 0C 04 0A 00 99 20 22 48 49 22 00 00 00")), "");
    EXPECT_EQ(listed(hex("01 08 52 08 0A 00 99 00 00 00")), "");
    // Link below the current address in the second line.
    EXPECT_EQ(listed(hex("01 08 07 08 0A 00 41 00 00 08 14 00 42 00")), "10 A\n");
}

TEST(BasicLister, EndsAtTheEndOfTheFileWithoutAZeroLink)
{
    EXPECT_EQ(listed(program({{10, hex("41")}, {20, hex("42")}}, false)), "10 A\n20 B\n");
}

TEST(BasicLister, LinkClaimingTooManyBytes)
{
    // The link claims 9 bytes for a line of 7: the real terminator and the
    // next line's first byte are read as text, the byte after skipped.
    const Bytes file = hex("01 08 0A 08 0A 00 41 42 00 0E 08 14 00 43 00 00 00");
    EXPECT_EQ(listed(file), "10 AB@@\n");
}

// Lines whose link points at their own zero byte, as loaders often write
// them: each line lists up to that byte, and the next starts after it.
static Bytes program_one_short(const std::vector<std::pair<unsigned, Bytes>> &lines)
{
    Bytes file = hex("01 08");
    unsigned address = 0x0801;
    for (const auto &[number, text] : lines) {
        Bytes line = line_at(address, number, text);
        const unsigned short_link = address + static_cast<unsigned>(line.size()) - 1;
        line[0] = static_cast<std::uint8_t>(short_link & 0xFF);
        line[1] = static_cast<std::uint8_t>(short_link >> 8);
        file.insert(file.end(), line.begin(), line.end());
        address += static_cast<unsigned>(line.size());
    }
    file.insert(file.end(), {0, 0});
    return file;
}

TEST(BasicLister, LinksOneShort)
{
    const TextCase cases[] = {
        // A SYS stub, with and without an end marker after it.
        {"01 08 0B 08 E0 07 9E 30 32 30 36 32 00 00", "2016 SYS02062\n"},
        {"01 08 0B 08 E0 07 9E 30 32 30 36 32 00 00 00", "2016 SYS02062\n"},
        // The shortest such line: no counted text, one byte before its zero.
        {"01 08 06 08 0A 00 41 00 00 00", "10 A\n"},
        // The longest: the link claims 80 bytes, the line holds 81.
        {"01 08 51 08 01 00", nullptr},
        // A zero byte in the counted text: the line is as its link says.
        {"01 08 0A 08 0A 00 41 00 42 43 44 00 00", "10 A@BC\n"},
        // A wrong terminator, with the next line where the link says.
        {"01 08 09 08 0A 00 41 42 43 58 10 08 14 00 42 42 00 00 00", "10 ABC\n20 BB\n"},
        // ... also when that next line's link ends in a zero byte.
        {"F1 08 FA 08 0A 00 41 42 43 44 58 00 09 14 00 42 00 00 00", "10 ABCD\n20 B\n"},
        // A link that points at a zero byte past the end of the image.
        {"01 08 0B 08 E0 07 9E 30 32 30 36 32", "2016 SYS0206\n"},
    };
    for (const TextCase &c : cases) {
        Bytes file = hex(c.text);
        std::string shown = c.shown ? c.shown : "";
        if (!c.shown) {
            file.insert(file.end(), 76, 0x41);
            file.insert(file.end(), {0, 0, 0});
            shown = "1 " + std::string(76, 'A') + "\n";
        }
        const std::int32_t load_address = static_cast<std::int32_t>(file[0] | file[1] << 8);
        EXPECT_EQ(listed(file, load_address), shown) << c.text;
    }
}

TEST(BasicLister, EveryLinkOneShort)
{
    const Bytes file = program_one_short({{10, hex("99 20 22 48 49 22")}, {20, hex("89 20 31 30")}, {30, hex("80")}});
    EXPECT_EQ(listed(file), "10 PRINT \"HI\"\n20 GOTO 10\n30 END\n");
}

TEST(BasicLister, LinesTooShortForTheirHeaderStop)
{
    // A link 0 to 4 bytes above its own line: a length of 0 would list the
    // same line forever; none of these is printed.
    for (unsigned length = 0; length <= 4; ++length) {
        const unsigned link = 0x0801 + length;
        Bytes file{0x01, 0x08, static_cast<std::uint8_t>(link & 0xFF), static_cast<std::uint8_t>(link >> 8),
                   0x0A, 0x00, 0x41, 0x00, 0x00, 0x00};
        EXPECT_EQ(listed(file), "") << length;
        // ... also after a good line.
        Bytes later = program({{5, hex("41")}}, false);
        const unsigned here = 0x0801 + 6;
        const unsigned bad = here + length;
        later.insert(later.end(), {static_cast<std::uint8_t>(bad & 0xFF), static_cast<std::uint8_t>(bad >> 8),
                                   0x14, 0x00, 0x42, 0x00});
        EXPECT_EQ(listed(later), "5 A\n") << length;
    }
}

TEST(BasicLister, LineCutOffByTheEndOfTheFile)
{
    // What the file still holds of a line is listed: its number and the
    // text bytes present; a line without its number is not.
    EXPECT_EQ(listed(hex("01 08 10 08 0A 00 41 42")), "10 AB\n");
    EXPECT_EQ(listed(hex("01 08 10 08 0A 00")), "10 \n");
    EXPECT_EQ(listed(hex("01 08 10 08 0A")), "");
    EXPECT_EQ(listed(hex("01 08 10")), "");
    EXPECT_EQ(listed(hex("01 08")), "");
    Bytes two = program({{10, hex("41")}}, false);
    two.insert(two.end(), {0x20, 0x08, 0x14, 0x00, 0x99, 0x20});
    EXPECT_EQ(listed(two), "10 A\n20 PRINT \n");
}

// The C64's view: the program relinked as LOAD does it, whatever its
// stored links say, then listed as petpeek lists. Each case gives what a
// C64 lists and what the stored view lists.
struct RelinkCase {
    const char *what;
    Bytes file;
    std::string c64;
    std::string stored;
};

static Bytes with_text(const char *head, std::size_t count, std::uint8_t byte, const char *tail = "")
{
    Bytes file = hex(head);
    file.insert(file.end(), count, byte);
    const Bytes rest = hex(tail);
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

TEST(BasicLister, C64ViewRelinksAsLoadDoes)
{
    const std::string a82(82, 'A');
    const RelinkCase cases[] = {
        {"links made for another address: $164C at $0801",
         hex("01 08 4C 16 08 00 97 32 2C 30 3A 9E 32 30 37 30 00 00 00 A9"), "8 POKE2,0:SYS2070\n", ""},
        {"a link one byte long, then code",
         hex("01 08 0C 08 0A 00 9E 32 30 36 31 00 00 00 4C"), "10 SYS2061\n", "10 SYS2061@\n"},
        {"a link two bytes long, then code",
         hex("01 08 0D 08 0A 00 9E 32 30 36 31 00 00 00 4C 4C"), "10 SYS2061\n", "10 SYS2061@@\n"},
        {"an 87-byte line between two short ones",
         program({{1, hex("41")}, {2, Bytes(82, 0x41)}, {3, hex("42")}}), "1 A\n2 " + a82 + "\n3 B\n", "1 A\n"},
        {"no zero to the end of the file", hex("01 08 0B 08 0A 00 41 42 43"), "10 ABC\n", "10 ABC\n"},
        {"a 300-byte line with no zero: listed to offset 255, 252 text bytes",
         with_text("01 08 2D 09 0A 00", 296, 0x41), "10 " + std::string(252, 'A') + "\n", ""},
        {"a zero at offset 255 is in reach: the next line follows it",
         with_text("01 08 00 09 0A 00", 251, 0x41, "00 00 09 14 00 42 00 00 00"),
         "10 " + std::string(251, 'A') + "\n20 B\n", ""},
        {"an empty text, its zero at offset 4: LOAD looks on from offset 5",
         hex("01 08 06 08 0A 00 00 0C 08 14 00 41 00 00 00"), "10 \n", "10 \n20 A\n"},
        {"the end at a link whose high byte is 0 and low byte is not",
         hex("01 08 08 08 0A 00 41 42 00 05 00 14 00 43 00 00 00"), "10 AB\n", "10 AB\n"},
        {"a line whose number the file does not hold", hex("01 08 10 08 0A"), "", ""},
        {"a well-formed program", worked_basic_program(), worked_basic_listing, worked_basic_listing},
        {"a well-formed program of keywords and quotes",
         program({{0, hex("41")}, {10, hex("99 22 99 22 3A 8F 20 99")}, {65535, hex("CB A4 31 30")}}),
         "0 A\n10 PRINT\"@\":REM PRINT\n65535 @TO10\n", "0 A\n10 PRINT\"@\":REM PRINT\n65535 @TO10\n"},
    };
    for (const RelinkCase &c : cases) {
        EXPECT_EQ(listed(c.file, 0x0801, VIEW_C64), c.c64) << c.what;
        EXPECT_EQ(listed(c.file), c.stored) << c.what;
    }
}

// What petpeek's pointer to petpeek-show rests on: the stored view
// stopped at a link it could not follow, where the C64 lists more lines.
TEST(BasicLister, LinksEndListingEarly)
{
    struct Case {
        const char *what;
        Bytes file;
        bool early;
    };
    const Case cases[] = {
        {"links for another address", hex("01 08 4C 16 08 00 97 32 2C 30 3A 9E 32 30 37 30 00 00 00 A9"), true},
        {"an 87-byte line", program({{1, hex("41")}, {2, Bytes(82, 0x41)}}), true},
        {"a well-formed program", worked_basic_program(), false},
        {"a link one byte long: the same lines", hex("01 08 0C 08 0A 00 9E 32 30 36 31 00 00 00 4C"), false},
        {"a link the C64 also ends at", hex("01 08 08 08 0A 00 41 42 00 05 00 14 00 43 00 00 00"), false},
        {"a zero link before code", hex("01 08 0B 08 0A 00 9E 32 30 36 31 00 00 00 A9 00 8D"), false},
    };
    for (const Case &c : cases) {
        const ExactCopy copy(c.file);
        BasicListing listing{};
        report_text([&](const ReportOutput &out) { listing = list_basic_program(out, copy.image(), 0x0801, VIEW_STORED); });
        EXPECT_EQ(links_end_listing_early(copy.image(), listing), c.early) << c.what;
    }
}

// A program at address of lines given as their number and text's bytes,
// with links made for link_base (the address it was saved from) and a
// zero link at its end: LOAD relinks it from where it loads.
static Bytes program_at(unsigned address, const std::vector<std::pair<unsigned, Bytes>> &lines,
                        unsigned link_base)
{
    Bytes file{static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)};
    unsigned at = link_base;
    for (const auto &[number, text] : lines) {
        const Bytes line = line_at(at, number, text);
        file.insert(file.end(), line.begin(), line.end());
        at += static_cast<unsigned>(line.size());
    }
    file.insert(file.end(), {0, 0});
    return file;
}

static std::string dialect_listed(const Bytes &bytes, BasicDialect dialect)
{
    const ExactCopy copy(bytes);
    return report_text([&](const ReportOutput &out) { list_basic_dialect(out, copy.image(), dialect); });
}

// The keywords beyond V2's, in token order, from the published token
// lists (ACME's cbm/basic3.5.a and cbm/basic7.a).
TEST(BasicDialects, KeywordTablesInTokenOrder)
{
    const char *const plus4[] = { /* ORDER TOKEN35: token - 0xCB */
        "GO", "RGR", "RCLR", "RLUM", "JOY", "RDOT", "DEC", "HEX$", "ERR$", "INSTR", "ELSE", "RESUME",
        "TRAP", "TRON", "TROFF", "SOUND", "VOL", "AUTO", "PUDEF", "GRAPHIC", "PAINT", "CHAR", "BOX",
        "CIRCLE", "GSHAPE", "SSHAPE", "DRAW", "LOCATE", "COLOR", "SCNCLR", "SCALE", "HELP", "DO", "LOOP",
        "EXIT", "DIRECTORY", "DSAVE", "DLOAD", "HEADER", "SCRATCH", "COLLECT", "COPY", "RENAME", "BACKUP",
        "DELETE", "RENUMBER", "KEY", "MONITOR", "USING", "UNTIL", "WHILE"};
    const char *const ce[] = { /* ORDER TOKEN70CE: second byte - 0x02 */
        "POT", "BUMP", "PEN", "RSPPOS", "RSPRITE", "RSPCOLOR", "XOR", "RWINDOW", "POINTER"};
    const char *const fe[] = { /* ORDER TOKEN70FE: second byte - 0x02 */
        "BANK", "FILTER", "PLAY", "TEMPO", "MOVSPR", "SPRITE", "SPRCOLOR", "RREG", "ENVELOPE", "SLEEP",
        "CATALOG", "DOPEN", "APPEND", "DCLOSE", "BSAVE", "BLOAD", "RECORD", "CONCAT", "DVERIFY", "DCLEAR",
        "SPRSAV", "COLLISION", "BEGIN", "BEND", "WINDOW", "BOOT", "WIDTH", "SPRDEF", "QUIT", "STASH",
        nullptr, "FETCH", nullptr, "SWAP", "OFF", "FAST", "SLOW"};
    for (unsigned token = 0xCB; token <= 0xFD; ++token) {
        const Bytes file = program_at(0x1001, {{1, Bytes{static_cast<std::uint8_t>(token)}}}, 0x1001);
        EXPECT_EQ(dialect_listed(file, BASIC_3_5), std::string("BASIC 3.5 (C16, Plus/4)\n1 ") + plus4[token - 0xCB] + "\n")
            << std::hex << token;
        if (token == 0xCE)
            continue;
        EXPECT_EQ(dialect_listed(file, BASIC_7_0), std::string("BASIC 7.0 (C128)\n1 ") + plus4[token - 0xCB] + "\n")
            << std::hex << token;
    }
    for (unsigned second = 0x02; second <= 0x26; ++second) {
        const auto two = [&](std::uint8_t prefix) {
            return dialect_listed(program_at(0x1C01, {{1, Bytes{prefix, static_cast<std::uint8_t>(second), 0x41}}}, 0x1C01),
                                  BASIC_7_0);
        };
        if (second <= 0x0A) {
            EXPECT_EQ(two(0xCE), std::string("BASIC 7.0 (C128)\n1 ") + ce[second - 2] + "A\n") << std::hex << second;
        }
        const char *name = fe[second - 2];
        // FE 20 and FE 22 are no tokens: the prefix is a character, and
        // the blank or the quote follows it.
        const std::string text = name ? std::string(name) + "A" : std::string("@") + char(second) + "A";
        EXPECT_EQ(two(0xFE), "BASIC 7.0 (C128)\n1 " + text + "\n") << std::hex << second;
    }
}

TEST(BasicDialects, ProgramsAsTheirMachinesListThem)
{
    // 10 GRAPHIC 1,1:CIRCLE 1,160,100,50   (C128 System Guide, GRAPHIC
    // and CIRCLE); 20 BANK 15:SLEEP 2; 30 PRINT POT(1);"BANK"
    // 40 DO:LOOP UNTIL JOY(1)
    const Bytes c128 = program_at(
        0x1C01,
        {{10, hex("DE 20 31 2C 31 3A E2 20 31 2C 31 36 30 2C 31 30 30 2C 35 30")},
         {20, hex("FE 02 20 31 35 3A FE 0B 20 32")},
         {30, hex("99 20 CE 02 28 31 29 3B 22 FE 02 22")},
         {40, hex("EB 3A EC 20 FC 20 CF 28 31 29")}},
        0x1C01);
    EXPECT_EQ(dialect_listed(c128, BASIC_7_0), "BASIC 7.0 (C128)\n"
                                               "10 GRAPHIC 1,1:CIRCLE 1,160,100,50\n"
                                               "20 BANK 15:SLEEP 2\n"
                                               "30 PRINT POT(1);\"@@\"\n"
                                               "40 DO:LOOP UNTIL JOY(1)\n");
    // 10 COLOR 0,1:SCNCLR:PRINT RLUM(1) on a Plus/4, where CE is RLUM.
    const Bytes plus4 = program_at(0x1001, {{10, hex("E7 20 30 2C 31 3A E8 3A 99 20 CE 28 31 29")}}, 0x1001);
    EXPECT_EQ(dialect_listed(plus4, BASIC_3_5), "BASIC 3.5 (C16, Plus/4)\n10 COLOR 0,1:SCNCLR:PRINT RLUM(1)\n");
    // A VIC-20's V2 has no heading, and 3.5's tokens are characters there.
    EXPECT_EQ(dialect_listed(plus4, BASIC_V2), "10 @ 0,1:@:PRINT @(1)\n");
}

TEST(BasicDialects, TwoByteTokenCutOff)
{
    // A prefix as the last byte of a line's text, and as the file's last
    // byte: one line after the listing names the first such line.
    const Bytes at_line_end = program_at(0x1C01, {{10, hex("99 FE")}, {20, hex("FE 25")}}, 0x1C01);
    EXPECT_EQ(dialect_listed(at_line_end, BASIC_7_0),
              "BASIC 7.0 (C128)\n10 PRINT@\n20 FAST\n"
              "line 10 ends in $CE or $FE, the first byte of a two-byte token: listed as a character\n");
    const Bytes at_file_end = hex("01 1C 0A 1C 1E 00 99 20 CE");
    EXPECT_EQ(dialect_listed(at_file_end, BASIC_7_0),
              "BASIC 7.0 (C128)\n30 PRINT @\n"
              "line 30 ends in $CE or $FE, the first byte of a two-byte token: listed as a character\n");
    // In 3.5 the same bytes are RLUM and a character.
    EXPECT_EQ(dialect_listed(at_line_end, BASIC_3_5), "BASIC 3.5 (C16, Plus/4)\n10 PRINT@\n20 @%\n");
}

TEST(BasicDialects, RelinkedFromEachStartAddress)
{
    // Links saved from $0801 (a program moved by a C64 tool): each machine's
    // LOAD makes them anew from its own start, so every line lists.
    const std::vector<std::pair<unsigned, Bytes>> lines = {{10, hex("99 20 31")}, {20, hex("89 20 31 30")}};
    for (const unsigned start : {0x0401u, 0x1001u, 0x1201u, 0x1C01u}) {
        const Bytes file = program_at(start, lines, 0x0801);
        EXPECT_EQ(dialect_listed(file, BASIC_V2), "10 PRINT 1\n20 GOTO 10\n") << std::hex << start;
        EXPECT_EQ(dialect_listed(file, BASIC_7_0), "BASIC 7.0 (C128)\n10 PRINT 1\n20 GOTO 10\n") << std::hex << start;
    }
}

TEST(BasicDialects, DialectByLoadAddress)
{
    struct Case {
        unsigned address;
        Bytes text;
        bool basic;
        BasicDialect dialect;
    };
    const Case cases[] = {
        {0x0801, hex("DE"), true, BASIC_V2},
        {0x1C01, hex("99"), true, BASIC_7_0},
        {0x0401, hex("DE"), true, BASIC_V2},
        {0x1201, hex("DE"), true, BASIC_V2},
        // $1001: 3.5's tokens CC..FD make it a C16's or Plus/4's.
        {0x1001, hex("99 20 31"), true, BASIC_V2},
        {0x1001, hex("CC"), true, BASIC_3_5},
        {0x1001, hex("FD"), true, BASIC_3_5},
        // GO is V2's too, FE none of 3.5's; and quoted bytes are text.
        {0x1001, hex("CB FE FF"), true, BASIC_V2},
        {0x1001, hex("99 22 DE 22"), true, BASIC_V2},
        {0xC000, hex("99"), false, BASIC_V2},
        {0x0800, hex("99"), false, BASIC_V2},
    };
    for (const Case &c : cases) {
        const ExactCopy copy(program_at(c.address, {{1, c.text}}, c.address));
        BasicDialect dialect = BASIC_V2;
        EXPECT_EQ(basic_dialect_by_address(copy.image(), dialect), c.basic) << std::hex << c.address;
        EXPECT_EQ(dialect, c.dialect) << std::hex << c.address;
    }
    BasicDialect dialect;
    EXPECT_FALSE(basic_dialect_by_address(ExactCopy(hex("01")).image(), dialect));
}
