// The PETSCII art fixtures and their reports, worked out by hand: through
// a pipe from the line-drawing stand-ins and "@", on a screen from the
// C64's character set.
#include "petscii_art.h"

// Byte 73 is "s" in ASCII and a heart on the C64; C1..DA copy 61..7A.
Bytes art_disk()
{
    D64Builder disk;
    disk.header("Is C64", "AR", "2A")
        .link(18, 1, 0, 255)
        .entry(18, 1, 0, 0x80, hex("B0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 AE"), 0)
        .entry(18, 1, 1, 0x82, hex("DD 20 61 D3 78 DA 20 47 41 4D 45 20 20 20 20 DD"), 42)
        .entry(18, 1, 2, 0x82, hex("DD 20 5C 5E 5F FF DE 20 4D 41 54 48 20 20 20 DD"), 3)
        .entry(18, 1, 3, 0x80, hex("AB C0 B2 C0 DB C0 B1 C0 B3 20 A1 A2 A8 BA 20 DD"), 0)
        .entry(18, 1, 4, 0x80, hex("AD C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 BD"), 0)
        .bam_used(42 + 3);
    return disk.bytes;
}

// 664 - (42 + 3) = 619.
const char art_disk_text[] =
    "0 \"Is C64          \" AR 2A\n"
    "0    \"+--------------+\" DEL\n"
    "42   \"| a@x@ GAME    |\" PRG\n"
    "3    \"| \\^_@@ MATH   |\" PRG\n"
    "0    \"+-+-+-+-+ @@@@ |\" DEL\n"
    "0    \"+--------------+\" DEL\n"
    "619 BLOCKS FREE.\n";

// A8 and BA are U+1FB8F and U+1FB7F of the legacy block.
const char art_disk_screen[] =
    "0 \"I\u2665 C64          \" AR 2A\n"
    "0    \"\u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2510\" DEL\n"
    "42   \"\u2502 \u2660\u2665\u2663\u2666 GAME    \u2502\" PRG\n"
    "3    \"\u2502 \u00A3\u2191\u2190\u03C0\u03C0 MATH   \u2502\" PRG\n"
    "0    \"\u251C\u2500\u252C\u2500\u253C\u2500\u2534\u2500\u2524 \u258C\u2584\U0001FB8F\U0001FB7F \u2502\" DEL\n"
    "0    \"\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2518\" DEL\n"
    "619 BLOCKS FREE.\n";

// 10 PRINT "{CLR}{RED}", shifted A, "HELLO"; 20 A=π*2; 30 GO TO 10;
// 40 PRINT"{RVS ON}£↑←{RVS OFF}{F1}". Each line: link, number, text, 0.
Bytes art_program()
{
    return hex("01 08"
               " 12 08 0A 00 99 20 22 93 1C C1 48 45 4C 4C 4F 22 00"
               " 1C 08 14 00 41 B2 FF AC 32 00"
               " 27 08 1E 00 CB 20 A4 20 31 30 00"
               " 35 08 28 00 99 22 12 5C 5E 5F 92 85 22 00"
               " 00 00");
}

const char art_program_text[] =
    "10 PRINT \"@@@HELLO\"\n"
    "20 A=@*2\n"
    "30 @ TO 10\n"
    "40 PRINT\"@\\^_@@\"\n";

const char art_program_screen[] =
    "10 PRINT \"{CLR}{RED}\u2660HELLO\"\n"
    "20 A=\u03C0*2\n"
    "30 GO TO 10\n"
    "40 PRINT\"{RVS ON}\u00A3\u2191\u2190{RVS OFF}{F1}\"\n";
