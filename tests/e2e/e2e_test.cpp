// End-to-end cases: the built program on real files, its standard output,
// standard error and exit status compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "fixtures.h"
#include "petscii_art.h"
#include "run_program.h"
#include "stored_fields.h"
#include "worked_examples.h"

namespace {

// petpeek keeps the console's text mode on Windows, as programs there do:
// each "\n" it writes reaches the file as CR LF. The expected text is
// turned into that form, and then compared byte for byte as everywhere.
std::string console_text(const std::string &text)
{
#ifdef _WIN32
    std::string windows;
    for (char c : text) {
        if (c == '\n')
            windows += '\r';
        windows += c;
    }
    return windows;
#else
    return text;
#endif
}

const char usage_after_line_1[] =
    "Written by the petpeek developers; report problems on the project's issue tracker\n"
    "\n"
    "Usage: petpeek [options] file\n"
    "Options are:\n"
    "     -a address    disassemble from address (dec/hex 0xnnnn)\n"
    "     -f            force disassembly\n"
    "     -h            this help text\n";

void expect_usage(const RunResult &result, int status)
{
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.out, "");
    const std::string line_end = console_text("\n");
    const std::size_t end_of_first = result.err.find(line_end);
    ASSERT_NE(end_of_first, std::string::npos) << result.err;
    const std::string first = result.err.substr(0, end_of_first);
    const std::string stamp = PETPEEK_BUILD_STAMP;
    if (!stamp.empty()) {
        EXPECT_EQ(first, "petpeek 1.0 (Compiled: " + stamp + ")");
    } else {
        static const std::regex shape(
            "petpeek 1\\.0 \\(Compiled: (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
            "( [1-9]|[12][0-9]|3[01]) [0-9]{4}/([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\\)");
        EXPECT_TRUE(std::regex_match(first, shape)) << first;
    }
    EXPECT_EQ(result.err.substr(end_of_first + line_end.size()), console_text(usage_after_line_1));
}

// A failure report: the step, a colon, a blank, the system's text for the
// error number and a newline; nothing on standard output, status 1.
void expect_failure(const RunResult &result, const std::string &step, int error_number)
{
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console_text(step + ": " + std::strerror(error_number) + "\n"));
}

void expect_report(const RunResult &result, const std::string &out)
{
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, console_text(out));
}

// For reports of many thousand lines: a mismatch shows where the two part
// rather than a diff that would take the test runner minutes to make.
void expect_long_report(const RunResult &result, const std::string &out)
{
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string expected = console_text(out);
    const auto parted = std::mismatch(expected.begin(), expected.end(), result.out.begin(), result.out.end());
    const std::size_t at = static_cast<std::size_t>(parted.first - expected.begin());
    EXPECT_TRUE(result.out == expected) << "lengths " << result.out.size() << " and " << expected.size()
                                        << "; first difference at byte " << at << ": ["
                                        << result.out.substr(at, 60) << "] instead of [" << expected.substr(at, 60)
                                        << "]";
}

} // namespace

TEST(Usage, ArgumentShapesThatShowIt)
{
    ScratchFolder scratch;
    scratch.write("x", hex("00 C0 EA"));
    expect_usage(run_petpeek({}), 1);
    expect_usage(run_petpeek({"-h"}), 0);
    expect_usage(run_petpeek({"-h", "x"}), 1);
    expect_usage(run_petpeek({"x", "-f"}), 1);
    expect_usage(run_petpeek({"-a", "100"}), 1);
    expect_usage(run_petpeek({"-F", "x"}), 1);
    expect_usage(run_petpeek({"-a", "1", "x", "y"}), 1);
    expect_usage(run_petpeek({"x", "x", "x", "x", "x"}), 1);
}

TEST(Usage, OptionsNameFilesWhenAlone)
{
    ScratchFolder scratch;
    expect_failure(run_petpeek({"-f"}), "fopen()", ENOENT);
    scratch.write("-f", hex("00 10 EA"));
    expect_report(run_petpeek({"-f"}), "$1000  EA        NOP \n");
    scratch.write("-h", hex("00 20 E8"));
    expect_report(run_petpeek({"-f", "-h"}), "$2000  E8        INX \n");
}

