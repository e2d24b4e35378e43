// petpeek-show on disks and tapes built here: the directory and each
// file's report, names and entries picked, the bytes of one file, and the
// faults of a chain; stdout, stderr and status compared byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures.h"
#include "hostile_containers.h"
#include "run_program.h"

namespace {

// 10 PRINT "HI": link $080C, line 10, PRINT, blank, "HI", end; no more lines.
const Bytes hello_program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
// Twelve bytes with a carriage return, $0D, after each word. Reports turn each return into a line
// feed, while --bytes must hand the returns back unchanged.
const Bytes notes_text = text_bytes("HELLO\rWORLD\r");

// The ASCII form, whatever the locale of the machine running the tests.
class ShowDisk : public testing::Test {
protected:
    // The program is started as a child process and inherits this environment, and LC_ALL outranks
    // the other locale variables. A test may change it midway, because TearDown clears it and the
    // next SetUp sets it again.
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

// Three directory slots in track 40 sector 3: a program, a text, and a DEL separator with no start
// given, so its track stays 0 and its report is "(no data)". Only track 1 gets a free count; the
// other counts stay zero, which makes the expected total 38.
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

// The disk name is padded to 16 places inside its quotes, but a file name's closing quote follows
// the name directly and the blanks come after it. Counts take five columns.
const std::string d81_directory = "0 \"E2E DISK        \" 01 3D\n"
                                  "1    \"HELLO\"            PRG\n"
                                  "1    \"NOTES\"            SEQ\n"
                                  "0    \"----------------\" DEL\n"
                                  "38 BLOCKS FREE.\n";
const std::string hello_report = "HELLO:\n10 PRINT \"HI\"\n";
const std::string notes_report = "NOTES:\nHELLO\nWORLD\n";

TEST_F(ShowDisk, DirectoryThenEachFilesReportAndTheFilesAskedFor)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const std::vector<ShowCase> cases = {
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
    expect_cases(cases);
}

// Standard output and standard error sent to one file, as on a terminal
// or in a pager: each message stands after the reports written before it
// and before those after it, byte for byte.
TEST_F(ShowDisk, MessagesStandInOrderAmongTheReportsOnOneOutput)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    Bytes looped = text_bytes("LOOP\r");
    looped.resize(254, '@');
    D64Builder faults(42);
    faults.header("FAULTS", "FT", "2A")
        .entry(18, 1, 0, 0x81, "LOOP", 1)
        .start(18, 1, 0, 41, 3)
        .put(41, 3, 0, hex("29 03"))
        .put(41, 3, 2, looped);
    folder.write("faults.d64", faults.bytes);
    const std::string no_data = "disk.d81: that entry holds no data\n";
    const ShowCase cases[] = {
        {{"disk.d81", "hello", "---*"}, hello_report + no_data, "", 1},
        {{"disk.d81", "hello", "---*", "notes"}, hello_report + no_data + "\n" + notes_report, "", 1},
        {{"disk.d81", "nothing", "hello"}, "disk.d81: no file matches nothing\n" + hello_report, "", 1},
        {{"--bytes", "faults.d64", "loop"},
         std::string(looped.begin(), looped.end()) +
             "faults.d64: not read to its end: track 41 sector 3 is reached twice (a loop)\n",
         "", 1},
    };
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const RunResult result = run_petpeek_joined(c.args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.status, c.status);
    }
}

