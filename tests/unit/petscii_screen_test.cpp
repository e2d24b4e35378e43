// PETSCII on screens: the glyph of every byte in both character sets, the
// listing names of the control codes, and the listers in the display form,
// their columns kept and their pipe text unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "capture.h"
#include "cbm/display_form.h"
#include "cbm/petscii.h"
#include "cbm/petscii_glyphs.h"
#include "petscii_art.h"
#include "utf8.h"
#include "viewers/basic_lister.h"
#include "viewers/d64_lister.h"
#include "viewers/pc64_name.h"
#include "viewers/t64_lister.h"

namespace {

const CharacterSet both_sets[] = {CHARSET_UPPER_GRAPHICS, CHARSET_LOWER_UPPER};

const char32_t *glyphs_of(CharacterSet set)
{
    return set == CHARSET_LOWER_UPPER ? lower_upper_glyphs : upper_graphics_glyphs;
}

std::string shown_name_char(std::uint8_t byte, DisplayForm form)
{
    char out[display_char_room];
    return std::string(out, display_petscii_char(byte, form, report_set, out));
}

std::string listed_char(std::uint8_t byte)
{
    char out[listing_char_room];
    return std::string(out, listing_char(byte, report_set, out));
}

bool is_control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Each test chooses its form and set; the rest of the suite expects the
// bytes and the default set.
class PetsciiScreens : public testing::Test {
protected:
    void TearDown() override
    {
        report_form = DISPLAY_BYTES;
        report_set = CHARSET_UPPER_GRAPHICS;
    }
};

void list_d64_stored(const ReportOutput &out, const FileImage &image)
{
    list_d64_directory(out, image, VIEW_STORED);
}

void list_at_0801(const ReportOutput &out, const FileImage &image)
{
    list_basic_program(out, image, 0x0801, VIEW_STORED);
}

std::string in_form(DisplayForm form, const std::function<std::string()> &report)
{
    report_form = form;
    std::string text = report();
    report_form = DISPLAY_BYTES;
    return text;
}

} // namespace

// Spot checks against the Unicode mapping of the two sets, one or more
// from each kind of glyph, the copies among them.
TEST(PetsciiGlyphs, KnownGlyphsOfBothSets)
{
    struct Case {
        unsigned byte;
        char32_t upper_graphics;
        char32_t lower_upper;
    };
    const Case cases[] = {
        {0x20, U' ', U' '},           {0x22, U'"', U'"'},           {0x40, U'@', U'@'},
        {0x41, U'A', U'a'},           {0x5A, U'Z', U'z'},           {0x5C, 0x00A3, 0x00A3},
        {0x5E, 0x2191, 0x2191},       {0x5F, 0x2190, 0x2190},       {0x60, 0x2500, 0x2500},
        {0x61, 0x2660, U'A'},         {0x62, 0x1FB72, U'B'},        {0x71, 0x25CF, U'Q'},
        {0x73, 0x2665, U'S'},         {0x78, 0x2663, U'X'},         {0x7A, 0x2666, U'Z'},
        {0x7B, 0x253C, 0x253C},       {0x7C, 0x1FB8C, 0x1FB8C},     {0x7D, 0x2502, 0x2502},
        {0x7E, 0x03C0, 0x1FB96},      {0x7F, 0x25E5, 0x1FB98},      {0xA0, 0x00A0, 0x00A0},
        {0xA1, 0x258C, 0x258C},       {0xA6, 0x2592, 0x2592},       {0xA8, 0x1FB8F, 0x1FB8F},
        {0xA9, 0x25E4, 0x1FB99},      {0xAB, 0x251C, 0x251C},       {0xB0, 0x250C, 0x250C},
        {0xBA, 0x1FB7F, 0x2713},      {0xBD, 0x2518, 0x2518},       {0xBF, 0x259A, 0x259A},
        {0xC1, 0x2660, U'A'},         {0xD3, 0x2665, U'S'},         {0xDE, 0x03C0, 0x1FB96},
        {0xE0, 0x00A0, 0x00A0},       {0xE9, 0x25E4, 0x1FB99},      {0xFA, 0x1FB7F, 0x2713},
        {0xFE, 0x2598, 0x2598},       {0xFF, 0x03C0, 0x1FB96},
        // The control codes keep the marks of stored fields.
        {0x00, 0x2400, 0x2400},       {0x1B, 0x241B, 0x241B},       {0x93, 0xFFFD, 0xFFFD},
    };
    for (const Case &c : cases) {
        const std::uint8_t byte = static_cast<std::uint8_t>(c.byte);
        EXPECT_EQ(petscii_display_code_point(byte, CHARSET_UPPER_GRAPHICS), c.upper_graphics) << std::hex << c.byte;
        EXPECT_EQ(petscii_display_code_point(byte, CHARSET_LOWER_UPPER), c.lower_upper) << std::hex << c.byte;
    }
}