TEST(Loading, Failures)
{
    ScratchFolder scratch;
    expect_failure(run_petpeek({"missing.prg"}), "fopen()", ENOENT);
    // The address is converted first: only its report, not the fopen one.
    expect_failure(run_petpeek({"-a", "xyz", "missing.prg"}), "strtol", EINVAL);
    expect_failure(run_petpeek({"-a", "", "missing.prg"}), "strtol", EINVAL);
    expect_failure(run_petpeek({"-a", "-", "missing.prg"}), "strtol", EINVAL);
    // An empty file is no error to the C library: never "Success".
#ifdef ENODATA
    const int nothing_read = ENODATA;
#else
    const int nothing_read = EINVAL;
#endif
    scratch.write("empty.prg", Bytes{});
    expect_failure(run_petpeek({"empty.prg"}), "fread()", nothing_read);
    expect_failure(run_petpeek({"-a", "0", "empty.prg"}), "fread()", nothing_read);
    // A folder opens on some systems but cannot be measured or read.
    const RunResult folder = run_petpeek({"."});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_NE(folder.err.find("(): "), std::string::npos) << folder.err;
}

TEST(Loading, FileTooLargeForTheImageIsRefusedBeforeAllocation)
{
    ScratchFolder scratch;
    for (std::uintmax_t size : {std::uintmax_t{0x80000000u}, std::uintmax_t{0x100000010u}}) {
        {
            std::ofstream sparse(scratch.path() / "huge.prg", std::ios::binary);
        }
        std::error_code error;
        std::filesystem::resize_file(scratch.path() / "huge.prg", size, error);
        if (error)
            GTEST_SKIP() << "no sparse files here: " << error.message();
        expect_failure(run_petpeek({"huge.prg"}), "ftell()", EOVERFLOW);
        expect_failure(run_petpeek({"-a", "0", "huge.prg"}), "ftell()", EOVERFLOW);
    }
}

TEST(Disassembly, WorkedExampleInAutomaticAndForcedMode)
{
    ScratchFolder scratch;
    scratch.write("example.prg", worked_machine_code());
    expect_report(run_petpeek({"example.prg"}), worked_listing);
    expect_report(run_petpeek({"-f", "example.prg"}), worked_listing);
}

TEST(Disassembly, AddressOption)
{
    ScratchFolder scratch;
    scratch.write("code", hex("EA 60"));
    const std::string at_4096 = "$1000  EA        NOP \n$1001  60        RTS \n\n";
    expect_report(run_petpeek({"-a", "0x1000", "code"}), at_4096);
    expect_report(run_petpeek({"-a", "4096", "code"}), at_4096);
    expect_report(run_petpeek({"-a", " +4096junk", "code"}), at_4096);
    expect_report(run_petpeek({"-a", "010", "code"}), "$0008  EA        NOP \n$0009  60        RTS \n\n");
    expect_report(run_petpeek({"-a", "12xyz", "code"}), "$000C  EA        NOP \n$000D  60        RTS \n\n");
    expect_report(run_petpeek({"-a", "-1", "code"}), "$FFFFFFFF  EA        NOP \n$0000  60        RTS \n\n");
    expect_report(run_petpeek({"-a", "0x7fffffff", "code"}),
                  "$7FFFFFFF  EA        NOP \n$80000000  60        RTS \n\n");
    // Clamped to the signed 32-bit range on every platform.
    expect_report(run_petpeek({"-a", "0x123456789", "code"}),
                  "$7FFFFFFF  EA        NOP \n$80000000  60        RTS \n\n");
    expect_report(run_petpeek({"-a", "-0x123456789", "code"}),
                  "$80000000  EA        NOP \n$80000001  60        RTS \n\n");
}

