// What petpeek's pointer to petpeek-show says of a file that it took for
// machine code: which files petpeek-show shows otherwise, and in what words.
#include <gtest/gtest.h>

#include <string>

#include "cli/shown_kinds.h"
#include "fixtures.h"

TEST(ShownKinds, BasicOfOtherMachinesAndLynxArchives)
{
    struct Case {
        const char *name;
        Bytes bytes;
        const char *what;
        const char *shows;
    };
    // A Lynx archive whose stub a VIC-20 loads, at $1001.
    Bytes vic_lynx = lynx_archive({{"A", 'P', hex("01 08 00 00")}});
    vic_lynx[1] = 0x10;
    const Case cases[] = {
        {"x.prg", hex("01 1C 07 1C 0A 00 99 00 00 00"), "C128 BASIC 7.0 program", "lists it"},
        {"x.prg", hex("01 12 07 12 0A 00 99 00 00 00"), "VIC-20 BASIC program", "lists it"},
        {"x.prg", hex("01 04 07 04 0A 00 99 00 00 00"), "VIC-20 BASIC program", "lists it"},
        // $1001: BASIC 3.5 by a token of its own (SCNCLR), else a VIC-20's.
        {"x.prg", hex("01 10 07 10 0A 00 E8 00 00 00"), "C16 or Plus/4 BASIC 3.5 program", "lists it"},
        {"x.prg", hex("01 10 07 10 0A 00 99 00 00 00"), "VIC-20 BASIC program", "lists it"},
        {"x.lnx", vic_lynx, "Lynx archive", "shows its directory and files"},
        // Code elsewhere, and the C64's BASIC too short for petpeek to list.
        {"x.prg", hex("00 C0 60 60 60 60 60 60"), "", ""},
        {"x.prg", hex("01 08 00 00 00"), "", ""},
    };
    for (const Case &c : cases) {
        const ExactCopy copy(c.bytes);
        const ShownKind kind = shown_kind(c.name, copy.image());
        EXPECT_EQ(kind.what, c.what) << c.what;
        EXPECT_EQ(kind.shows, c.shows) << c.what;
    }
}