// 60..7F beside C0..DF, A0..BE beside E0..FE, and FF beside 7E.
TEST(PetsciiGlyphs, CopiesDrawLikeTheCodesTheyCopy)
{
    for (CharacterSet set : both_sets) {
        const char32_t *glyphs = glyphs_of(set);
        for (unsigned byte = 0xC0; byte <= 0xDF; ++byte)
            EXPECT_EQ(glyphs[byte], glyphs[byte - 0x60]) << set << " " << std::hex << byte;
        for (unsigned byte = 0xE0; byte <= 0xFE; ++byte)
            EXPECT_EQ(glyphs[byte], glyphs[byte - 0x40]) << set << " " << std::hex << byte;
        EXPECT_EQ(glyphs[0xFF], glyphs[0x7E]) << set;
    }
}

// The tables draw every byte but the control codes, 00..1F and 80..9F.
TEST(PetsciiGlyphs, ControlCodesAreTheOnlyBytesWithoutAGlyph)
{
    for (CharacterSet set : both_sets) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const bool control = byte < 0x20 || (byte >= 0x80 && byte < 0xA0);
            EXPECT_EQ(is_petscii_control(static_cast<std::uint8_t>(byte)), control) << std::hex << byte;
            EXPECT_EQ(glyphs_of(set)[byte] == 0, control) << set << " " << std::hex << byte;
        }
    }
}

// The lower and upper case set changes the letters' case and five shapes
// with their copies, nothing else.
TEST(PetsciiGlyphs, TheSetsDifferInTheLettersAndFiveShapes)
{
    std::set<unsigned> differing = {0x7E, 0x7F, 0xA9, 0xBA, 0xDE, 0xDF, 0xE9, 0xFA, 0xFF};
    for (unsigned letter = 0; letter < 26; ++letter) {
        differing.insert(0x41 + letter);
        differing.insert(0x61 + letter);
        differing.insert(0xC1 + letter);
    }
    for (unsigned byte = 0; byte < 256; ++byte)
        EXPECT_EQ(upper_graphics_glyphs[byte] != lower_upper_glyphs[byte], differing.count(byte) == 1)
            << std::hex << byte;
}

// On a screen each byte of a name is one character of one column, and
// never one that a terminal acts on, in either set. A cross build's
// emulator may lack the C.UTF-8 locale; the native builds answer then.
TEST_F(PetsciiScreens, EveryByteIsOneCharacterOfOneColumn)
{
#ifdef _WIN32
    GTEST_SKIP() << "no wcwidth on Windows";
#else
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    for (CharacterSet set : both_sets) {
        report_set = set;
        for (unsigned byte = 0; byte < 256; ++byte) {
            const std::string shown = shown_name_char(static_cast<std::uint8_t>(byte), DISPLAY_UTF8);
            const std::u32string code_points = decode_utf8(shown);
            ASSERT_EQ(code_points.size(), 1u) << set << " " << std::hex << byte;
            EXPECT_FALSE(is_control(code_points[0])) << set << " " << std::hex << byte;
            EXPECT_EQ(terminal_columns(shown), 1) << set << " " << std::hex << byte;
        }
    }
    std::setlocale(LC_CTYPE, "C");
#endif
}

// Through a pipe, and in the ASCII form of other locales, a name's byte
// is what it was before screens drew PETSCII.
TEST(PetsciiGlyphs, PipeAndAsciiFormsAreThoseOfTheTextConversion)
{
    for (unsigned value = 0; value < 256; ++value) {
        const std::uint8_t byte = static_cast<std::uint8_t>(value);
        const char text = petscii_text_char(byte, false);
        EXPECT_EQ(shown_name_char(byte, DISPLAY_BYTES), std::string(1, text)) << std::hex << value;
        char ascii[display_char_room];
        const std::size_t length = display_char(static_cast<std::uint8_t>(text), DISPLAY_ASCII, ascii);
        EXPECT_EQ(shown_name_char(byte, DISPLAY_ASCII), std::string(ascii, length)) << std::hex << value;
    }
}

