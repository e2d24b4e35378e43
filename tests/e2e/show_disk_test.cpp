// petpeek-show on disks and tapes built here: the directory and each
// file's report, names and entries picked, the bytes of one file, and the
// faults of a chain; stdout, stderr and status compared byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "run_program.h"

namespace {

// 10 PRINT "HI": link $080C, line 10, PRINT, blank, "HI", end; no more lines.
const Bytes hello_program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
const Bytes notes_text = text_bytes("HELLO\rWORLD\r");

// The ASCII form, whatever the locale of the machine running the tests.
class ShowDisk : public testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

Bytes d81_disk()
{
    D64Builder disk(Drive::D81);
    disk.header("E2E DISK", "01", "3D")
        .entry(40, 3, 0, 0x82, "HELLO", 1)
        .start(40, 3, 0, 1, 0)
        .chain({{1, 0}}, hello_program)
        .entry(40, 3, 1, 0x81, "NOTES", 1)
        .start(40, 3, 1, 41, 7)
        .chain({{41, 7}}, notes_text)
        .entry(40, 3, 2, 0x80, "----------------", 0)
        .put(40, 1, 0x10, {38}); // track 1: 38 sectors free
    return disk.bytes;
}

const std::string d81_directory = "0 \"E2E DISK        \" 01 3D\n"
                                  "1    \"HELLO\"            PRG\n"
                                  "1    \"NOTES\"            SEQ\n"
                                  "0    \"----------------\" DEL\n"
                                  "38 BLOCKS FREE.\n";
const std::string hello_report = "HELLO:\n10 PRINT \"HI\"\n";
const std::string notes_report = "NOTES:\nHELLO\nWORLD\n";

struct ShowCase {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

TEST_F(ShowDisk, DirectoryThenEachFilesReportAndTheFilesAskedFor)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const ShowCase cases[] = {
        {{"disk.d81"}, d81_directory + "\n" + hello_report + "\n" + notes_report, "", 0},
        {{"disk.d81", "notes"}, notes_report, "", 0},
        {{"disk.d81", "N*", "HELLO"}, notes_report + "\n" + hello_report, "", 0},
        {{"disk.d81", "?????"}, hello_report + "\n" + notes_report, "", 0},
        {{"--entry", "2", "disk.d81"}, notes_report, "", 0},
        {{"--entry", "3", "disk.d81"}, "", "disk.d81: that entry holds no data\n", 1},
        {{"disk.d81", "---*"}, "", "disk.d81: that entry holds no data\n", 1},
        {{"--bytes", "--entry", "3", "disk.d81"}, "", "disk.d81: that entry holds no data\n", 1},
        {{"--entry", "4", "disk.d81"}, "", "disk.d81: it has no entry 4\n", 1},
        {{"--entry", "0", "disk.d81"}, "", "disk.d81: it has no entry 0: entries count from 1\n", 1},
        {{"--entry", "99999999999999999999", "disk.d81"}, "", "disk.d81: it has no entry 99999999999999999999\n", 1},
        {{"--entry", "0002", "disk.d81"}, notes_report, "", 0},
        {{"disk.d81", "nothing"}, "", "disk.d81: no file matches nothing\n", 1},
        {{"disk.d81", "nothing", "notes"}, notes_report, "disk.d81: no file matches nothing\n", 1},
        {{"disk.d81", "HELL"}, "", "disk.d81: no file matches HELL\n", 1},
    };
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const RunResult result = run_petpeek(c.args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(ShowDisk, BytesOfOneFileLoadAddressIncluded)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const RunResult hello = run_petpeek({"--bytes", "disk.d81", "hel*"});
    EXPECT_EQ(hello.out, std::string(hello_program.begin(), hello_program.end()));
    EXPECT_EQ(hello.err, "");
    EXPECT_EQ(hello.status, 0);
    const RunResult second = run_petpeek({"--bytes", "--entry", "2", "disk.d81"});
    EXPECT_EQ(second.out, std::string(notes_text.begin(), notes_text.end()));
    const RunResult none = run_petpeek({"--bytes", "disk.d81", "x"});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "disk.d81: no file matches x\n");
    EXPECT_EQ(none.status, 1);
}

TEST_F(ShowDisk, AChainFaultShowsWhatWasReadThenItsLine)
{
    // A text whose only sector links to itself, on a 42-track disk.
    Bytes sector = text_bytes("LOOP\r");
    D64Builder disk(42);
    disk.header("FAULTS", "FT", "2A")
        .entry(18, 1, 0, 0x81, "LOOP", 1)
        .start(18, 1, 0, 41, 3)
        .put(41, 3, 0, hex("29 03"))
        .put(41, 3, 2, sector);
    const ScratchFolder folder;
    folder.write("faults.d64", disk.bytes);
    const RunResult result = run_petpeek({"faults.d64", "loop"});
    EXPECT_EQ(result.out, "LOOP:\nLOOP\n" + std::string(249, '@') +
                              "\nnot read to its end: track 41 sector 3 is reached twice (a loop)\n");
    EXPECT_EQ(result.status, 1);
    const RunResult bytes = run_petpeek({"--bytes", "faults.d64", "loop"});
    EXPECT_EQ(bytes.out.size(), 254u);
    EXPECT_EQ(bytes.err, "faults.d64: not read to its end: track 41 sector 3 is reached twice (a loop)\n");
    EXPECT_EQ(bytes.status, 1);
}

TEST_F(ShowDisk, RelFilesOneRecordALine)
{
    D64Builder disk(Drive::D80);
    Bytes records = text_bytes("FIRST\r");
    records.resize(10, 0);
    const Bytes second = text_bytes("SECOND");
    records.insert(records.end(), second.begin(), second.end());
    records.resize(20, 0);
    disk.header("RECORDS", "RC", "2C")
        .entry(39, 1, 0, 0x84, "DATA", 3)
        .start(39, 1, 0, 77, 22, 10)
        .chain({{77, 22}}, records);
    const ScratchFolder folder;
    folder.write("records.d80", disk.bytes);
    const RunResult result = run_petpeek({"records.d80", "data"});
    EXPECT_EQ(result.out, "DATA:\nFIRST\nSECOND\n");
    EXPECT_EQ(result.status, 0);
}

TEST_F(ShowDisk, TapeEntriesWhoseEndAddressDisagrees)
{
    T64Builder tape(text_bytes("TAPE"), 1, 1);
    // An end address past the tape, as many converters wrote it.
    tape.entry(0, 1, 0x82, 0x0801, 0xC3C6, padded("HELLO", 16, ' '));
    Bytes bytes = tape.bytes;
    const std::size_t offset = bytes.size();
    bytes[64 + 8] = static_cast<std::uint8_t>(offset);
    bytes.insert(bytes.end(), hello_program.begin() + 2, hello_program.end());
    const ScratchFolder folder;
    folder.write("tape.t64", bytes);
    const RunResult result = run_petpeek({"tape.t64", "hello"});
    EXPECT_EQ(result.out, "HELLO:\nits end address $c3c6 does not fit the tape: 13 bytes read, up to the tape's end\n"
                          "10 PRINT \"HI\"\n");
    EXPECT_EQ(result.status, 0);
    const RunResult whole = run_petpeek({"tape.t64"});
    EXPECT_NE(whole.out.find("Normal   PRG  $0801-$c3c6\n\nHELLO:\n"), std::string::npos) << whole.out;
    const RunResult out = run_petpeek({"--bytes", "tape.t64", "hello"});
    EXPECT_EQ(out.out, std::string(hello_program.begin(), hello_program.end()));
}

TEST_F(ShowDisk, AnImageOfNoDrivesSizeIsPetpeeksAsBefore)
{
    // A bare name runs petpeek's report; with a NAME, one line.
    const ScratchFolder folder;
    folder.write("odd.d71", hex("01 08 00 00 00 00 00 00"));
    const RunResult bare = run_petpeek({"odd.d71"});
    EXPECT_EQ(bare.status, 0);
    const RunResult named = run_petpeek({"odd.d71", "x"});
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(named.err, "odd.d71: not a disk or tape image that petpeek-show reads\n");
    EXPECT_EQ(named.status, 1);
}

TEST_F(ShowDisk, TextOnAUtf8ScreenNamesItsControls)
{
    // CLR, then HI in reverse, then a line end; in a UTF-8 locale.
    D64Builder disk(Drive::D71);
    disk.header("TEXTS", "TX", "2A")
        .entry(18, 1, 0, 0x81, "SCREEN", 1)
        .start(18, 1, 0, 36, 0)
        .chain({{36, 0}}, hex("93 12 48 49 92 0D"));
    const ScratchFolder folder;
    folder.write("texts.d71", disk.bytes);
    setenv("LC_ALL", "C.UTF-8", 1);
    const RunResult screen = run_petpeek({"texts.d71", "screen"});
    EXPECT_EQ(screen.out, "SCREEN:\n{CLR}{RVS ON}HI{RVS OFF}\n");
    setenv("LC_ALL", "C", 1);
    const RunResult ascii = run_petpeek({"texts.d71", "screen"});
    EXPECT_EQ(ascii.out, "SCREEN:\n@@HI@\n");
}

TEST_F(ShowDisk, D81PartitionsListedAndOpenedAsPartSlashName)
{
    D64Builder disk(Drive::D81);
    disk.header("OUTER", "OU", "3D")
        .entry(40, 3, 0, 0x85, "PART", 120)
        .start(40, 3, 0, 50, 0)
        .header_at(50, "INNER", "IN", "3D")
        .entry(50, 3, 0, 0x81, "NOTES", 1)
        .start(50, 3, 0, 51, 0)
        .chain({{51, 0}}, notes_text)
        .put(50, 2, 0x10 + 6 * (51 - 41), {39}); // track 51 of the partition
    const ScratchFolder folder;
    folder.write("parts.d81", disk.bytes);
    const std::string inner_notes = "PART/NOTES:\nHELLO\nWORLD\n";
    const RunResult whole = run_petpeek({"parts.d81"});
    EXPECT_EQ(whole.out, "0 \"OUTER           \" OU 3D\n"
                         "120  \"PART\"             CBM\n"
                         "0 BLOCKS FREE.\n"
                         "\nPART/:\n"
                         "0 \"INNER           \" IN 3D\n"
                         "1    \"NOTES\"            SEQ\n"
                         "39 BLOCKS FREE.\n"
                         "\n" + inner_notes);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(run_petpeek({"parts.d81", "part/notes"}).out, inner_notes);
    EXPECT_EQ(run_petpeek({"parts.d81", "p*/n?tes"}).out, inner_notes);
    EXPECT_EQ(run_petpeek({"--entry", "2", "parts.d81"}).out, inner_notes);
    EXPECT_EQ(run_petpeek({"parts.d81", "notes"}).err, "parts.d81: no file matches notes\n");
}

TEST_F(ShowDisk, APreviewCutShortNamesPetpeekShow)
{
    // One program of code over every sector of an 8250 disk outside
    // tracks 38 and 39: over 4 MiB of disassembly.
    D64Builder disk(Drive::D82);
    std::vector<std::pair<int, int>> sectors;
    for (int track = 1; track <= 154; ++track)
        for (int sector = 0; track != 38 && track != 39 && sector < disk.sectors[static_cast<std::size_t>(track)];
             ++sector)
            sectors.push_back({track, sector});
    Bytes code(sectors.size() * 254, 0xEA);
    code[0] = 0x00;
    code[1] = 0xC0;
    disk.header("BIG", "BG", "2C").entry(39, 1, 0, 0x82, "CODE", 4000).start(39, 1, 0, 1, 0).chain(sectors, code);
    const ScratchFolder folder;
    folder.write("big.d82", disk.bytes);
    const RunResult result = run_petpeek({"--preview", "big.d82"});
    const std::size_t last = result.out.rfind('[');
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(result.out.find("; petpeek-show big.d82 shows all of it]\n", last), std::string::npos)
        << result.out.substr(last);
}

} // namespace
