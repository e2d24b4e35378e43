// petpeek-show on TAP tapes that the test encoder lays out from the ROM's
// tape format and on CRT cartridges built from the CRT document: the list,
// each file's report, entries, names and bytes, damage and stretches; the
// header, CHIPs and start code of a cartridge. Byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures.h"
#include "hostile_containers.h"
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
    // A second copy that holds loses nothing; when neither holds, the bytes
    // are not known to be whole, and each way of showing them ends with 1.
    const std::string bad_line = "no copy of its data holds its checksum: the bytes are the first copy's";
    const std::string hello_shown = "HELLO:\n" + bad_line + "\n10 PRINT \"HI\"\n";
    const std::vector<ShowCase> cases = {
        {{"second.tap"}, second.list + "\n" + hello_report + "\n" + notes_report, "", 0},
        {{"neither.tap"}, neither.list + "\n" + hello_shown + "\n" + notes_report, "", 1},
        {{"neither.tap", "hello"}, hello_shown, "", 1},
        {{"--entry", "1", "neither.tap"}, hello_shown, "", 1},
        {{"--entry", "2", "neither.tap"}, notes_report, "", 0},
        {{"--bytes", "neither.tap", "hello"}, std::string(hello_program.begin(), hello_program.end()),
         "neither.tap: " + bad_line + "\n", 1},
    };
    expect_cases(cases);
}

TEST_F(ShowTape, TapeThatEndsInsideAFilesData)
{
    // HELLO's header, then its data's pilot, countdown and first five
    // bytes, where the tape ends: the first copy is cut, there is no
    // second, and the bytes are the five after the header's address.
    const ScratchFolder folder;
    TapEncoder tape;
    tape.block(TapEncoder::header_block(1, "HELLO", 0x0801, 0x080E), 0x6A00).pause(300000);
    tape.pilot(0x1A00);
    for (unsigned count = 9; count >= 1; --count)
        tape.byte(static_cast<std::uint8_t>(0x80 | count));
    for (std::size_t i = 0; i < 5; ++i)
        tape.byte(hello_data[i]);
    folder.write("cut.tap", tape.image());
    const std::string cut_line = "no copy of its data reads to its end: the bytes are the first copy's, up to a read error";
    const Bytes read = hex("01 08 0C 08 0A 00 99");
    const std::vector<ShowCase> cases = {
        {{"--bytes", "cut.tap", "hello"}, std::string(read.begin(), read.end()), "cut.tap: " + cut_line + "\n", 1},
        {{"--bytes", "--entry", "1", "cut.tap"}, std::string(read.begin(), read.end()),
         "cut.tap: " + cut_line + "\n", 1},
    };
    expect_cases(cases);
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{"cut.tap"}, {"cut.tap", "HELLO"}, {"--entry", "1", "cut.tap"}}) {
        const RunResult result = run_petpeek(arguments);
        const std::string head = "HELLO:\n" + cut_line + "\n";
        EXPECT_NE(result.out.find(head), std::string::npos) << arguments.front();
        EXPECT_EQ(result.err, "") << arguments.front();
        EXPECT_EQ(result.status, 1) << arguments.front();
    }
}

TEST_F(ShowTape, FilesPastThoseListedEndWithOne)
{
    // 4097 short blocks of data that no header announced, each a file of
    // its own: the list shows 4096 and counts the one after them, which
    // is not read, so the tape was not read whole. A file of the list is.
    const ScratchFolder folder;
    TapEncoder tape;
    for (int i = 0; i < 4097; ++i)
        tape.block(hex("01 08 00"), 40).pause(100000);
    folder.write("many.tap", tape.image());
    const RunResult whole = run_petpeek({"many.tap"});
    EXPECT_NE(whole.out.find("1 more files after the first 4096 are not listed\n"), std::string::npos);
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.status, 1);
    const Bytes file = hex("01 08 00");
    expect_cases({
        {{"--bytes", "--entry", "4096", "many.tap"}, std::string(file.begin(), file.end()), "", 0},
        {{"--entry", "4097", "many.tap"}, "", "many.tap: it has no entry 4097\n", 1},
    });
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

