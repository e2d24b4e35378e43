// The worked examples: each input as a compact description, each report
// written out from the format, column by column.
#include "worked_examples.h"

// LDX #0; LDA $1000,X; STA $0400,X; INX; BNE back; ASL; JMP ($FFFC);
// an undocumented byte; RTS. Loads at $C000.
Bytes worked_machine_code()
{
    return hex("00 C0 A2 00 BD 00 10 9D 00 04 E8 D0 F7 0A 6C FC FF 02 60");
}

const char worked_listing[] =
    "$C000  A2 00     LDX #$00\n"
    "$C002  BD 00 10  LDA $1000,X\n"
    "$C005  9D 00 04  STA $0400,X\n"
    "$C008  E8        INX \n"
    "$C009  D0 F7     BNE $C002\n"
    "$C00B  0A        ASL \n"
    "$C00C  6C FC FF  JMP ($FFFC)\n"
    "\n"
    "$C00F  02        ??? \n"
    "$C010  60        RTS \n"
    "\n";

// 10 PRINT "HI" / 20 GOTO 10, loading at $0801.
Bytes worked_basic_program()
{
    return hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 15 08 14 00 89 20 31 30 00 00 00");
}

const char worked_basic_listing[] = "10 PRINT \"HI\"\n20 GOTO 10\n";

Bytes worked_disk(int tracks, bool error_bytes)
{
    D64Builder disk(tracks, error_bytes);
    disk.header("TEST DISK", "01", "2A")
        .link(18, 1, 0, 255)
        .entry(18, 1, 0, 0x82, "HELLO", 5)
        .entry(18, 1, 1, 0x81, "README", 2)
        .entry(18, 1, 2, 0xC2, "GAME", 120)
        .entry(18, 1, 3, 0x00, "OLD", 10)
        .bam_used(5 + 2 + 120); // OLD's blocks were freed when it was scratched
    return disk.bytes;
}

// OLD is scratched: listed, not counted. 664 - (5 + 2 + 120) = 537.
const char worked_disk_report[] =
    "0 \"TEST DISK       \" 01 2A\n"
    "5    \"HELLO\"            PRG\n"
    "2    \"README\"           SEQ\n"
    "120  \"GAME\"             PRG<\n"
    "10   \"OLD\"              SCR\n"
    "537 BLOCKS FREE.\n";

// Two used entries; the second slot is all zero bytes.
Bytes worked_tape()
{
    T64Builder tape(padded("DEMO TAPE", 24, ' '), 2, 2);
    tape.entry(0, 1, 0x82, 0x0801, 0x0C00, padded("HELLO", 16, ' '));
    return tape.bytes;
}

const char worked_tape_report[] =
    "Name: \"DEMO TAPE               \"\n"
    "Filename            C64s     1541 Start/End\n"
    "=============================================\n"
    "HELLO               Normal   PRG  $0801-$0c00\n"
    "@@@@@@@@@@@@@@@@    Free     SCR  $0000-$0000\n";

Bytes worked_tune()
{
    return psid_header("Example Tune", "A. Composer", "Example Label", 3, 1, 0x1000, 0x1003);
}

// The heading ends with a blank: "Play" is filled out to five columns.
const char worked_tune_report[] =
    "Name:       Example Tune\n"
    "Author:     A. Composer\n"
    "Copyright:  Example Label\n"
    "\n"
    "Songs  Default Init  Play \n"
    "==========================\n"
    "3      1       $1000 $1003\n";

// "HELLO 1" behind the signature, then the stored program's first bytes.
Bytes worked_container()
{
    Bytes p00 = text_bytes("C64File");
    p00.push_back(0);
    const Bytes rest = hex("48 45 4C 4C 4F 20 31 00 00 00 00 00 00 00 00 00 00 00 01 08");
    p00.insert(p00.end(), rest.begin(), rest.end());
    return p00;
}

const char worked_container_report[] = "HELLO 1\n";