TEST(ListingNames, EveryControlCode)
{
    struct Case {
        unsigned byte;
        const char *listed;
    };
    const Case named[] = {
        {0x93, "{CLR}"},   {0x13, "{HOME}"},  {0x11, "{DOWN}"},    {0x91, "{UP}"},    {0x9D, "{LEFT}"},
        {0x1D, "{RIGHT}"}, {0x12, "{RVS ON}"}, {0x92, "{RVS OFF}"}, {0x90, "{BLK}"},   {0x05, "{WHT}"},
        {0x1C, "{RED}"},   {0x9F, "{CYN}"},   {0x9C, "{PUR}"},     {0x1E, "{GRN}"},   {0x1F, "{BLU}"},
        {0x9E, "{YEL}"},   {0x81, "{ORNG}"},  {0x95, "{BRN}"},     {0x96, "{LRED}"},  {0x97, "{GRY1}"},
        {0x98, "{GRY2}"},  {0x99, "{LGRN}"},  {0x9A, "{LBLU}"},    {0x9B, "{GRY3}"},  {0x85, "{F1}"},
        {0x89, "{F2}"},    {0x86, "{F3}"},    {0x8A, "{F4}"},      {0x87, "{F5}"},    {0x8B, "{F6}"},
        {0x88, "{F7}"},    {0x8C, "{F8}"},    {0x94, "{INST}"},    {0x14, "{DEL}"},
    };
    std::set<unsigned> with_names;
    for (const Case &c : named) {
        EXPECT_EQ(listed_char(static_cast<std::uint8_t>(c.byte)), c.listed) << std::hex << c.byte;
        with_names.insert(c.byte);
    }
    ASSERT_EQ(with_names.size(), 34u);
    // Every other control code by its value, in capital hexadecimal digits.
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!is_petscii_control(static_cast<std::uint8_t>(byte)) || with_names.count(byte))
            continue;
        char expected[8];
        std::snprintf(expected, sizeof expected, "{$%02X}", byte);
        EXPECT_EQ(listed_char(static_cast<std::uint8_t>(byte)), expected);
    }
    EXPECT_EQ(listed_char(0x0D), "{$0D}");
    EXPECT_EQ(listed_char(0x8E), "{$8E}");
}

// Every other byte lists as the glyph that a name shows.
TEST(ListingNames, OtherBytesAreTheirGlyphs)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!is_petscii_control(static_cast<std::uint8_t>(byte))) {
            EXPECT_EQ(listed_char(static_cast<std::uint8_t>(byte)),
                      shown_name_char(static_cast<std::uint8_t>(byte), DISPLAY_UTF8))
                << std::hex << byte;
        }
    }
}

// The directory-art disk: drawn on a screen, as before through a pipe and
// in the ASCII form (whose only change, 0xA0 as a blank, these names lack).
TEST_F(PetsciiScreens, DirectoryArtDisk)
{
    const auto report = [] { return report_of(list_d64_stored, art_disk()); };
    EXPECT_EQ(in_form(DISPLAY_UTF8, report), art_disk_screen);
    EXPECT_EQ(in_form(DISPLAY_BYTES, report), art_disk_text);
    EXPECT_EQ(in_form(DISPLAY_ASCII, report), art_disk_text);
}

TEST_F(PetsciiScreens, BasicProgramWithGraphicsAndControlCodes)
{
    const auto report = [] { return report_of(list_at_0801, art_program()); };
    EXPECT_EQ(in_form(DISPLAY_UTF8, report), art_program_screen);
    EXPECT_EQ(in_form(DISPLAY_BYTES, report), art_program_text);
    EXPECT_EQ(in_form(DISPLAY_ASCII, report), art_program_text);
}