TEST_F(ShowCartridge, WarningsThatLoseNoBytesKeepStatusZeroAndBytesNotReadDoNot)
{
    // A header length of $20 and a packet length that says less than the
    // chip's size: every byte is still read.
    const ScratchFolder folder;
    CrtBuilder cart("E2E CART", 0, 0, 1);
    cart.header_length(0x20).chip(0, 0, 0x8000, cbm80_bank(), 0x10);
    folder.write("warned.crt", cart.bytes);
    CrtBuilder tail("E2E CART", 0, 0, 1);
    tail.chip(0, 0, 0x8000, cbm80_bank());
    const Bytes junk = text_bytes("JUNK JUNK JUNK !");
    tail.bytes.insert(tail.bytes.end(), junk.begin(), junk.end());
    folder.write("tail.crt", tail.bytes);
    const Bytes bank = cbm80_bank();
    const std::string packet_line =
        "its packet length $10 disagrees with its size: the next packet is looked for at $2050";
    const std::vector<ShowCase> cases = {
        {{"warned.crt"},
         "Cartridge: \"E2E CART\"\n"
         "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
         "EXROM 0, GAME 1: 8K cartridge\n"
         "its header length says $20: the CHIP packets are read from $40\n"
         "CHIP Type    Bank  Load   Size\n"
         "   1 ROM        0  $8000  $2000\n"
         "     " + packet_line + "\n"
         "CBM80 at $8004: cold start $8009, warm start $8009\n"
         "\n" + cbm80_code,
         "", 0},
        {{"--entry", "1", "warned.crt"}, "CHIP 1:\n" + packet_line + "\n" + cbm80_code, "", 0},
        {{"--bytes", "--entry", "1", "warned.crt"}, std::string(bank.begin(), bank.end()), "", 0},
        // Bytes after the last packet that are no packet are not read: 1,
        // though the chip before them is whole.
        {{"tail.crt"},
         "Cartridge: \"E2E CART\"\n"
         "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
         "EXROM 0, GAME 1: 8K cartridge\n"
         "CHIP Type    Bank  Load   Size\n"
         "   1 ROM        0  $8000  $2000\n"
         "no CHIP packet at $2050: its 16 bytes to the end are not read\n"
         "CBM80 at $8004: cold start $8009, warm start $8009\n"
         "\n" + cbm80_code,
         "", 1},
        {{"--bytes", "--entry", "1", "tail.crt"}, std::string(bank.begin(), bank.end()), "", 0},
    };
    expect_cases(cases);
}

TEST_F(ShowCartridge, PacketsPastThoseListedEndWithOne)
{
    // 4097 RAM chips, which store no bytes: the report lists 4096 and
    // reads no further, so the cartridge was not read whole.
    const ScratchFolder folder;
    CrtBuilder cart("RAMS", 0, 0, 1);
    for (int i = 0; i < 4097; ++i)
        cart.chip_sized(1, 0, 0x8000, 0x2000, Bytes{});
    folder.write("rams.crt", cart.bytes);
    std::string rows;
    for (int number = 1; number <= 4096; ++number) {
        const std::string shown = std::to_string(number);
        rows += std::string(4 - shown.size(), ' ') + shown + " RAM        0  $8000  $2000\n";
    }
    expect_cases({
        {{"rams.crt"},
         "Cartridge: \"RAMS\"\n"
         "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
         "EXROM 0, GAME 1: 8K cartridge\n"
         "CHIP Type    Bank  Load   Size\n" +
             rows +
             "the packets after the first 4096 are not listed\n"
             "no start code: bank 0 holds no CBM80 signature at $8004\n",
         "", 1},
    });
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
         "", 1},
        // Each chip whose packet loses its bytes or says no chip ends with 1.
        {{"--entry", "1", "broken.crt"}, "", "broken.crt: that entry holds no data\n", 1},
        {{"--entry", "2", "broken.crt"},
         "CHIP 2:\nbank 65535 is past any cartridge's (2047 at most)\n" + implied_lines(0x8000, 0x8010, "EA", "NOP"),
         "", 1},
        {{"--entry", "3", "broken.crt"},
         "CHIP 3:\nit runs past the file's end: $64 of its $2000 bytes are there\n" +
             implied_lines(0xA000, 0xA064, "00", "BRK"),
         "", 1},
        {{"--bytes", "--entry", "2", "broken.crt"}, std::string(16, '\xEA'),
         "broken.crt: bank 65535 is past any cartridge's (2047 at most)\n", 1},
        {{"--bytes", "--entry", "3", "broken.crt"}, std::string(100, '\0'),
         "broken.crt: it runs past the file's end: $64 of its $2000 bytes are there\n", 1},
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

