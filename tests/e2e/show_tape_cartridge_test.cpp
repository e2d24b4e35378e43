// petpeek-show on TAP tapes that the test encoder lays out from the ROM's
// tape format and on CRT cartridges built from the CRT document: the list,
// each file's report, entries, names and bytes, damage and stretches; the
// header, CHIPs and start code of a cartridge. Byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "run_program.h"
#include "tap_encoder.h"

namespace {

class ShowTape : public testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};
using ShowCartridge = ShowTape;

// 10 PRINT "HI" at $0801, as a tape's data block holds it: no address.
const Bytes hello_data = hex("0C 08 0A 00 99 20 22 48 49 22 00 00 00");
const Bytes hello_program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
const Bytes notes_text = text_bytes("HELLO\rWORLD\r");
const std::string hello_report = "HELLO:\n10 PRINT \"HI\"\n";
const std::string notes_report = "NOTES:\nHELLO\nWORLD\n";

// The ROM's trailer after a block's second copy: 78 short pulses of 0x30 units.
const std::uint64_t trailer_cycles = 78 * 0x30 * 8;

const std::string table_head = "No. Type  Name               Start-End   Seconds         Header    Data\n";

// A line of the list: number, type, the name in quotes filled to 16,
// addresses, seconds from to, the header's and the data's copies.
std::string row(int number, const std::string &type, const std::string &name, unsigned start, unsigned end,
                std::uint64_t from, std::uint64_t to, const std::string &header, const std::string &data)
{
    char text[200];
    std::snprintf(text, sizeof text, "%3d %-5s \"%s\" %*s$%04x-$%04x %7s-%-7s %-9s %s\n", number, type.c_str(),
                  name.c_str(), static_cast<int>(16 - name.size()), "", start, end, pal_seconds(from).c_str(),
                  pal_seconds(to).c_str(), header.c_str(), data.c_str());
    return text;
}

std::string tape_line(std::uint64_t total)
{
    return "Tape: C64, TAP version 1, PAL, " + pal_seconds(total) + " seconds\n";
}

// A BASIC program and a data file, each as the ROM saves it.
struct TwoFiles {
    Bytes image;
    std::string list;
};

TwoFiles two_files(bool bad_first = false, bool bad_second = false)
{
    TapEncoder tape;
    tape.block(TapEncoder::header_block(1, "HELLO", 0x0801, 0x080E), 0x6A00).pause(300000);
    tape.block(hello_data, 0x1A00, bad_first, bad_second);
    const std::uint64_t hello_end = tape.cycles - trailer_cycles;
    tape.pause(500000);
    const std::uint64_t notes_start = tape.cycles;
    tape.block(TapEncoder::header_block(4, "NOTES", 0x033C, 0x03FC), 0x6A00).pause(300000);
    Bytes block(192, 0);
    block[0] = 2;
    std::copy(notes_text.begin(), notes_text.end(), block.begin() + 1);
    tape.block(block, 0x1A00);
    const std::uint64_t notes_end = tape.cycles - trailer_cycles;
    const std::string data = bad_first && bad_second ? "[bad] bad" : bad_first ? "bad [ok]" : "[ok] ok";
    return {tape.image(), tape_line(tape.cycles) + table_head +
                              row(1, "BASIC", "HELLO", 0x0801, 0x080E, 0, hello_end, "[ok] ok", data) +
                              row(2, "SEQ", "NOTES", 0x033C, 0x03FC, notes_start, notes_end, "[ok] ok",
                                  "[ok] ok, 1 block")};
}

} // namespace