// With -a no detection is made: a file that automatic mode would list as
// something else shows only its disassembly from offset 0, nothing after.
TEST(Disassembly, AddressOptionOverridesDetection)
{
    ScratchFolder scratch;
    scratch.write("x.prg", worked_basic_program());
    expect_report(run_petpeek({"-a", "0x0801", "x.prg"}),
                  "$0801  01 08     ORA ($08,X)\n"
                  "$0803  0C        ??? \n"
                  "$0804  08        PHP \n"
                  "$0805  0A        ASL \n"
                  "$0806  00        BRK \n"
                  "$0807  99 20 22  STA $2220,Y\n"
                  "$080A  48        PHA \n"
                  "$080B  49 22     EOR #$22\n"
                  "$080D  00        BRK \n"
                  "$080E  15 08     ORA $08,X\n"
                  "$0810  14        ??? \n"
                  "$0811  00        BRK \n"
                  "$0812  89        ??? \n"
                  "$0813  20 31 30  JSR $3031\n"
                  "$0816  00        BRK \n"
                  "$0817  00        BRK \n"
                  "$0818  00        BRK \n");

    // A disk image of a D64 size whose bytes are all BRK but for one RTS
    // at the very end: the listing runs to that last byte and the empty
    // line after the RTS ends the output, with no directory after it.
    Bytes disk(174848, 0x00);
    disk.back() = 0x60;
    scratch.write("x.d64", disk);
    std::string expected;
    char line[32];
    const unsigned last = static_cast<unsigned>(disk.size()) - 1;
    for (unsigned address = 0; address < last; ++address) {
        std::snprintf(line, sizeof line, "$%04X  00        BRK \n", address);
        expected += line;
    }
    std::snprintf(line, sizeof line, "$%04X  60        RTS \n\n", last);
    expected += line;
    expect_long_report(run_petpeek({"-a", "0", "x.d64"}), expected);
}

TEST(Disassembly, TinyFiles)
{
    ScratchFolder scratch;
    scratch.write("one", hex("EA"));
    scratch.write("two", hex("EA 60"));
    for (const char *name : {"one", "two"}) {
        expect_report(run_petpeek({name}), "");
        expect_report(run_petpeek({"-f", name}), "");
    }
    expect_report(run_petpeek({"-a", "0", "one"}), "$0000  EA        NOP \n");
}

TEST(Disassembly, ForcedDiskImageIsDisassembled)
{
    ScratchFolder scratch;
    D64Builder disk;
    disk.bytes[0] = 0x00;
    disk.bytes[1] = 0x10;
    scratch.write("x.d64", disk.bytes);
    // Every byte from offset 2 on is 00, a BRK of one byte.
    std::string expected;
    char line[32];
    for (unsigned address = 0x1000; address < 0x1000 + 174846; ++address) {
        std::snprintf(line, sizeof line, "$%04X  00        BRK \n", address);
        expected += line;
    }
    expect_long_report(run_petpeek({"-f", "x.d64"}), expected);
}

TEST(Viewers, BasicProgram)
{
    ScratchFolder scratch;
    scratch.write("hello.prg", worked_basic_program());
    expect_report(run_petpeek({"hello.prg"}), worked_basic_listing);
    // Forced, the same bytes are code loading at $0801.
    expect_report(run_petpeek({"-f", "hello.prg"}),
                  "$0801  0C        ??? \n"
                  "$0802  08        PHP \n"
                  "$0803  0A        ASL \n"
                  "$0804  00        BRK \n"
                  "$0805  99 20 22  STA $2220,Y\n"
                  "$0808  48        PHA \n"
                  "$0809  49 22     EOR #$22\n"
                  "$080B  00        BRK \n"
                  "$080C  15 08     ORA $08,X\n"
                  "$080E  14        ??? \n"
                  "$080F  00        BRK \n"
                  "$0810  89        ??? \n"
                  "$0811  20 31 30  JSR $3031\n"
                  "$0814  00        BRK \n"
                  "$0815  00        BRK \n"
                  "$0816  00        BRK \n");
}

// Loaders often link a SYS line to its own zero byte, one short of its
// end; such a line lists whole, as on a C64, and so does every later one.
TEST(Viewers, BasicLinesWhoseLinkIsOneShort)
{
    ScratchFolder scratch;
    scratch.write("stub.prg", hex("01 08 0B 08 E0 07 9E 30 32 30 36 32 00 00"));
    expect_report(run_petpeek({"stub.prg"}), "2016 SYS02062\n");
    scratch.write("ended.prg", hex("01 08 0B 08 E0 07 9E 30 32 30 36 32 00 00 00"));
    expect_report(run_petpeek({"ended.prg"}), "2016 SYS02062\n");
}

