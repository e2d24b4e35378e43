#!/bin/sh
# petpeek.exe on a Windows console, as wine gives one on a terminal that
# tmux keeps: the stored fields reach the screen as UTF-16 text through
# WriteConsoleW, Latin-1 readable and controls harmless. Through a pipe
# the bytes stay as stored; the end-to-end cases check that under wine.
# Usage: wine_console_test.sh petpeek.exe write_fixtures.exe
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1")
wine "$2" "$scratch" || exit 1
# A first start of wine may have to set up its prefix.
pane_wait=600

printf 'echo ABOVE\nwine "%s" "%s/schoene.sid"\nwine "%s" "%s/hostile.sid"\necho END\n' \
    "$petpeek" "$scratch" "$petpeek" "$scratch" > "$scratch/run.sh"
run_in_pane "WINEDEBUG=-all sh $scratch/run.sh"
nbsp=$(printf '\302\240')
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
END
WANT
expect_screen "wine console"
finish "Windows console"
