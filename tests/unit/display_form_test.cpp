// The display form of stored fields: one visible column for every byte,
// no byte a terminal acts on, and the bytes themselves for pipes and files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "capture.h"
#include "cbm/display_form.h"
#include "cli/terminal.h"
#include "stored_fields.h"
#include "utf8.h"
#include "viewers/pc64_name.h"
#include "viewers/psid_header.h"
#include "viewers/t64_lister.h"

namespace {

// The form of a whole text, as a terminal would be sent it.
std::string display_form(const std::string &text, DisplayForm form)
{
    std::string shown;
    for (char c : text) {
        char out[display_char_room];
        shown.append(out, display_char(static_cast<std::uint8_t>(c), form, out));
    }
    return shown;
}

std::string one_byte(unsigned byte)
{
    return std::string(1, static_cast<char>(byte));
}

// Each test sets the form it needs; the rest of the suite expects bytes.
class DisplayForms : public testing::Test {
protected:
    void TearDown() override { report_form = DISPLAY_BYTES; }
};

} // namespace

TEST(DisplayForm, CharactersForBytes)
{
    struct Case {
        unsigned byte;
        const char *utf8;
        char ascii;
    };
    const Case cases[] = {
        {0x00, "\u2400", '?'}, {0x07, "\u2407", '?'}, {0x0A, "\u240A", '?'}, {0x1B, "\u241B", '?'},
        {0x1F, "\u241F", '?'}, {0x20, " ", ' '},      {0x41, "A", 'A'},      {0x7E, "~", '~'},
        {0x7F, "\u2421", '?'}, {0x80, "\uFFFD", '?'}, {0x9B, "\uFFFD", '?'}, {0x9F, "\uFFFD", '?'},
        {0xA0, "\u00A0", ' '}, {0xA1, "\u00A1", '?'}, {0xA9, "\u00A9", '?'}, {0xAD, "-", '?'},
        {0xDF, "\u00DF", '?'}, {0xFC, "\u00FC", '?'}, {0xFF, "\u00FF", '?'},
    };
    for (const Case &c : cases) {
        const std::string byte = one_byte(c.byte);
        EXPECT_EQ(display_form(byte, DISPLAY_UTF8), c.utf8) << std::hex << c.byte;
        EXPECT_EQ(display_form(byte, DISPLAY_CONSOLE), c.utf8) << std::hex << c.byte;
        EXPECT_EQ(display_form(byte, DISPLAY_ASCII), std::string(1, c.ascii)) << std::hex << c.byte;
        EXPECT_EQ(display_form(byte, DISPLAY_BYTES), byte) << std::hex << c.byte;
    }
}

// What a terminal would act on: C0, DEL and C1. One character for each
// byte, none of them a control, in either form.
TEST(DisplayForm, EveryByteIsOneCharacterAndNoControl)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::string stored = one_byte(byte);
        const std::u32string shown = decode_utf8(display_form(stored, DISPLAY_UTF8));
        ASSERT_EQ(shown.size(), 1u) << byte;
        const char32_t c = shown[0];
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << byte;
        const std::string ascii = display_form(stored, DISPLAY_ASCII);
        ASSERT_EQ(ascii.size(), 1u) << byte;
        EXPECT_TRUE(ascii[0] >= 0x20 && ascii[0] < 0x7F) << byte;
    }
}

// Each of those characters takes one column, as the C library of a UTF-8
// terminal measures it. A cross build's emulator may have no UTF-8 locale
// (the host's locale files are of the host's byte order): then the native
// builds answer this.
TEST(DisplayForm, EveryCharacterTakesOneColumn)
{
#ifdef _WIN32
    GTEST_SKIP() << "no wcwidth on Windows";
#else
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::u32string shown = decode_utf8(display_form(one_byte(byte), DISPLAY_UTF8));
        ASSERT_EQ(shown.size(), 1u) << byte;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(shown[0])), 1) << byte;
    }
    std::setlocale(LC_CTYPE, "C");
#endif
}

