# The reports that petpeek-show gives of the sample disks, worked out from
# the files that samples/make_samples.cpp writes on them; must match it.
# Sourced by the tests whose previews show these disks.

# sample.d64: its directory, then each file under its name. All ASCII, so
# the same in every display form.
sample_d64_report() {
    cat <<'REPORT'
0 "SAMPLE DISK     " PP 2A
1    "HELLO"            PRG
3    "NOTES"            SEQ
42   "GAME"             PRG<
12   "RECORDS"          REL
606 BLOCKS FREE.

HELLO:
10 PRINT "HELLO, WORLD"
20 GOTO 10

NOTES:
NOTES ON THE SAMPLE DISK: FOUR FILES, EACH IN ITS CHAIN OF
SECTORS, FROM TRACK 17 ON, NEXT TO THE DIRECTORY TRACK.
HELLO IS A BASIC PROGRAM OF TWO LINES THAT PRINTS A
GREETING OVER AND OVER. GAME IS A BASIC LINE, 10 SYS2061,
THAT CALLS THE MACHINE CODE AFTER IT, WHICH FLASHES THE
BORDER; THE REST OF ITS 42 BLOCKS IS THE GAME'S DATA.
RECORDS IS A RELATIVE FILE OF ELEVEN RECORDS OF 254 BYTES,
A NAME AND A SCORE IN EACH. THESE NOTES TAKE THREE BLOCKS,
EACH LINE ENDED BY A CARRIAGE RETURN, AS PRINT# WRITES IT.

GAME:
10 SYS2061

RECORDS:
ADA 9700
BRUCE 8850
CLARA 8200
DAVID 7640
EDITH 7010
FRANK 6300
GRACE 5900
HENRY 5120
IRIS 4480
JACK 3700
KATE 2950
REPORT
}

# sample.d81: the disk's directory, its partition GAMES's, then each file;
# blocks free leave out track 40, and GAMES's count its tracks 42 and 43.
sample_d81_report() {
    cat <<'REPORT'
0 "SAMPLE 1581     " 81 3D
1    "HELLO"            PRG
1    "README"           SEQ
120  "GAMES"            CBM
3038 BLOCKS FREE.

GAMES/:
0 "GAMES           " 81 3D
1    "BORDER"           PRG
79 BLOCKS FREE.

HELLO:
10 PRINT "HELLO, WORLD"
20 GOTO 10

README:
A 1581 DISK: THIS TEXT, A PROGRAM, AND
GAMES, A PARTITION OF THREE TRACKS WITH
A DIRECTORY AND A PROGRAM OF ITS OWN.

GAMES/BORDER:
$C000  A2 00     LDX #$00
$C002  8E 20 D0  STX $D020
$C005  E8        INX 
$C006  D0 FA     BNE $C002
$C008  A9 0E     LDA #$0E
$C00A  8D 20 D0  STA $D020
$C00D  60        RTS 

REPORT
}

# sample.lnx: the Lynx archive's directory, then each file under its
# name: HELLO (hello.prg's program), C128 CIRCLE (c128.prg) and README.
sample_lnx_report() {
    cat <<'REPORT'
Lynx: "*LYNX XV  BY WILL CORLEY"
Filename            1541 Blocks
===============================
HELLO               PRG       1
C128 CIRCLE         PRG       1
README              SEQ       1

HELLO:
10 PRINT "HELLO, WORLD"
20 GOTO 10

C128 CIRCLE:
REPORT
    sample_c128_report
    cat <<'REPORT'

README:
A LYNX OF THREE
REPORT
}

# c128.prg: a C128 program at $1C01, listed in BASIC 7.0.
sample_c128_report() {
    cat <<'REPORT'
BASIC 7.0 (C128)
10 GRAPHIC 1,1
20 CIRCLE 1,160,100,60
30 SLEEP 5
40 GRAPHIC 0
REPORT
}

# sample.tap: one BASIC program as the ROM saves it, in units of 8
# cycles. Every byte takes a marker (0x56 and 0x42 units, 1216 cycles)
# and nine bits of 0x30 and 0x42 units (912 cycles each): 9424 cycles.
# The header: 27136 short pulses of 384 cycles, two copies of 202 bytes
# (countdown, 192 bytes, checksum) each with its end marker (0x56 and 0x30
# units, 1072 cycles), 79 and 78 short pulses: 14,289,952 cycles; a pause
# of 500,000; the data: 6656 short pulses, two copies of 42 bytes
# (countdown, the program's 32, checksum), 79 and 78: 3,409,952. In all
# 18,199,904 cycles of 985,248 a second, 18.5 s; the data ends before its
# last 78 short pulses, at 18,169,952, 18.4 s.
sample_tap_report() {
    cat <<'REPORT'
Tape: C64, TAP version 1, PAL, 18.5 seconds
No. Type  Name               Start-End   Seconds         Header    Data
  1 BASIC "HELLO"            $0801-$0821     0.0-18.4    [ok] ok   [ok] ok

HELLO:
10 PRINT "HELLO, WORLD"
20 GOTO 10
REPORT
}

# sample.crt: the header's fields, the one chip of 20 bytes at $8000, the
# CBM80 signature's vectors and the chip's code from $8000.
sample_crt_report() {
    cat <<'REPORT'
Cartridge: "SAMPLE CART"
C64 cartridge, version 1.0, hardware type 0 (Normal cartridge)
EXROM 0, GAME 1: 8K cartridge
CHIP Type    Bank  Load   Size
   1 ROM        0  $8000  $0014
CBM80 at $8004: cold start $8009, warm start $8009

$8000  09 80     ORA #$80
$8002  09 80     ORA #$80
$8004  C3        ??? 
$8005  C2        ??? 
$8006  CD 38 30  CMP $3038
$8009  A2 00     LDX #$00
$800B  8E 20 D0  STX $D020
$800E  E8        INX 
$800F  D0 FA     BNE $800B
$8011  4C 09 80  JMP $8009

REPORT
}
