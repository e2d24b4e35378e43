#!/bin/sh
# petpeek.exe on a Windows console, as wine gives one on a terminal that
# tmux keeps: the stored fields reach the screen as UTF-16 text through
# WriteConsoleW, Latin-1 readable and controls harmless, and PETSCII drawn
# as the C64 draws it, the legacy block in surrogate pairs. Through a pipe
# the bytes stay as stored; the end-to-end cases check that under wine.
# Usage: wine_console_test.sh petpeek.exe write_fixtures.exe
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1")
wine "$2" "$scratch" || exit 1
# A first start of wine may have to set up its prefix.
pane_wait=600

{
    echo 'echo ABOVE'
    for file in schoene.sid hostile.sid petscii-art.d64 petscii-art.prg; do
        printf 'wine "%s" "%s/%s"\n' "$petpeek" "$scratch" "$file"
    done
    echo 'echo END'
} > "$scratch/run.sh"
run_in_pane "WINEDEBUG=-all sh $scratch/run.sh"
nbsp=$(printf '\302\240')
# wine 8.0's console shows each half of a surrogate pair as U+FFFD: the
# two glyphs of the legacy block become four marks here. The pairs that
# petpeek writes are checked in the unit tests (ConsoleText).
cat > "$scratch/want" <<WANT
ABOVE
Name:       Schöne Grüße
Author:     Chris Hülsbeck
Copyright:  1989 A${nbsp}B

Songs  Default Init  Play
==========================
3      2       \$1000 \$1003
Name:       ␛]0;PWNED␇␛[2J␛[31m
Author:     ␛[5m�31mX␡
Copyright:  ␛]52;c;UFdORUQ=␇␛

Songs  Default Init  Play
==========================
1      1       \$1000 \$1003
0 "I♥ C64          " AR 2A
0    "┌──────────────┐" DEL
42   "│ ♠♥♣♦ GAME    │" PRG
3    "│ £↑←ππ MATH   │" PRG
0    "├─┬─┼─┴─┤ ▌▄���� │" DEL
0    "└──────────────┘" DEL
619 BLOCKS FREE.
10 PRINT "{CLR}{RED}♠HELLO"
20 A=π*2
30 GO TO 10
40 PRINT"{RVS ON}£↑←{RVS OFF}{F1}"
END
WANT
expect_screen "wine console"
finish "Windows console"