#ifdef PETPEEK_FAILING_COOKIE
TEST_F(ShowDisk, APreviewWhoseBoundGetsNoStreamIsShownWhole)
{
    // The bound once made a stdio stream of its own, and a preview whose
    // stream could not be made (as when memory runs out) was shown whole.
    // It counts its writes itself now: with fopencookie failing, the
    // preview is still the whole report and the run a success. A
    // sanitizer's runtime lets the stand-in be preloaded before it.
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const RunResult result = run_petpeek({"--preview", "disk.d81"}, {{"LD_PRELOAD", PETPEEK_FAILING_COOKIE},
                                                                     {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    EXPECT_EQ(result.out, d81_directory + "\n" + hello_report + "\n" + notes_report);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}
#endif

// With --bytes standard output carries nothing but the file, so the "no file matches" line moves
// to standard error. In a plain report it goes to standard output.
TEST_F(ShowDisk, BytesOfOneFileLoadAddressIncluded)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const RunResult hello = run_petpeek({"--bytes", "disk.d81", "hel*"});
    // Built from iterators because the program holds zero bytes; a string made from a plain
    // pointer would end at the first of them.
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

// The options come in any order, before, between and after the image and
// the names; "--" makes a name of a word that would be an option.
TEST_F(ShowDisk, OptionsInAnyOrder)
{
    const ScratchFolder folder;
    folder.write("disk.d81", d81_disk());
    const std::string notes(notes_text.begin(), notes_text.end());
    const std::vector<ShowCase> cases = {
        {{"--bytes", "--entry", "2", "disk.d81"}, notes, "", 0},
        {{"--entry", "2", "--bytes", "disk.d81"}, notes, "", 0},
        {{"--bytes", "disk.d81", "--entry", "2"}, notes, "", 0},
        {{"disk.d81", "--entry", "2", "--bytes"}, notes, "", 0},
        {{"disk.d81", "--bytes", "notes"}, notes, "", 0},
        {{"disk.d81", "--entry", "2"}, notes_report, "", 0},
        {{"disk.d81", "--", "--entry"}, "", "disk.d81: no file matches --entry\n", 1},
        // A later --entry in place of an earlier one.
        {{"--entry", "1", "disk.d81", "--entry", "2"}, notes_report, "", 0},
        {{"disk.d81", "--entry"}, "", "petpeek-show: --entry needs a number\n", 2},
        {{"disk.d81", "--entry", "2", "notes"}, "", "petpeek-show: --entry N and NAMEs do not go together\n", 2},
        {{"--bytes", "disk.d81", "--preview"}, "",
         "petpeek-show: --preview does not go with --bytes, --entry or --record\n", 2},
    };
    expect_cases(cases);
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
    // Records are 10 bytes, the last argument of start() below. FIRST and its return take 6 bytes
    // and SECOND takes 6, so the zeros up to 10 and 20 are padding that the report must drop.
    Bytes records = text_bytes("FIRST\r");
    records.resize(10, 0);
    const Bytes second = text_bytes("SECOND");
    records.insert(records.end(), second.begin(), second.end());
    records.resize(20, 0);
    // Track 77 sector 22 is the very last sector of this layout, since tracks 65 to 77 have
    // sectors 0 to 22.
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

TEST_F(ShowDisk, RelRecordsOfEveryShape)
{
    // Records of five bytes: zeros filling one, a line end inside one with
    // bytes after it, one full, one all zeros (an empty line), and a last
    // one cut short. A record length of 0 is taken as 254: 300 bytes are
    // two records. Both on an 8250 disk's second side, the first on its
    // last track.
    Bytes records = text_bytes(std::string("AB\0\0\0CD\rXYFGHIJ\0\0\0\0\0K", 21));
    const Bytes wide = text_bytes(std::string(254, 'A') + std::string(46, 'B'));
    D64Builder disk(Drive::D82);
    disk.header("RECORDS", "RC", "2C")
        .entry(39, 1, 0, 0x84, "DATA", 1)
        .start(39, 1, 0, 154, 22, 5)
        .chain({{154, 22}}, records)
        .entry(39, 1, 1, 0x84, "WIDE", 2)
        .start(39, 1, 1, 78, 0, 0)
        .chain({{78, 0}, {101, 5}}, wide);
    const ScratchFolder folder;
    folder.write("records.d82", disk.bytes);
    const RunResult result = run_petpeek({"records.d82", "data", "wide"});
    EXPECT_EQ(result.out, "DATA:\nAB\nCD\nFGHIJ\n\nK\n\nWIDE:\n" + std::string(254, 'A') + "\n" +
                              std::string(46, 'B') + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

struct BamCount {
    int track; // of the BAM block
    int sector;
    std::size_t offset;
    std::uint8_t count;
};

struct DriveCase {
    const char *image;
    Drive drive;
    std::string dos_type;
    int directory_track;
    std::vector<std::pair<int, int>> starts; // of FIRST, SECOND and LAST
    std::vector<BamCount> counts;
    std::string blocks_free;
};

TEST_F(ShowDisk, DisksWithFilesAndFreeCountsOnEveryBamBlock)
{
    // The 8050's BAM counts tracks 1 to 50 at 38/0 and 51 to 77 at 38/3,
    // five bytes a track from 6; the 8250's goes on at 38/6 (101 to 150)
    // and 38/9 (151 to 154); the 1541's at 18/0 from 4, four bytes a
    // track, 1 to 35 only, also on a 42-track disk. The directory's track
    // is left out. A 40-track disk's directory is the D64 lister's.
    const DriveCase cases[] = {
        {"files.d80", Drive::D80, "2C", 39, {{50, 0}, {51, 0}, {77, 22}},
         {{38, 0, 6 + 5 * 0, 29}, {38, 0, 6 + 5 * 38, 200}, {38, 0, 6 + 5 * 49, 26}, {38, 3, 6, 25},
          {38, 3, 6 + 5 * 26, 22}},
         "102 BLOCKS FREE.\n"},
        {"files.d82", Drive::D82, "2C", 39, {{78, 0}, {101, 0}, {154, 22}},
         {{38, 0, 6 + 5 * 49, 10}, {38, 3, 6, 11}, {38, 3, 6 + 5 * 49, 12}, {38, 6, 6, 13}, {38, 6, 6 + 5 * 49, 14},
          {38, 9, 6, 15}, {38, 9, 6 + 5 * 3, 16}},
         "91 BLOCKS FREE.\n"},
        {"files.d64", Drive::D64_42, "2A", 18, {{1, 0}, {35, 16}, {42, 16}},
         {{18, 0, 4 * 1, 20}, {18, 0, 4 * 18, 200}, {18, 0, 4 * 35, 16}},
         "36 BLOCKS FREE.\n"},
        {"forty.d64", Drive::D64_40, "2A", 18, {{1, 0}, {36, 0}, {40, 16}},
         {{18, 0, 4 * 1, 20}, {18, 0, 4 * 18, 200}, {18, 0, 4 * 35, 16}},
         "36 BLOCKS FREE.\n"},
    };
    for (const DriveCase &c : cases) {
        SCOPED_TRACE(c.image);
        D64Builder disk(c.drive);
        disk.header("FILES", "FI", c.dos_type);
        const char *const names[] = {"FIRST", "SECOND", "LAST"};
        for (int i = 0; i < 3; ++i) {
            const auto [track, sector] = c.starts[static_cast<std::size_t>(i)];
            disk.entry(c.directory_track, 1, i, 0x81, names[i], 1)
                .start(c.directory_track, 1, i, track, sector)
                .chain({{track, sector}}, text_bytes(std::string(names[i]) + "\r"));
        }
        for (const BamCount &count : c.counts)
            disk.put(count.track, count.sector, count.offset, {count.count});
        const ScratchFolder folder;
        folder.write(c.image, disk.bytes);
        const RunResult result = run_petpeek({c.image});
        EXPECT_EQ(result.out, "0 \"FILES           \" FI " + c.dos_type +
                                  "\n"
                                  "1    \"FIRST\"            SEQ\n"
                                  "1    \"SECOND\"           SEQ\n"
                                  "1    \"LAST\"             SEQ\n" +
                                  c.blocks_free + "\nFIRST:\nFIRST\n\nSECOND:\nSECOND\n\nLAST:\nLAST\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST_F(ShowDisk, TapeEntriesWhoseEndAddressDisagrees)
{
    T64Builder tape(text_bytes("TAPE"), 1, 1);
    // An end address past the tape, as many converters wrote it.
    tape.entry(0, 1, 0x82, 0x0801, 0xC3C6, padded("HELLO", 16, ' '));
    Bytes bytes = tape.bytes;
    const std::size_t offset = bytes.size();
    // The data offset is 64 + 32 = 96, which fits in the low byte; the bytes above it stay zero.
    // It is taken before the program is appended, so it points at the program's first byte.
    bytes[64 + 8] = static_cast<std::uint8_t>(offset);
    // The load address is left out because the tape keeps it in the entry as $0801. That leaves 13
    // of the 15 bytes, the number the report names.
    bytes.insert(bytes.end(), hello_program.begin() + 2, hello_program.end());
    const ScratchFolder folder;
    folder.write("tape.t64", bytes);
    const RunResult result = run_petpeek({"tape.t64", "hello"});
    EXPECT_EQ(result.out, "HELLO:\nits end address $c3c6 does not fit the tape: 13 bytes read, up to the tape's end\n"
                          "10 PRINT \"HI\"\n");
    EXPECT_EQ(result.status, 0);
    const RunResult whole = run_petpeek({"tape.t64"});
    // The directory still prints the end address as stored, although the report works with the
    // corrected length.
    EXPECT_NE(whole.out.find("Normal   PRG  $0801-$c3c6\n\nHELLO:\n"), std::string::npos) << whole.out;
    const RunResult out = run_petpeek({"--bytes", "tape.t64", "hello"});
    // The two address bytes come back in front, rebuilt from the entry's start address, so the
    // result equals the disk file.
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
    // Set again between the runs so that one image is shown under both locales. In the C locale
    // each of the three control codes becomes a single @, while the return still ends the line.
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
    // The track test sits in the inner loop's condition, so tracks 38 and 39 end at once and add
    // no sectors. The directory entry lives on track 39 and would otherwise be overwritten.
    for (int track = 1; track <= 154; ++track)
        for (int sector = 0; track != 38 && track != 39 && sector < disk.sectors[static_cast<std::size_t>(track)];
             ++sector)
            sectors.push_back({track, sector});
    // $EA is the one-byte NOP, so nearly every byte becomes a line of its own. The 4108 sectors
    // hold 1,043,432 bytes, the first two being the load address $C000.
    Bytes code(sectors.size() * 254, 0xEA);
    code[0] = 0x00;
    code[1] = 0xC0;
    disk.header("BIG", "BG", "2C").entry(39, 1, 0, 0x82, "CODE", 4000).start(39, 1, 0, 1, 0).chain(sectors, code);
    const ScratchFolder folder;
    folder.write("big.d82", disk.bytes);
    const RunResult result = run_petpeek({"--preview", "big.d82"});
    const std::size_t last = result.out.rfind('[');
    // Must stop the test here: substr() in the message below would throw if no bracket had been
    // found.
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(result.out.find("; petpeek-show big.d82 shows all of it]\n", last), std::string::npos)
        << result.out.substr(last);
}

// Directory art: entries that LOAD the same program, and one whose chain
// joins it; each gives its whole bytes, and a whole report shows the
// shared file once. The DEL between them opens by its number only.
TEST_F(ShowDisk, EntriesThatShareAChainEachGiveTheirBytes)
{
    const Bytes long_line = text_bytes(std::string(253, 'A') + "\r");
    D64Builder disk;
    disk.header("ART", "AR", "2A")
        .entry(18, 1, 0, 0x81, "GAME", 1).start(18, 1, 0, 17, 0).chain({{17, 0}}, notes_text)
        .entry(18, 1, 1, 0x81, "ART", 1).start(18, 1, 1, 17, 0)
        .entry(18, 1, 2, 0x80, "----", 1).start(18, 1, 2, 17, 0)
        .entry(18, 1, 3, 0x81, "JOIN", 2).start(18, 1, 3, 17, 1)
        .put(17, 1, 0, hex("11 00")).put(17, 1, 2, long_line);
    const ScratchFolder folder;
    folder.write("art.d64", disk.bytes);
    const std::string game = "HELLO\nWORLD\n";
    const std::string join = std::string(253, 'A') + "\n" + game;
    const RunResult whole = run_petpeek({"art.d64"});
    EXPECT_EQ(whole.out, "0 \"ART             \" AR 2A\n"
                         "1    \"GAME\"             SEQ\n"
                         "1    \"ART\"              SEQ\n"
                         "1    \"----\"             DEL\n"
                         "2    \"JOIN\"             SEQ\n"
                         "0 BLOCKS FREE.\n"
                         "\nGAME:\n" + game +
                         "\nART:\nit shares its chain with entry 1, shown above\n"
                         "\nJOIN:\n" + join + "its chain joins entry 1's at track 17 sector 0\n");
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.status, 0);
    const RunResult art = run_petpeek({"art.d64", "art"});
    EXPECT_EQ(art.out, "ART:\n" + game + "it shares its chain with entry 1\n");
    EXPECT_EQ(art.status, 0);
    const std::vector<ShowCase> bytes_cases = {
        {{"--bytes", "art.d64", "art"}, std::string(notes_text.begin(), notes_text.end()), "", 0},
        {{"--bytes", "--entry", "3", "art.d64"}, std::string(notes_text.begin(), notes_text.end()), "", 0},
        {{"--bytes", "art.d64", "join"},
         std::string(long_line.begin(), long_line.end()) + std::string(notes_text.begin(), notes_text.end()), "", 0},
    };
    expect_cases(bytes_cases);
}

TEST_F(ShowDisk, AnEmptyFileHasNoBytesAndNoFault)
{
    // The DOS writes an empty file as one sector whose last byte is 1.
    D64Builder disk;
    disk.header("EMPTY", "EM", "2A").entry(18, 1, 0, 0x81, "NOTHING", 1).start(18, 1, 0, 19, 0)
        .put(19, 0, 0, hex("00 01"));
    const ScratchFolder folder;
    folder.write("empty.d64", disk.bytes);
    const RunResult shown = run_petpeek({"empty.d64", "nothing"});
    EXPECT_EQ(shown.out, "NOTHING:\n(no data)\n");
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.status, 0);
    const RunResult bytes = run_petpeek({"--bytes", "empty.d64", "nothing"});
    EXPECT_EQ(bytes.out, "");
    EXPECT_EQ(bytes.err, "");
    EXPECT_EQ(bytes.status, 0);
}

// A tape of two entries: HELLO, and PAST, whose offset lies past the
// tape's end. PAST is listed, and opened says it holds no data.
TEST_F(ShowDisk, ATapeEntryOutsideTheDataIsListedAndOpensToOneLine)
{
    T64Builder tape(text_bytes("TAPE"), 2, 2);
    tape.entry(0, 1, 0x82, 0x0801, 0x080E, padded("HELLO", 16, ' '))
        .entry(1, 1, 0x82, 0x0801, 0x080E, padded("PAST", 16, ' '));
    Bytes bytes = tape.bytes;
    bytes[64 + 8] = static_cast<std::uint8_t>(bytes.size());
    bytes[64 + 32 + 8 + 2] = 0x01; // 64 KiB on: past the end
    bytes.insert(bytes.end(), hello_program.begin() + 2, hello_program.end());
    const ScratchFolder folder;
    folder.write("tape.t64", bytes);
    const std::vector<ShowCase> cases = {
        {{"tape.t64", "past"}, "", "tape.t64: that entry holds no data\n", 1},
        {{"--entry", "2", "tape.t64"}, "", "tape.t64: that entry holds no data\n", 1},
        {{"--bytes", "--entry", "2", "tape.t64"}, "", "tape.t64: that entry holds no data\n", 1},
        {{"--entry", "1", "tape.t64"}, "HELLO:\n10 PRINT \"HI\"\n", "", 0},
    };
    expect_cases(cases);
    const RunResult whole = run_petpeek({"tape.t64"});
    EXPECT_NE(whole.out.find("PAST                Normal   PRG  $0801-$080e\n\nHELLO:\n10 PRINT \"HI\"\n"),
              std::string::npos)
        << whole.out;
    EXPECT_EQ(whole.out.find("PAST:"), std::string::npos);
    EXPECT_EQ(whole.status, 0);
}

// The bomb's shape: 3,000 entries whose data starts at offset 64, the
// directory's own first slot (the tape says it has no slots), and whose end
// addresses say the rest of the tape. The first two take twice its size;
// every other gets one line.
TEST_F(ShowDisk, TapeEntriesThatShareTheirDataAreBoundedByTheTapesSize)
{
    const unsigned count = 3000;
    T64Builder tape(text_bytes("SHARED"), count, count);
    for (unsigned i = 0; i < count; ++i)
        tape.entry(i, 1, 0x82, 0x0801, 0x0800, padded("E", 16, ' '));
    Bytes bytes = tape.bytes;
    bytes[34] = bytes[35] = 0;
    for (unsigned i = 0; i < count; ++i)
        bytes[64 + 32 * i + 8] = 64;
    const ScratchFolder folder;
    folder.write("shared.t64", bytes);
    const RunResult whole = run_petpeek({"shared.t64"});
    const std::string over = "\nE:\nnot read: the files before it already take twice the image's size, in bytes "
                             "that they share\n";
    std::string rest;
    for (unsigned i = 2; i < count; ++i)
        rest += over;
    const std::string read = "\nE:\nits end address $0800 does not fit the tape: " + std::to_string(bytes.size() - 64) +
                             " bytes read, up to the tape's end\n";
    const std::size_t first = whole.out.find(read);
    const std::size_t second = whole.out.find(read, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(whole.out.find(read, second + 1), std::string::npos);
    ASSERT_GE(whole.out.size(), rest.size());
    EXPECT_TRUE(whole.out.compare(whole.out.size() - rest.size(), rest.size(), rest) == 0);
    EXPECT_EQ(whole.status, 1);
}

// Whether text holds what can act on a terminal: a C0 control other than
// the line end, DEL, a C1 control (U+0080 to U+009F), or a byte that
// is no part of a whole UTF-8 character, such as a raw 0x9B.
bool acts_on_a_terminal(const std::string &text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n') || c == 0x7F)
                return true;
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return true;
        for (std::size_t k = 1; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return true;
        if (c == 0xC2 && byte(i + 1) < 0xA0)
            return true;
        i += length;
    }
    return false;
}

// ESC, BEL, BS, CR, U+009B and a byte of no UTF-8, in the image's name,
// in a name asked for and on the disk: no line of petpeek-show's carries
// one, in either locale, whatever the command line.
TEST_F(ShowDisk, NoNameReachesATerminalRaw)
{
    const std::string hostile = "\x1b]0;PWN\x07\x08\r\xc2\x9b\xff";
    const std::string image = "x" + hostile + ".d64";
    D64Builder disk;
    disk.header("\x1b]0;PWN\x07", "\x9b\x08", "2A")
        .entry(18, 1, 0, 0x81, Bytes{0x1B, ']', 0x07, 0x08, 0x0D, 0x9B, 0xFF}, 1)
        .start(18, 1, 0, 17, 0)
        .chain({{17, 0}}, hex("1B 5D 30 3B 07 08 0D 9B"));
    const ScratchFolder folder;
    folder.write(image, disk.bytes);
    for (const char *locale : {"C", "C.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{image}, {image, "*"}, {image, hostile}, {"--entry", "9", image},
              {"--bytes", image, hostile}, {image + "::" + hostile}, {"--preview", image + "::*"},
              {"gone" + hostile + ".d64", "x"}}) {
            SCOPED_TRACE(std::string(locale) + " " + args.back());
            const RunResult result = run_petpeek(args);
            EXPECT_FALSE(acts_on_a_terminal(result.out)) << result.out;
            EXPECT_FALSE(acts_on_a_terminal(result.err)) << result.err;
        }
    }
}

#ifndef _WIN32
// What is not a regular file gets the line that the bare command gives,
// from every disk command line; nothing blocks or reads without end.
TEST_F(ShowDisk, AFifoADeviceAndAHugeFileGetOneLineFromEveryCommandLine)
{
    const ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder.path() / "fifo.d64").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.d64");
    {
        std::ofstream sparse(folder.path() / "huge.d64", std::ios::binary);
    }
    std::error_code error;
    std::filesystem::resize_file(folder.path() / "huge.d64", std::uintmax_t{3} << 30, error);
    const std::string huge_line = error ? "" : "huge.d64: " + std::string(std::strerror(EOVERFLOW)) + "\n";
    for (const char *name : {"fifo.d64", "zero.d64", "huge.d64"}) {
        if (std::string(name) == "huge.d64" && error)
            continue;
        const std::string line = std::string(name) == "huge.d64"
                                     ? huge_line
                                     : std::string(name) + ": not shown: not a regular file\n";
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{name}, {name, "X"}, {"--entry", "1", name}, {"--bytes", "--entry", "1", name},
              {"--bytes", name, "X"}}) {
            SCOPED_TRACE(args.front() + " " + args.back());
            const RunResult result = run_petpeek(args);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, line);
            EXPECT_EQ(result.status, 1);
        }
    }
}
#endif

} // namespace

namespace {

// A disk of three texts, FIRST on track 1, SECOND on 36 (a D71's second
// side, or a D64's 40-track part is not asked for: 36 on a 1571 only) and
// LAST on 30; 20 sectors free on track 1 and 20 on 36 as its BAM counts.
D64Builder gcr_files(Drive drive)
{
    D64Builder disk(drive);
    disk.header("GCR FILES", "GF", "2A");
    const char *const names[] = {"FIRST", "SECOND", "LAST"};
    const std::pair<int, int> starts[] = {{1, 0}, {drive == Drive::D71 ? 36 : 2, 0}, {30, 3}};
    for (int i = 0; i < 3; ++i) {
        const auto [track, sector] = starts[i];
        disk.entry(18, 1, i, 0x81, names[i], 1)
            .start(18, 1, i, track, sector)
            .chain({{track, sector}}, text_bytes(std::string(names[i]) + "\r"));
    }
    disk.put(18, 0, 4 * 1, {20});
    if (drive == Drive::D71)
        disk.put(18, 0, 0xDD, {20});
    return disk;
}

const std::string gcr_entries = "1    \"FIRST\"            SEQ\n"
                                "1    \"SECOND\"           SEQ\n"
                                "1    \"LAST\"             SEQ\n";
const std::string gcr_reports = "\nFIRST:\nFIRST\n\nSECOND:\nSECOND\n\nLAST:\nLAST\n";
const std::string speeds_1541 =
    "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35 (as a 1541 writes them)\n";

} // namespace

// A G64, a NIB and a G71 of that disk, each as the D64 or D71: directory
// (BLOCKS FREE by the BAM, as for the D64 and the D71), the track map
// after it, every file, and the files asked for by name and by entry.
TEST_F(ShowDisk, GcrDisksReadAsTheirD64OrD71)
{
    const ScratchFolder folder;
    const Bytes d64 = gcr_files(Drive::D64_35).bytes;
    const Bytes d71 = gcr_files(Drive::D71).bytes;
    folder.write("files.g64", g64_image(gcr_tracks(d64, Drive::D64_35)));
    folder.write("files.nib", nib_image(gcr_tracks(d64, Drive::D64_35)));
    folder.write("FILES.G71", g64_image(gcr_tracks(d71, Drive::D71), true));
    // A G64 named as none is one by its signature.
    folder.write("files.bin", g64_image(gcr_tracks(d64, Drive::D64_35)));
    // Named as one, and none: the preview's one line.
    folder.write("copy.g64", text_bytes("GCR-1540 and more"));
    const std::string header = "0 \"GCR FILES       \" GF 2A\n";
    const std::string g64_report = header + gcr_entries + "20 BLOCKS FREE.\n" +
                                   "\nTrack map of the G64: 35 tracks, 683 of 683 sectors read whole\n" + speeds_1541 +
                                   "Half tracks: none\n" + gcr_reports;
    std::string nib_report = g64_report;
    nib_report.replace(nib_report.find("G64"), 3, "NIB");
    const std::string g71_report =
        header + gcr_entries + "40 BLOCKS FREE.\n" +
        "\nTrack map of the G71: 70 tracks, 1366 of 1366 sectors read whole\n"
        "Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35, 3 on 36-52, 2 on 53-59, 1 on 60-65, "
        "0 on 66-70 (as a 1571 writes them)\nHalf tracks: none\n" +
        gcr_reports;
    const std::vector<ShowCase> cases = {
        {{"files.g64"}, g64_report, "", 0},
        {{"files.bin"}, g64_report, "", 0},
        {{"files.nib"}, nib_report, "", 0},
        {{"FILES.G71"}, g71_report, "", 0},
        {{"files.g64", "sec*"}, "SECOND:\nSECOND\n", "", 0},
        {{"--entry", "3", "files.nib"}, "LAST:\nLAST\n", "", 0},
        {{"--bytes", "FILES.G71", "LAST"}, "LAST\r", "", 0},
        {{"--bytes", "--entry", "2", "files.g64"}, "SECOND\r", "", 0},
        {{"files.nib", "none"}, "", "files.nib: no file matches none\n", 1},
        {{"--preview", "copy.g64"},
         "copy.g64: not a G64 disk image: it does not start with \"GCR-1541\"; petpeek -f copy.g64 shows it as code\n",
         "", 0},
        {{"--preview", "FILES.G71"}, g71_report, "", 0},
    };
    expect_cases(cases);
}

// A flipped bit in LAST's only sector: the map names it, LAST stops with
// its line, the other files are whole.
TEST_F(ShowDisk, ADamagedSectorOfAG64StopsOnlyTheFileThatNeedsIt)
{
    const ScratchFolder folder;
    std::vector<Bytes> tracks = gcr_tracks(gcr_files(Drive::D64_35).bytes, Drive::D64_35);
    tracks[29][gcr_sector_span * 3 + 5 + gcr_header_span + 50] ^= 0x04;
    folder.write("hurt.g64", g64_image(tracks));
    const std::string fault = "not read to its end: track 30 sector 3 is damaged in the GCR (DOS error 23)\n";
    const std::vector<ShowCase> cases = {
        {{"hurt.g64"},
         "0 \"GCR FILES       \" GF 2A\n" + gcr_entries + "20 BLOCKS FREE.\n" +
             "\nTrack map of the G64: 35 tracks, 682 of 683 sectors read whole\n"
             "  track 30: sector 3 with a data checksum error\n" +
             speeds_1541 + "Half tracks: none\n\nFIRST:\nFIRST\n\nSECOND:\nSECOND\n\nLAST:\n(no data)\n" + fault,
         "", 1},
        {{"hurt.g64", "first"}, "FIRST:\nFIRST\n", "", 0},
        {{"--bytes", "hurt.g64", "last"}, "", "hurt.g64: " + fault, 1},
    };
    expect_cases(cases);
}

// Tables that say too much, and a track of endless sync: a line each in
// the map, and the rest read; a G64 of nothing but its signature lists an
// empty disk.
TEST_F(ShowDisk, G64sOfBadTablesGetALineEach)
{
    const ScratchFolder folder;
    std::vector<Bytes> tracks = gcr_tracks(gcr_files(Drive::D64_35).bytes, Drive::D64_35);
    tracks[34].assign(7928, 0xFF);
    Bytes g64 = g64_image(tracks);
    // Track 34's offset past the file's end.
    g64[12 + 4 * 2 * 33 + 3] = 0x7F;
    folder.write("bad.g64", g64);
    const RunResult result = run_petpeek({"bad.g64"});
    EXPECT_EQ(result.out, "0 \"GCR FILES       \" GF 2A\n" + gcr_entries + "20 BLOCKS FREE.\n" +
                              "\nTrack map of the G64: 35 tracks, 649 of 683 sectors read whole\n"
                              "  track 34: its bytes lie outside the file's track data; not read\n"
                              "  track 35: sync all round, no sector (a protection track)\n" +
                              speeds_1541 + "Half tracks: none\n" + gcr_reports);
    EXPECT_EQ(result.status, 0);
}

// G64s whose 84 entries point at one track of 65,535 bytes of sync, at 84
// such tracks of sectors that all say sector 0, a byte apart into one
// track, or past the file; and a NIB of random bytes. Each is read within
// the address space above, whole and as the preview alike; the track map
// says what each track is: the first read, every other that begins inside
// it not read, and one whose length runs past the file outside it.
TEST_F(ShowDisk, HostileGcrDisksAreBoundedByTheirSize)
{
    const ScratchFolder folder;
    const std::string overlapping = "Track map of the G64: 42 tracks, 0 of 683 sectors read whole\n"
                                    "  track 1: sync all round, no sector (a protection track)\n"
                                    "  tracks 2-42: its bytes overlap track 1's; not read\n"
                                    "  tracks 1.5-42.5: its bytes overlap track 1's; not read\n"
                                    "Speed zones: 3 on tracks 1-42\n"
                                    "Half tracks: 42, from 1.5 to 42.5\n";
    std::string past = overlapping;
    past.replace(past.find("1.5-42.5"), 8, "1.5-41.5");
    past.replace(past.find("Speed"), 0, "  track 42.5: its bytes lie outside the file's track data; not read\n");
    const std::string sectors =
        "Track map of the G64: 42 tracks, 42 of 802 sectors read whole\n"
        "  tracks 1-17: sectors 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 and 20 missing; "
        "sector 0 found twice or more\n"
        "  tracks 18-24: sectors 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 and 18 missing; sector 0 "
        "found twice or more\n"
        "  tracks 25-30: sectors 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 and 17 missing; sector 0 found "
        "twice or more\n"
        "  tracks 31-42: sectors 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 and 16 missing; sector 0 found "
        "twice or more\n"
        "Speed zones: 3 on tracks 1-42\n"
        "Half tracks: 42, from 1.5 to 42.5\n";
    const struct {
        const char *name;
        Bytes image;
        std::string map; // empty: only bounded
    } cases[] = {
        {"sync.g64", g64_of_one_sync_track(), overlapping},
        {"sectors.g64", g64_of_sector_zero_tracks(), sectors},
        {"overlap.g64", g64_of_overlapping_tracks(), overlapping},
        {"past.g64", g64_of_track_past_the_file(), past},
        {"random.nib", nib_of_random_bytes(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.image);
        const RunResult whole = run_petpeek_within({c.name}, hostile_address_space);
        EXPECT_EQ(whole.err, "");
        EXPECT_EQ(whole.status, 0);
        EXPECT_LT(whole.out.size(), 4096u);
        if (!c.map.empty()) {
            const std::size_t map = whole.out.find("\nTrack map");
            ASSERT_NE(map, std::string::npos) << whole.out;
            EXPECT_EQ(whole.out.substr(map + 1), c.map);
        }
        const RunResult preview = run_petpeek_within({"--preview", c.name}, hostile_address_space);
        EXPECT_EQ(preview.out, whole.out);
        EXPECT_EQ(preview.status, 0);
    }
}