TEST(DisplayForm, LocaleCodeset)
{
    struct Case {
        const char *lc_all;
        const char *lc_ctype;
        const char *lang;
        DisplayForm form;
    };
    const Case cases[] = {
        {"", "", "C.UTF-8", DISPLAY_UTF8},
        {"", "", "de_DE.utf8", DISPLAY_UTF8},
        {"", "", "en_US.UTF-8@euro", DISPLAY_UTF8},
        {"", "", "de_DE.ISO-8859-1", DISPLAY_ASCII},
        {"", "", "C", DISPLAY_ASCII},
        {"", "", "POSIX", DISPLAY_ASCII},
        {"", "", "", DISPLAY_ASCII},
        {"", "C.UTF-8", "C", DISPLAY_UTF8},
        {"", "C", "C.UTF-8", DISPLAY_ASCII},
        {"C", "C.UTF-8", "C.UTF-8", DISPLAY_ASCII},
        {"C.UTF-8", "C", "C", DISPLAY_UTF8},
        {"en_GB.UTF8", "", "", DISPLAY_UTF8},
        {"utf8", "", "", DISPLAY_ASCII}, // a codeset follows a dot
    };
    const char *names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string saved[3];
    bool was_set[3];
    for (int i = 0; i < 3; ++i) {
        const char *value = std::getenv(names[i]);
        was_set[i] = value != nullptr;
        saved[i] = value ? value : "";
    }
    auto set = [](const char *name, const char *value) {
#ifdef _WIN32
        _putenv_s(name, value);
#else
        if (*value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    };
    for (const Case &c : cases) {
        set("LC_ALL", c.lc_all);
        set("LC_CTYPE", c.lc_ctype);
        set("LANG", c.lang);
        EXPECT_EQ(locale_display_form(), c.form) << c.lc_all << " | " << c.lc_ctype << " | " << c.lang;
    }
    for (int i = 0; i < 3; ++i)
        set(names[i], was_set[i] ? saved[i].c_str() : "");
}

// Controls become marks, Latin-1 reads as Latin-1, and the words that
// follow the texts are untouched.
TEST_F(DisplayForms, TuneTexts)
{
    const std::string table = "\nSongs  Default Init  Play \n==========================\n";
    struct Case {
        Bytes tune;
        DisplayForm form;
        std::string report;
    };
    const Case cases[] = {
        {hostile_tune(), DISPLAY_UTF8,
         "Name:       \u241B]0;PWNED\u2407\u241B[2J\u241B[31m\n"
         "Author:     \u241B[5m\uFFFD" "31mX\u2421\n"
         "Copyright:  \u241B]52;c;UFdORUQ=\u2407\u241B\n" + table + "1      1       $1000 $1003\n"},
        {hostile_tune(), DISPLAY_ASCII,
         "Name:       ?]0;PWNED??[2J?[31m\n"
         "Author:     ?[5m?31mX?\n"
         "Copyright:  ?]52;c;UFdORUQ=??\n" + table + "1      1       $1000 $1003\n"},
        {latin1_tune(), DISPLAY_UTF8,
         "Name:       Sch\u00F6ne Gr\u00FC\u00DF" "e\n"
         "Author:     Chris H\u00FClsbeck\n"
         "Copyright:  1989 A\u00A0" "B\n" + table + "3      2       $1000 $1003\n"},
        {latin1_tune(), DISPLAY_ASCII,
         "Name:       Sch?ne Gr??e\n"
         "Author:     Chris H?lsbeck\n"
         "Copyright:  1989 A B\n" + table + "3      2       $1000 $1003\n"},
    };
    for (const Case &c : cases) {
        report_form = c.form;
        EXPECT_EQ(report_of(show_psid_header, c.tune), c.report) << c.form;
    }
}

// The table's columns stay where the byte form puts them: every line of
// the display form has as many characters as the line has bytes.
TEST_F(DisplayForms, TapeTableKeepsItsColumns)
{
    const std::string bytes = report_of(list_t64_directory, hostile_tape());
    report_form = DISPLAY_UTF8;
    const std::string shown = report_of(list_t64_directory, hostile_tape());
    const std::string nbsp = "\u00A0";
    std::string nbsp13;
    for (int i = 0; i < 13; ++i)
        nbsp13 += nbsp;
    EXPECT_EQ(shown, "Name: \"\u241B]0;PWNED\u2407\uFFFD2J\u241B[31mTAPE\u241B\"\n"
                     "Filename            C64s     1541 Start/End\n"
                     "=============================================\n"
                     "A" + nbsp + "B" + nbsp13 + "    Normal   PRG  $0801-$0829\n"
                     "\u241B[31\u2572RED\u2407\uFFFD" "2J        Normal   PRG  $c000-$c0ff\n");
    std::size_t from_bytes = 0, from_shown = 0;
    while (from_bytes < bytes.size()) {
        const std::size_t end_bytes = bytes.find('\n', from_bytes);
        const std::size_t end_shown = shown.find('\n', from_shown);
        ASSERT_NE(end_shown, std::string::npos);
        EXPECT_EQ(decode_utf8(shown.substr(from_shown, end_shown - from_shown)).size(), end_bytes - from_bytes);
        from_bytes = end_bytes + 1;
        from_shown = end_shown + 1;
    }
}

TEST_F(DisplayForms, PaddedContainerName)
{
    std::string nbsp11;
    for (int i = 0; i < 11; ++i)
        nbsp11 += "\u00A0";
    report_form = DISPLAY_UTF8;
    EXPECT_EQ(report_of(show_pc64_name, padded_container()), "HELLO" + nbsp11 + "\n");
    report_form = DISPLAY_ASCII;
    EXPECT_EQ(report_of(show_pc64_name, padded_container()), "HELLO" + std::string(11, ' ') + "\n");
}