// TAPs of 4 MiB of short pulses and of random pulses, and of 5,000 blocks
// of one byte: each read within the address space above, whole and as the
// preview alike. The short pulses are one leader with no block after it;
// of the blocks, the first 4,096 are listed and the rest counted, and the
// report ends with 1.
TEST_F(ShowTape, HostileTapesAreBoundedByTheirSize)
{
    const ScratchFolder folder;
    const std::size_t pulses = 4u << 20;
    const std::uint64_t total = static_cast<std::uint64_t>(pulses) * 0x30 * 8;
    folder.write("short.tap", tap_of_short_pulses(pulses));
    folder.write("random.tap", tap_of_random_pulses(pulses));
    folder.write("blocks.tap", tap_of_tiny_blocks(5000));
    const std::string leader = tape_line(total) + table_head + "    0.0-" + pal_seconds(total) + " s: a leader of " +
                               std::to_string(pulses) + " pulses with no block after it\nNo files found.\n";
    for (const char *name : {"short.tap", "random.tap", "blocks.tap"}) {
        SCOPED_TRACE(name);
        // A tape of more files than its list shows ends with 1.
        const int status = std::string(name) == "blocks.tap" ? 1 : 0;
        const RunResult whole = run_petpeek_within({name}, hostile_address_space);
        EXPECT_EQ(whole.err, "");
        EXPECT_EQ(whole.status, status);
        if (std::string(name) == "short.tap")
            EXPECT_EQ(whole.out, leader);
        else if (std::string(name) == "random.tap")
            EXPECT_LT(whole.out.size(), 4096u);
        else
            EXPECT_NE(whole.out.find("\n904 more files after the first 4096 are not listed\n"), std::string::npos)
                << whole.out.substr(0, 2000);
        // Each listed block is one row and a report of a line or two.
        EXPECT_LT(whole.out.size(), 4096u * 200);
        const RunResult preview = run_petpeek_within({"--preview", name}, hostile_address_space);
        EXPECT_EQ(preview.out, whole.out);
        EXPECT_EQ(preview.status, status);
    }
}

// CRTs of 10,000 CHIP packets of one byte in bank 65535, and of one chip
// of 65,535 bytes loaded at $FFFF: each read within the address space
// above, whole and as the preview alike; the first 4,096 packets listed,
// each with its bank's line, then one line for the rest, ending with 1.
TEST_F(ShowCartridge, HostileCartridgesAreBoundedByTheirSize)
{
    const ScratchFolder folder;
    folder.write("chips.crt", crt_of_tiny_chips(10000));
    folder.write("wide.crt", crt_of_chip_at_ffff());
    const std::string head = "Cartridge: \"HOSTILE\"\n"
                             "C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)\n"
                             "EXROM 0, GAME 1: 8K cartridge\n"
                             "CHIP Type    Bank  Load   Size\n";
    std::string chips = head;
    char row[80];
    for (unsigned chip = 1; chip <= 4096; ++chip) {
        std::snprintf(row, sizeof row, "%4u ROM    65535  $8000  $0001\n", chip);
        chips += row;
        chips += "     bank 65535 is past any cartridge's (2047 at most)\n";
    }
    chips += "the packets after the first 4096 are not listed\n"
             "no start code: bank 0 holds no CBM80 signature at $8004\n";
    const std::string wide = head + "   1 ROM        0  $ffff  $ffff\n"
                                    "     $ffff and $ffff bytes run past $ffff\n"
                                    "no start code: bank 0 holds no CBM80 signature at $8004\n";
    // Packets past the list, and banks past any cartridge's, end with 1;
    // a chip past $ffff loses no byte of the file.
    const struct {
        const char *name;
        std::string report;
        int status;
    } cases[] = {{"chips.crt", chips, 1}, {"wide.crt", wide, 0}};
    for (const auto &[name, report, status] : cases) {
        SCOPED_TRACE(name);
        for (const char *preview : {"", "--preview"}) {
            std::vector<std::string> args{name};
            if (*preview)
                args.insert(args.begin(), preview);
            const RunResult shown = run_petpeek_within(args, hostile_address_space);
            EXPECT_EQ(shown.out, report);
            EXPECT_EQ(shown.err, "");
            EXPECT_EQ(shown.status, status);
        }
    }
}
