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