// An RSID tune has the PSID header under another signature; only a name
// that claims a tune makes it one.
TEST(Viewers, RsidTunes)
{
    ScratchFolder scratch;
    Bytes tune = psid_header("Real Tune", "Some Composer", "1990 Some Group", 8, 1, 0x9F92, 0);
    std::copy_n("RSID", 4, tune.begin());
    const std::string report = "Name:       Real Tune\n"
                               "Author:     Some Composer\n"
                               "Copyright:  1990 Some Group\n"
                               "\n"
                               "Songs  Default Init  Play \n"
                               "==========================\n"
                               "8      1       $9f92 $0000\n";
    scratch.write("real.sid", tune);
    expect_report(run_petpeek({"real.sid"}), report);
    scratch.write("REAL.SID", tune);
    expect_report(run_petpeek({"REAL.SID"}), report);
    // Elsewhere "RS" is a load address like any other.
    scratch.write("real.prg", hex("52 53 49 44 EA EA 60"));
    expect_report(run_petpeek({"real.prg"}),
                  "$5352  49 44     EOR #$44\n$5354  EA        NOP \n$5355  EA        NOP \n$5356  60        RTS \n\n");
}

TEST(Viewers, EveryKindInAutomaticMode)
{
    ScratchFolder scratch;
    struct Case {
        const char *name;
        Bytes bytes;
        const char *report;
    };
    const Case cases[] = {
        {"GAMES.D64", worked_disk(40, true), worked_disk_report},
        {"games.d64", worked_disk(35, false), worked_disk_report},
        {"demo.t64", worked_tape(), worked_tape_report},
        {"tune.sid", worked_tune(), worked_tune_report},
        {"HELLO.P00", worked_container(), worked_container_report},
    };
    for (const Case &c : cases) {
        scratch.write(c.name, c.bytes);
        expect_report(run_petpeek({c.name}), c.report);
    }
}

// Through a pipe, as here, every stored field stays exactly as the file
// holds it, whatever a terminal would make of it: scripts get the bytes.
TEST(Viewers, StoredFieldsReachAPipeAsStored)
{
    ScratchFolder scratch;
    const std::string table_head = "\nSongs  Default Init  Play \n==========================\n";
    const std::string tape_head = "Filename            C64s     1541 Start/End\n"
                                  "=============================================\n";
    struct Case {
        const char *name;
        Bytes bytes;
        std::string report;
    };
    const Case cases[] = {
        {"hostile.sid", hostile_tune(),
         "Name:       \x1B]0;PWNED\x07\x1B[2J\x1B[31m\n"
         "Author:     \x1B[5m\x9B" "31mX\x7F\n"
         "Copyright:  \x1B]52;c;UFdORUQ=\x07\x1B\n" + table_head + "1      1       $1000 $1003\n"},
        {"schoene.sid", latin1_tune(),
         "Name:       Sch\xF6ne Gr\xFC\xDF" "e\n"
         "Author:     Chris H\xFClsbeck\n"
         "Copyright:  1989 A\xA0" "B\n" + table_head + "3      2       $1000 $1003\n"},
        {"hostile.t64", hostile_tape(),
         "Name: \"\x1B]0;PWNED\x07\x9B" "2J\x1B[31mTAPE\x1B\"\n" + tape_head +
             "A\xA0" "B" + std::string(13, '\xA0') + "    Normal   PRG  $0801-$0829\n"
             "@[31mRED@@2J        Normal   PRG  $c000-$c0ff\n"},
        {"padded.p00", padded_container(), "HELLO" + std::string(11, '\xA0') + "\n"},
    };
    for (const Case &c : cases) {
        scratch.write(c.name, c.bytes);
        expect_report(run_petpeek({c.name}), c.report);
    }
}

// Names drawn in PETSCII graphics and a listing with control codes in its
// strings: a pipe gets the text conversion's stand-ins and "@", as ever.
TEST(Viewers, PetsciiGraphicsReachAPipeAsText)
{
    ScratchFolder scratch;
    scratch.write("art.d64", art_disk());
    expect_report(run_petpeek({"art.d64"}), art_disk_text);
    scratch.write("art.prg", art_program());
    expect_report(run_petpeek({"art.prg"}), art_program_text);
}

// The smallest PC64 container: the signature alone, seven bytes, and so an
// empty name; one byte less is too short to be anything but code.
TEST(Viewers, ContainerOfTheSignatureAlone)
{
    ScratchFolder scratch;
    scratch.write("x.p00", text_bytes("C64File"));
    expect_report(run_petpeek({"x.p00"}), "\n");
    scratch.write("y.p00", text_bytes("C64Fil"));
    // Loads at $3643 ("C6"); 0x34 is no instruction; the JMP is cut off.
    expect_report(run_petpeek({"y.p00"}), "$3643  34        ??? \n$3644  46 69     LSR $69\n$3646  6C        JMP \n\n");
}