TEST_F(ShowTape, ListThenEachFileAndTheFilesAskedFor)
{
    const ScratchFolder folder;
    const TwoFiles tape = two_files();
    folder.write("tape.tap", tape.image);
    // Recognised by its signature, whatever the name.
    folder.write("tape.bin", tape.image);
    const std::string whole = tape.list + "\n" + hello_report + "\n" + notes_report;
    const std::vector<ShowCase> cases = {
        {{"tape.tap"}, whole, "", 0},
        {{"tape.bin"}, whole, "", 0},
        {{"tape.tap", "notes"}, notes_report, "", 0},
        {{"tape.tap", "N*", "HELLO"}, notes_report + "\n" + hello_report, "", 0},
        {{"--entry", "2", "tape.tap"}, notes_report, "", 0},
        {{"--entry", "3", "tape.tap"}, "", "tape.tap: it has no entry 3\n", 1},
        {{"tape.tap", "HELL"}, "", "tape.tap: no file matches HELL\n", 1},
        {{"--bytes", "--entry", "1", "tape.tap"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
        {{"--bytes", "tape.tap", "notes"}, std::string(notes_text.begin(), notes_text.end()), "", 0},
    };
    expect_cases(cases);
}

TEST_F(ShowTape, WhichCopyGaveTheBytes)
{
    const ScratchFolder folder;
    const TwoFiles second = two_files(true, false);
    folder.write("second.tap", second.image);
    const TwoFiles neither = two_files(true, true);
    folder.write("neither.tap", neither.image);
    const std::vector<ShowCase> cases = {
        {{"second.tap"}, second.list + "\n" + hello_report + "\n" + notes_report, "", 0},
        {{"neither.tap", "hello"},
         "HELLO:\nno copy of its data holds its checksum: the bytes are the first copy's\n10 PRINT \"HI\"\n", "", 0},
        {{"--bytes", "neither.tap", "hello"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
    };
    expect_cases(cases);
    const RunResult whole = run_petpeek({"neither.tap"});
    EXPECT_EQ(whole.out.substr(0, neither.list.size()), neither.list);
}

TEST_F(ShowTape, TurboStretchLeaderAndNoise)
{
    const ScratchFolder folder;
    // A loader, then 3000 pulses of a turbo loader's, then a program.
    TapEncoder turbo;
    turbo.block(TapEncoder::header_block(1, "LOADER", 0x0801, 0x080E), 0x6A00).pause(300000);
    turbo.block(hello_data, 0x1A00);
    const std::uint64_t loader_end = turbo.cycles - trailer_cycles;
    turbo.pause(200000);
    const std::uint64_t stretch_start = turbo.cycles;
    for (int i = 0; i < 1500; ++i)
        turbo.pulse(0x20).pulse(0x50);
    const std::uint64_t stretch_end = turbo.cycles;
    turbo.pause(200000);
    const std::uint64_t after_start = turbo.cycles;
    turbo.block(TapEncoder::header_block(3, "AFTER", 0xC000, 0xC00D), 0x6A00).pause(300000);
    turbo.block(hello_data, 0x1A00);
    const std::uint64_t after_end = turbo.cycles - trailer_cycles;
    folder.write("turbo.tap", turbo.image());
    const std::string stretch = "    " + pal_seconds(stretch_start) + "-" + pal_seconds(stretch_end) +
                                " s: 3000 pulses not in the ROM loader's format (a turbo loader's, or noise)\n";
    const std::string list = tape_line(turbo.cycles) + table_head +
                             row(1, "BASIC", "LOADER", 0x0801, 0x080E, 0, loader_end, "[ok] ok", "[ok] ok") +
                             stretch +
                             row(2, "PRG", "AFTER", 0xC000, 0xC00D, after_start, after_end, "[ok] ok", "[ok] ok");
    // AFTER's 13 bytes at $C000 are no BASIC: its report is their disassembly.
    const RunResult result = run_petpeek({"turbo.tap"});
    EXPECT_EQ(result.out.substr(0, list.size()), list);
    const std::string reports = "\nLOADER:\n10 PRINT \"HI\"\n\nAFTER:\n";
    EXPECT_EQ(result.out.substr(list.size(), reports.size()), reports);
    EXPECT_EQ(result.status, 0);

    // Only a leader: 10,000 short pulses.
    TapEncoder leader;
    leader.pilot(10000);
    folder.write("leader.tap", leader.image());
    // Only pulses that never make a run: no block, one stretch.
    TapEncoder noise;
    for (int i = 0; i < 5000; ++i)
        noise.pulse(0x20).pulse(0x50);
    folder.write("noise.tap", noise.image());
    const std::vector<ShowCase> cases = {
        {{"leader.tap"},
         tape_line(leader.cycles) + table_head + "    0.0-" + pal_seconds(leader.cycles) +
             " s: a leader of 10000 pulses with no block after it\nNo files found.\n",
         "", 0},
        {{"noise.tap"},
         tape_line(noise.cycles) + table_head + "    0.0-" + pal_seconds(noise.cycles) +
             " s: 10000 pulses not in the ROM loader's format (a turbo loader's, or noise)\nNo files found.\n",
         "", 0},
        {{"--entry", "1", "noise.tap"}, "", "noise.tap: it has no entry 1\n", 1},
    };
    expect_cases(cases);
}

TEST_F(ShowTape, HeaderThatSaysOtherwise)
{
    const ScratchFolder folder;
    TwoFiles tape = two_files();
    // A data size of 0x00FFFFFF: more than the file holds, read to its end.
    tape.image[16] = 0xFF;
    tape.image[17] = 0xFF;
    tape.image[18] = 0xFF;
    folder.write("long.tap", tape.image);
    const std::size_t held = tape.image.size() - 20;
    const std::size_t first_line = tape.list.find('\n') + 1;
    const std::string list = tape.list.substr(0, first_line) + "its header says 16777215 bytes of pulses, the file holds " +
                             std::to_string(held) + "\n" + tape.list.substr(first_line);
    const RunResult result = run_petpeek({"long.tap"});
    EXPECT_EQ(result.out, list + "\n" + hello_report + "\n" + notes_report);
    EXPECT_EQ(result.status, 0);
}

TEST_F(ShowTape, NotesAboveAFilesReport)
{
    // A header whose end address says $0900 for 13 bytes; then a data
    // block that no header announced, whose first two bytes, $0801, are
    // taken for its address.
    const ScratchFolder folder;
    TapEncoder tape;
    tape.block(TapEncoder::header_block(1, "LONG", 0x0801, 0x0900), 0x6A00).pause(300000);
    tape.block(hello_data, 0x1A00).pause(300000);
    tape.block(hello_program, 0x1A00);
    folder.write("notes.tap", tape.image());
    const std::vector<ShowCase> cases = {
        {{"--entry", "1", "notes.tap"},
         "LONG:\nits end address $0900 does not fit its data: 13 bytes read\n10 PRINT \"HI\"\n", "", 0},
        {{"--entry", "2", "notes.tap"},
         ":\nno header announced these bytes: their first two are taken for their address\n10 PRINT \"HI\"\n", "", 0},
        {{"--bytes", "--entry", "2", "notes.tap"}, std::string(hello_program.begin(), hello_program.end()), "", 0},
    };
    expect_cases(cases);
}

namespace {

// The disassembler's line of a one-byte instruction: address, byte,
// mnemonic and a blank.
std::string implied_lines(unsigned from, unsigned to, const std::string &byte, const std::string &mnemonic)
{
    std::string lines;
    char line[64];
    for (unsigned address = from; address < to; ++address) {
        std::snprintf(line, sizeof line, "$%04X  %s        %s \n", address, byte.c_str(), mnemonic.c_str());
        lines += line;
    }
    return lines;
}

// An 8K cartridge whose CBM80 bank starts at $8009: INC $D020, JMP $8009.
Bytes cbm80_bank()
{
    return rom_bank(0x2000, 0x00, {{0, hex("09 80 09 80 C3 C2 CD 38 30 EE 20 D0 4C 09 80")}});
}

const std::string cbm80_code = "$8000  09 80     ORA #$80\n"
                               "$8002  09 80     ORA #$80\n"
                               "$8004  C3        ??? \n"
                               "$8005  C2        ??? \n"
                               "$8006  CD 38 30  CMP $3038\n"
                               "$8009  EE 20 D0  INC $D020\n"
                               "$800C  4C 09 80  JMP $8009\n"
                               "\n" +
                               implied_lines(0x800F, 0xA000, "00", "BRK");

} // namespace

TEST_F(ShowCartridge, HeaderChipsAndStartCode)
{
    const ScratchFolder folder;
    CrtBuilder cart("E2E CART", 0, 0, 1);
    cart.chip(0, 0, 0x8000, cbm80_bank());
    folder.write("cart.crt", cart.bytes);
    folder.write("cart.bin", cart.bytes);
    const std::string report = "Cartridge: \"E2E CART\"\n"
                               "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
                               "EXROM 0, GAME 1: 8K cartridge\n"
                               "CHIP Type    Bank  Load   Size\n"
                               "   1 ROM        0  $8000  $2000\n"
                               "CBM80 at $8004: cold start $8009, warm start $8009\n"
                               "\n" +
                               cbm80_code;
    const Bytes bank = cbm80_bank();
    const std::vector<ShowCase> cases = {
        {{"cart.crt"}, report, "", 0},
        {{"cart.bin"}, report, "", 0},
        {{"--entry", "1", "cart.crt"}, "CHIP 1:\n" + cbm80_code, "", 0},
        {{"--bytes", "--entry", "1", "cart.crt"}, std::string(bank.begin(), bank.end()), "", 0},
        {{"--entry", "2", "cart.crt"}, "", "cart.crt: it has no entry 2\n", 1},
    };
    expect_cases(cases);
}

TEST_F(ShowCartridge, UltimaxAndOtherMachines)
{
    const ScratchFolder folder;
    // 4K at $F000: SEI, JMP $F001; the NMI vector $F010, reset $F000.
    Bytes rom = rom_bank(0x1000, 0xEA, {{0, hex("78 4C 01 F0")}, {0xFFA, hex("10 F0 00 F0 00 F0")}});
    CrtBuilder max("MAX", 0, 1, 0);
    max.chip(0, 0, 0xF000, rom);
    folder.write("max.crt", max.bytes);
    CrtBuilder vic("VIC GAME", 0, 1, 1, "VIC20 CARTRIDGE ");
    vic.chip(0, 0, 0xA000, Bytes(16, 0));
    folder.write("vic.crt", vic.bytes);
    const std::string max_report = "Cartridge: \"MAX\"\n"
                                   "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
                                   "EXROM 1, GAME 0: Ultimax cartridge\n"
                                   "CHIP Type    Bank  Load   Size\n"
                                   "   1 ROM        0  $f000  $1000\n"
                                   "Ultimax reset vector at $fffc: start $f000, NMI $f010\n"
                                   "\n"
                                   "$F000  78        SEI \n"
                                   "$F001  4C 01 F0  JMP $F001\n"
                                   "\n" +
                                   implied_lines(0xF004, 0xFFFA, "EA", "NOP") +
                                   "$FFFA  10 F0     BPL $FFEC\n"
                                   "$FFFC  00        BRK \n"
                                   "$FFFD  F0 00     BEQ $FFFF\n"
                                   "$FFFF  F0        BEQ \n";
    const std::string vic_report = "Cartridge: \"VIC GAME\"\n"
                                   "VIC-20 cartridge, version 1.0, hardware type 0\n"
                                   "CHIP Type    Bank  Load   Size\n"
                                   "   1 ROM        0  $a000  $0010\n";
    const std::vector<ShowCase> cases = {
        {{"max.crt"}, max_report, "", 0},
        {{"vic.crt"}, vic_report, "", 0},
    };
    expect_cases(cases);
}

TEST_F(ShowCartridge, FieldsThatFilesGetWrongOneLineEach)
{
    const ScratchFolder folder;
    CrtBuilder cart("BROKEN", 0, 0, 0);
    cart.header_length(0x20)
        .chip(0, 0, 0x8000, Bytes{})
        .chip(0, 65535, 0x8000, Bytes(16, 0xEA))
        .chip_sized(0, 1, 0xA000, 0x2000, Bytes(100, 0));
    folder.write("broken.crt", cart.bytes);
    CrtBuilder empty("EMPTY", 300, 1, 1);
    folder.write("empty.crt", empty.bytes);
    const std::vector<ShowCase> cases = {
        {{"broken.crt"},
         "Cartridge: \"BROKEN\"\n"
         "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
         "EXROM 0, GAME 0: 16K cartridge\n"
         "its header length says $20: the CHIP packets are read from $40\n"
         "CHIP Type    Bank  Load   Size\n"
         "   1 ROM        0  $8000  $0000\n"
         "     its size is 0\n"
         "   2 ROM    65535  $8000  $0010\n"
         "     bank 65535 is past any cartridge's (2047 at most)\n"
         "   3 ROM        1  $a000  $2000\n"
         "     it runs past the file's end: $64 of its $2000 bytes are there\n"
         "no start code: bank 0 holds no CBM80 signature at $8004\n",
         "", 0},
        {{"--bytes", "--entry", "3", "broken.crt"}, std::string(100, '\0'), "", 0},
        {{"empty.crt"},
         "Cartridge: \"EMPTY\"\n"
         "C64 cartridge, version 1.0, hardware type 300 (not in the format's list)\n"
         "EXROM 1, GAME 1: no cartridge ROM at power-on\n"
         "No CHIP packets.\n"
         "no start code: bank 0 holds no CBM80 signature at $8004\n",
         "", 0},
    };
    expect_cases(cases);
}
