// petpeek-show on Lynx archives built here, under any name and as a PRG
// on a disk, and on BASIC of other machines: the directory, each file's
// report, the files picked, a damaged directory's one line, and --basic;
// stdout, stderr and status compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "hostile_containers.h"
#include "run_program.h"

namespace {

// 10 PRINT "HI" at $0801, and 10 BANK 15 at $1C01, the C128's start.
const Bytes hello_program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
const Bytes bank_program = hex("01 1C 0B 1C 0A 00 FE 02 20 31 35 00 00 00");

// A T64 named TAPE whose one entry, the PRG ARCHIVE loading at $0801,
// holds the archive given; and the directory petpeek-show lists for it.
Bytes t64_holding_archive(const Bytes &archive)
{
    const unsigned end = 0x0801 + static_cast<unsigned>(archive.size()) - 2;
    T64Builder tape(text_bytes("TAPE"), 1, 1);
    tape.entry(0, 1, 0x82, 0x0801, end, padded("ARCHIVE", 16, ' '));
    Bytes bytes = tape.bytes;
    bytes[64 + 8] = static_cast<std::uint8_t>(bytes.size());
    bytes.insert(bytes.end(), archive.begin() + 2, archive.end());
    return bytes;
}

std::string t64_holding_archive_directory(const Bytes &archive)
{
    const unsigned end = 0x0801 + static_cast<unsigned>(archive.size()) - 2;
    char range[16];
    std::snprintf(range, sizeof range, "$0801-$%04x", end);
    return "Name: \"TAPE\"\n"
           "Filename            C64s     1541 Start/End\n"
           "=============================================\n"
           "ARCHIVE             Normal   PRG  " + std::string(range) + "\n";
}

class ShowLynx : public testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

const std::string lynx_heading = "Lynx: \"*LYNX XV  BY WILL CORLEY\"\n"
                                 "Filename            1541 Blocks\n"
                                 "===============================\n";
const std::string hello_report = "HELLO:\n10 PRINT \"HI\"\n";
const std::string notes_report = "NOTES:\nHELLO\nWORLD\n";
const std::string bank_report = "C128:\nBASIC 7.0 (C128)\n10 BANK 15\n";

Bytes three_files()
{
    return lynx_archive({{"HELLO", 'P', hello_program}, {"NOTES", 'S', text_bytes("HELLO\rWORLD\r")},
                         {"C128", 'P', bank_program}});
}

const std::string three_directory = lynx_heading + "HELLO               PRG       1\n"
                                                   "NOTES               SEQ       1\n"
                                                   "C128                PRG       1\n";
// The report of three_files: its directory, then each file's report.
const std::string three_report = three_directory + "\n" + hello_report + "\n" + notes_report + "\n" + bank_report;

TEST_F(ShowLynx, DirectoryThenEachFilesReportUnderAnyName)
{
    const ScratchFolder folder;
    folder.write("games.lnx", three_files());
    folder.write("games.prg", three_files());
    folder.write("GAMES", three_files());
    const std::string &whole = three_report;
    const std::vector<ShowCase> cases = {
        {{"games.lnx"}, whole, "", 0},
        {{"games.prg"}, whole, "", 0},
        {{"GAMES"}, whole, "", 0},
        {{"games.lnx", "n*"}, notes_report, "", 0},
        {{"games.prg", "C128", "HELLO"}, bank_report + "\n" + hello_report, "", 0},
        {{"--entry", "2", "games.prg"}, notes_report, "", 0},
        {{"--bytes", "--entry", "3", "games.lnx"}, std::string(bank_program.begin(), bank_program.end()), "", 0},
        {{"--bytes", "GAMES", "hello"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
        {{"--entry", "4", "games.lnx"}, "", "games.lnx: it has no entry 4\n", 1},
        {{"games.lnx", "nothing"}, "", "games.lnx: no file matches nothing\n", 1},
    };
    expect_cases(cases);
}

TEST_F(ShowLynx, ArchiveAsAPrgOnADisk)
{
    const Bytes archive = three_files();
    const ScratchFolder folder;
    folder.write("disk.d64", d64_holding_archive(archive));
    const std::string directory = "0 \"LYNX DISK       \" LX 2A\n"
                                  // Its directory's block and three of files: 776 bytes.
                                  "4    \"ARCHIVE\"          PRG\n"
                                  "0 BLOCKS FREE.\n";
    const std::string &inside = three_report;
    const std::vector<ShowCase> cases = {
        {{"disk.d64"}, directory + "\nARCHIVE:\n" + inside, "", 0},
        {{"disk.d64", "archive"}, "ARCHIVE:\n" + inside, "", 0},
        {{"--bytes", "disk.d64", "archive"}, std::string(archive.begin(), archive.end()), "", 0},
    };
    expect_cases(cases);
}

TEST_F(ShowLynx, ArchiveAsAPrgOnATape)
{
    const Bytes archive = three_files();
    const ScratchFolder folder;
    folder.write("tape.t64", t64_holding_archive(archive));
    const std::string directory = t64_holding_archive_directory(archive);
    const std::string &inside = three_report;
    expect_cases({{{"tape.t64"}, directory + "\nARCHIVE:\n" + inside, "", 0}});
}

TEST_F(ShowLynx, ArchiveOnATapeThatIsNotWholeEndsWithOne)
{
    // A PRG on a T64 that is a Lynx archive whose directory says three
    // blocks for HELLO's 15 bytes: the tape's file is whole, the archive's
    // is not, and the tape's report ends with 1 as the archive's own does.
    const Bytes archive = lynx_of_parts(" 1  *LYNX XV  BY WILL CORLEY\r 1 \rHELLO\r 3 \rP\r 16 \r", 1, hello_program);
    const ScratchFolder folder;
    folder.write("tape.t64", t64_holding_archive(archive));
    folder.write("cut.lnx", archive);
    const std::string directory = t64_holding_archive_directory(archive);
    const std::string inside = lynx_heading + "HELLO               PRG       3\n"
                                              "the directory's files take 3 blocks, more than the archive "
                                              "holds: 1 of them cut short or not in it\n"
                                              "\nHELLO:\nthe archive ends inside it: 15 of its 523 bytes read\n"
                                              "10 PRINT \"HI\"\n";
    expect_cases({
        {{"cut.lnx"}, inside, "", 1},
        {{"tape.t64"}, directory + "\nARCHIVE:\n" + inside, "", 1},
        {{"tape.t64", "archive"}, "ARCHIVE:\n" + inside, "", 1},
        // Its bytes are the tape's file, read whole.
        {{"--bytes", "tape.t64", "archive"}, std::string(archive.begin(), archive.end()), "", 0},
    });
}

TEST_F(ShowLynx, DirectoriesAndDataNotAsTheySay)
{
    const std::string signature = " 1  *LYNX XV  BY WILL CORLEY\r";
    const ScratchFolder folder;
    // A count of 65,535 over one entry.
    folder.write("many.lnx", lynx_of_parts(signature + " 65535 \rHELLO\r 1 \rP\r 16 \r", 1, hello_program));
    // The last block's count left out, and one that no block has.
    folder.write("missing.lnx", lynx_of_parts(signature + " 1 \rHELLO\r 1 \rP\r", 1, hello_program));
    folder.write("wrong.lnx", lynx_of_parts(signature + " 1 \rHELLO\r 1 \rP\r 300 \r", 1, hello_program));
    // Three blocks said for HELLO, 15 bytes held; NOTES past the end.
    folder.write("cut.lnx", lynx_of_parts(signature + " 2 \rHELLO\r 3 \rP\r 16 \rNOTES\r 1 \rS\r 13 \r", 1,
                                          hello_program));
    // A directory line without its carriage return, and no count.
    folder.write("noreturn.lnx", lynx_of_parts(signature + " 1 \rHELLO\r 1 ", 1, hello_program));
    folder.write("nocount.lnx", lynx_of_parts(signature + " many \r", 1, {}));
    folder.write("pastend.lnx", lynx_of_parts(" 40  *LYNX XV  BY WILL CORLEY\r 0 \r", 1, {}));
    const std::string hello_entry = "HELLO               PRG       1\n";
    const std::string cut_hello = "HELLO:\nthe archive ends inside it: 15 of its 523 bytes read\n10 PRINT \"HI\"\n";
    const std::vector<ShowCase> cases = {
        {{"many.lnx"}, lynx_heading + hello_entry + "the directory holds 1 of the 65535 files it counts\n\n" + hello_report,
         "", 1},
        {{"missing.lnx"},
         lynx_heading + hello_entry +
             "\nHELLO:\nthe directory gives no byte count for its last block: 15 bytes read, what its blocks "
             "hold\n10 PRINT \"HI\"\n",
         "", 0},
        {{"wrong.lnx"},
         lynx_heading + hello_entry +
             "\nHELLO:\nits last block's byte count, 300, is none that a block has: 15 bytes read, what its "
             "blocks hold\n10 PRINT \"HI\"\n",
         "", 0},
        {{"cut.lnx"},
         lynx_heading + "HELLO               PRG       3\nNOTES               SEQ       1\n"
                        "the directory's files take 4 blocks, more than the archive holds: 2 of them cut short or "
                        "not in it\n\nHELLO:\nthe archive ends inside it: 15 of its 523 bytes read\n10 PRINT \"HI\"\n",
         "", 1},
        {{"--entry", "2", "cut.lnx"}, "", "cut.lnx: that entry holds no data\n", 1},
        // A file that the archive cuts short ends with 1 however it is asked
        // for; one whose last count is missing or wrong lost nothing.
        {{"--entry", "1", "cut.lnx"}, cut_hello, "", 1},
        {{"cut.lnx", "hello"}, cut_hello, "", 1},
        {{"--bytes", "cut.lnx", "hello"}, std::string(hello_program.begin(), hello_program.end()),
         "cut.lnx: the archive ends inside it: 15 of its 523 bytes read\n", 1},
        {{"--bytes", "--entry", "1", "missing.lnx"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
        {{"--bytes", "--entry", "1", "wrong.lnx"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
        {{"noreturn.lnx"}, lynx_heading + "the directory ends inside entry 1: a line without its carriage return\n",
         "", 1},
        {{"nocount.lnx"}, lynx_heading + "the directory's count of files is no number\n", "", 1},
        {{"pastend.lnx"}, lynx_heading + "the directory claims 40 blocks, more than the archive's 254 bytes\n", "",
         1},
    };
    expect_cases(cases);
}

TEST_F(ShowLynx, BasicOfOtherMachines)
{
    const ScratchFolder folder;
    folder.write("bank.prg", bank_program);
    // 10 PRINT "HI" saved from a VIC-20 with 8 KB added, and from an
    // unexpanded one, whose start is the C16's and Plus/4's.
    folder.write("vic.prg", hex("01 12 0C 12 0A 00 99 20 22 48 49 22 00 00 00"));
    folder.write("vic1001.prg", hex("01 10 0C 10 0A 00 99 20 22 48 49 22 00 00 00"));
    // 10 SCNCLR:COLOR 0,2 on a Plus/4.
    folder.write("plus4.prg", hex("01 10 0E 10 0A 00 E8 3A E7 20 30 2C 32 00 00 00"));
    // 20 PRINT and a prefix that the end of the line cuts off.
    folder.write("cut.prg", hex("01 1C 08 1C 14 00 99 FE 00 00 00"));
    const std::vector<ShowCase> cases = {
        {{"bank.prg"}, "BASIC 7.0 (C128)\n10 BANK 15\n", "", 0},
        {{"vic.prg"}, "10 PRINT \"HI\"\n", "", 0},
        {{"vic1001.prg"}, "10 PRINT \"HI\"\n", "", 0},
        {{"plus4.prg"}, "BASIC 3.5 (C16, Plus/4)\n10 SCNCLR:COLOR 0,2\n", "", 0},
        {{"--basic", "2", "plus4.prg"}, "10 @:@ 0,2\n", "", 0},
        {{"plus4.prg", "--basic", "7"}, "BASIC 7.0 (C128)\n10 SCNCLR:COLOR 0,2\n", "", 0},
        {{"--basic", "3.5", "bank.prg"}, "BASIC 3.5 (C16, Plus/4)\n10 @@ 15\n", "", 0},
        {{"cut.prg"},
         "BASIC 7.0 (C128)\n20 PRINT@\n"
         "line 20 ends in $CE or $FE, the first byte of a two-byte token: listed as a character\n",
         "", 0},
        {{"--basic", "4", "bank.prg"}, "", "petpeek-show: --basic takes 2, 3.5 or 7\n", 2},
        {{"--basic"}, "", "petpeek-show: --basic needs 2, 3.5 or 7\n", 2},
        {{"--basic", "7", "-f", "bank.prg"}, "", "petpeek-show: -f does not go with --basic\n", 2},
        {{"--basic", "7", "--help"}, "", "petpeek-show: --help takes nothing else\n", 2},
    };
    expect_cases(cases);
}

TEST_F(ShowLynx, BasicChosenForEveryProgramButCodeStaysCode)
{
    // A file at $C000 is code whatever --basic says; so are the programs
    // inside a disk, which --basic lists in its dialect.
    const ScratchFolder folder;
    folder.write("code.prg", hex("00 C0 A9 00 60"));
    folder.write("games.lnx", three_files());
    const RunResult plain = run_petpeek({"code.prg"});
    const RunResult chosen = run_petpeek({"--basic", "7", "code.prg"});
    EXPECT_EQ(chosen.out, plain.out);
    EXPECT_EQ(chosen.status, 0);
    const std::vector<ShowCase> cases = {
        {{"--basic", "2", "games.lnx", "c128"}, "C128:\n10 @@ 15\n", "", 0},
        {{"--basic", "7", "--entry", "1", "games.lnx"}, "HELLO:\nBASIC 7.0 (C128)\n10 PRINT \"HI\"\n", "", 0},
    };
    expect_cases(cases);
}

} // namespace

// Lynx archives whose directory lists 65,535 files of no blocks, all at
// one place, and 5,000 files that each claim 65,535 blocks: read within
// the address space above, whole and as the preview alike. The first
// lists every file and nothing more; the second's first file takes what
// the archive holds after the directory, and the others none.
TEST_F(ShowLynx, HostileArchivesAreBoundedByTheirSize)
{
    const ScratchFolder folder;
    folder.write("files.lnx", lynx_of_empty_files(65535));
    const unsigned data_blocks = 400;
    folder.write("claims.lnx", lynx_of_files_claiming_all(5000, data_blocks));
    std::string files = lynx_heading;
    std::string claims = lynx_heading;
    char row[40];
    for (unsigned file = 0; file < 65535; ++file) {
        std::snprintf(row, sizeof row, "F%05u              PRG       0\n", file);
        files += row;
        if (file < 5000) {
            std::snprintf(row, sizeof row, "F%05u              PRG   65535\n", file);
            claims += row;
        }
    }
    claims += "the directory's files take 327675000 blocks, more than the archive holds: 5000 of them cut short or "
              "not in it\n\nF00000:\nthe archive ends inside it: " +
              std::to_string(data_blocks * 254) + " of its " + std::to_string(65535 * 254) + " bytes read\n";
    for (const char *preview : {"", "--preview"}) {
        SCOPED_TRACE(preview);
        std::vector<std::string> args{"files.lnx"};
        if (*preview)
            args.insert(args.begin(), preview);
        const RunResult listed = run_petpeek_within(args, hostile_address_space);
        EXPECT_EQ(listed.out, files);
        EXPECT_EQ(listed.err, "");
        EXPECT_EQ(listed.status, 0);
        args.back() = "claims.lnx";
        const RunResult claimed = run_petpeek_within(args, hostile_address_space);
        EXPECT_EQ(claimed.out.substr(0, claims.size()), claims);
        // The first file's data as code: a line of at most 28 bytes a byte.
        EXPECT_LT(claimed.out.size(), claims.size() + 28u * data_blocks * 254);
        EXPECT_EQ(claimed.err, "");
        // Its first file cut short by the archive's end.
        EXPECT_EQ(claimed.status, 1);
    }
}