// A name of every byte value in every column: the 16 entries of a disk
// (over two directory blocks) and of a tape hold all 256 bytes. Each line
// of the report takes as many columns on a screen as it has bytes through
// a pipe, in either set, and holds no control.
TEST_F(PetsciiScreens, DirectoriesKeepTheirColumnsWithEveryByteInNames)
{
#ifdef _WIN32
    GTEST_SKIP() << "no wcwidth on Windows";
#else
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    // A first byte of zero would leave a disk entry empty: the bytes start at 01.
    const auto name = [](unsigned entry, unsigned first) {
        Bytes bytes;
        for (unsigned k = 0; k < 16; ++k)
            bytes.push_back(static_cast<std::uint8_t>(entry * 16 + k + first));
        return bytes;
    };
    D64Builder disk;
    disk.header("\xB0\xC0\xAE EVERY \x61\xD3\x78\xDA", "\xA9\x7F", "\xFF\x5C").link(18, 1, 18, 4).link(18, 4, 0, 255);
    T64Builder tape(padded("EVERY BYTE", 24, ' '), 16, 16);
    for (unsigned entry = 0; entry < 16; ++entry) {
        disk.entry(18, entry < 8 ? 1 : 4, static_cast<int>(entry % 8), 0x82, name(entry, 1), entry);
        tape.entry(entry, 1, 0x82, 0x0801, 0x0900, name(entry, 0));
    }
    const std::vector<std::pair<std::function<void(const ReportOutput &, const FileImage &)>, Bytes>> reports = {
        {list_d64_stored, disk.bytes},
        {list_t64_directory, tape.bytes},
    };
    for (const auto &report : reports) {
        // Named apart: clang 14 lets no lambda capture a structured binding.
        const auto &viewer = report.first;
        const Bytes &bytes = report.second;
        const std::string piped = in_form(DISPLAY_BYTES, [&] { return report_of(viewer, bytes); });
        for (CharacterSet set : both_sets) {
            report_set = set;
            const std::string shown = in_form(DISPLAY_UTF8, [&] { return report_of(viewer, bytes); });
            std::size_t from_piped = 0, from_shown = 0, lines = 0;
            while (from_piped < piped.size()) {
                const std::size_t end_piped = piped.find('\n', from_piped);
                const std::size_t end_shown = shown.find('\n', from_shown);
                ASSERT_NE(end_shown, std::string::npos);
                const std::string line = shown.substr(from_shown, end_shown - from_shown);
                EXPECT_EQ(terminal_columns(line), static_cast<int>(end_piped - from_piped)) << set << " " << line;
                for (char32_t c : decode_utf8(line))
                    EXPECT_FALSE(is_control(c)) << set << " " << line;
                from_piped = end_piped + 1;
                from_shown = end_shown + 1;
                ++lines;
            }
            EXPECT_EQ(from_shown, shown.size());
            EXPECT_GE(lines, 17u);
        }
    }
    std::setlocale(LC_CTYPE, "C");
#endif
}

// Every byte inside quotes and outside: the listing on a screen is valid
// UTF-8 without a control but the line ends: {RVS ON} is text, not an
// escape sequence.
TEST_F(PetsciiScreens, ListingWritesNoControl)
{
    Bytes program = hex("01 08");
    unsigned address = 0x0801;
    const auto add_line = [&](const Bytes &text) {
        const unsigned link = address + 5 + static_cast<unsigned>(text.size());
        const Bytes header = {static_cast<std::uint8_t>(link & 0xFF), static_cast<std::uint8_t>(link >> 8), 10, 0};
        program.insert(program.end(), header.begin(), header.end());
        program.insert(program.end(), text.begin(), text.end());
        program.push_back(0);
        address = link;
    };
    // A quote would end quote mode, so the bytes leave it out.
    for (unsigned first = 0; first < 256; first += 64) {
        Bytes bytes;
        for (unsigned byte = first; byte < first + 64; ++byte)
            if (byte != 0x22)
                bytes.push_back(static_cast<std::uint8_t>(byte));
        Bytes quoted = {0x22};
        quoted.insert(quoted.end(), bytes.begin(), bytes.end());
        add_line(quoted);
        add_line(bytes);
    }
    program.insert(program.end(), {0, 0});
    const std::string shown = in_form(DISPLAY_UTF8, [&] { return report_of(list_at_0801, program); });
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 8);
    for (char32_t c : decode_utf8(shown))
        EXPECT_TRUE(c == '\n' || !is_control(c)) << std::hex << static_cast<unsigned>(c);
    EXPECT_NE(shown.find("{RVS ON}"), std::string::npos);
}

// The longest line holds the longest piece 74 times after its quote: the
// buffer of a screen's line has room for it.
TEST_F(PetsciiScreens, LongestLineOfLongestPieces)
{
    Bytes text = {0x22};
    text.insert(text.end(), 74, 0x92);
    Bytes program = hex("01 08 51 08 0A 00");
    program.insert(program.end(), text.begin(), text.end());
    program.insert(program.end(), {0, 0, 0});
    std::string expected = "10 \"";
    for (int i = 0; i < 74; ++i)
        expected += "{RVS OFF}";
    EXPECT_EQ(in_form(DISPLAY_UTF8, [&] { return report_of(list_at_0801, program); }), expected + "\n");
    EXPECT_EQ(in_form(DISPLAY_BYTES, [&] { return report_of(list_at_0801, program); }),
              "10 \"" + std::string(74, '@') + "\n");
}

// The tape name comes from tools on other machines and stays Latin-1;
// the entry and container names are PETSCII, where "s" is a heart.
TEST_F(PetsciiScreens, TapeNameStaysLatin1WhileNamesArePetscii)
{
    T64Builder tape(padded("Is C64 \xE4", 24, ' '), 1, 1);
    tape.entry(0, 1, 0x82, 0x0801, 0x0900, padded("Is C64", 16, 0xA0));
    std::string nbsp10;
    for (int i = 0; i < 10; ++i)
        nbsp10 += "\u00A0";
    EXPECT_EQ(in_form(DISPLAY_UTF8, [&] { return report_of(list_t64_directory, tape.bytes); }),
              "Name: \"Is C64 \u00E4                \"\n"
              "Filename            C64s     1541 Start/End\n"
              "=============================================\n"
              "I\u2665 C64" + nbsp10 + "    Normal   PRG  $0801-$0900\n");
    Bytes container = text_bytes("C64File");
    container.push_back(0);
    const Bytes name = hex("49 73 20 43 36 34 A0 5C 00");
    container.insert(container.end(), name.begin(), name.end());
    EXPECT_EQ(in_form(DISPLAY_UTF8, [&] { return report_of(show_pc64_name, container); }),
              "I\u2665 C64\u00A0\u00A3\n");
    EXPECT_EQ(in_form(DISPLAY_BYTES, [&] { return report_of(show_pc64_name, container); }), "Is C64\xA0\\\n");
}

// The lower and upper case set, for disks written for it.
TEST_F(PetsciiScreens, LowerAndUpperCaseSet)
{
    report_set = CHARSET_LOWER_UPPER;
    Bytes container = text_bytes("C64File");
    container.push_back(0);
    const Bytes name = hex("C8 45 4C 4C 4F 20 77 4F 52 4C 44 FF 00");
    container.insert(container.end(), name.begin(), name.end());
    EXPECT_EQ(in_form(DISPLAY_UTF8, [&] { return report_of(show_pc64_name, container); }),
              "Hello World\U0001FB96\n");
}

// A Windows console takes UTF-16: the legacy block in surrogate pairs,
// every other character of the form in one unit.
TEST(ConsoleText, SurrogatePairsForTheLegacyBlock)
{
    const std::string text = "I\u2665 \U0001FB8F\U0001FB7F\u2502\u00A0{RED}";
    std::u16string units(text.size(), u'\0');
    units.resize(utf16_of_display_text(text.data(), text.size(), units.data()));
    EXPECT_EQ(units, u"I\u2665 \xD83E\xDF8F\xD83E\xDF7F\u2502\u00A0{RED}");
    const std::string screen = art_disk_screen;
    std::u16string art(screen.size(), u'\0');
    art.resize(utf16_of_display_text(screen.data(), screen.size(), art.data()));
    std::size_t expected = 0;
    for (char32_t c : decode_utf8(screen))
        expected += c > 0xFFFF ? 2 : 1;
    EXPECT_EQ(art.size(), expected);
}

// The first and last code point of each length of UTF-8, and of the
// planes past U+FFFF, whose surrogate pairs are worked out by hand: the
// code point less 0x10000, its high ten bits after 0xD800 and its low ten
// after 0xDC00. A character cut short at the end is left out.
TEST(ConsoleText, EachLengthOfUtf8AndTheEdgesOfTheSurrogatePairs)
{
    const struct {
        std::string text;
        std::u16string units;
    } cases[] = {
        {"\x7F", u"\x007F"},
        {"\xC2\x80", u"\x0080"},
        {"\xDF\xBF", u"\x07FF"},
        {"\xE0\xA0\x80", u"\x0800"},
        {"\xEF\xBF\xBD", u"\xFFFD"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},             // U+10000
        {"\xF0\x9F\xAC\x80", u"\xD83E\xDF00"},             // U+1FB00
        {"\xF0\x9F\xAF\xBF", u"\xD83E\xDFFF"},             // U+1FBFF
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},             // U+10FFFF
        {"A\xE2\x94", u"A"},
        {"\xF0\x9F\xAC", u""},
    };
    for (const auto &c : cases) {
        std::u16string units(c.text.size(), u'\0');
        units.resize(utf16_of_display_text(c.text.data(), c.text.size(), units.data()));
        EXPECT_EQ(units, c.units) << c.text;
    }
}
