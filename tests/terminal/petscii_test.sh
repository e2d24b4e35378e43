#!/bin/sh
# PETSCII on a real terminal that tmux keeps: a directory-art disk and a
# BASIC program with control codes in its strings, drawn as the C64 draws
# them in a UTF-8 locale, by petpeek itself, by the preview and in less
# through the preview; the ASCII form of today in "C"; through a pipe the
# bytes of today.
# Usage: petscii_test.sh petpeek petpeek-show write_fixtures preview-folder
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1") show=$(absolute "$2")
"$3" "$scratch" || exit 1
install_preview "$(absolute "$4")" "$petpeek"
files="petscii-art.d64 petscii-art.prg"

# Runs the command (given a file) for each file in the pane, in the locale.
run_each() {
    locale=$1 command=$2
    {
        echo 'echo ABOVE'
        for file in $files; do
            printf 'LC_ALL=%s %s "%s/%s"\n' "$locale" "$command" "$scratch" "$file"
        done
        echo 'echo END'
    } > "$scratch/run.sh"
    run_in_pane "sh $scratch/run.sh"
}

# The disk (tests/support/petscii_art.cpp) as a C64 draws it: I, a heart
# (byte 73, "s" in ASCII), a frame of line graphics, suits, £ ↑ ← and π
# twice (FF and DE), tees and a crossing, two of Block Elements and two
# of the legacy block (A8 and BA); then the listing with its control codes
# by name, a shifted A as a spade, π, GO TO.
cat > "$scratch/drawn" <<'WANT'
0 "I♥ C64          " AR 2A
0    "┌──────────────┐" DEL
42   "│ ♠♥♣♦ GAME    │" PRG
3    "│ £↑←ππ MATH   │" PRG
0    "├─┬─┼─┴─┤ ▌▄🮏🭿 │" DEL
0    "└──────────────┘" DEL
619 BLOCKS FREE.
10 PRINT "{CLR}{RED}♠HELLO"
20 A=π*2
30 GO TO 10
40 PRINT"{RVS ON}£↑←{RVS OFF}{F1}"
WANT
# The same through a pipe and in "C": line graphics as + - |, every other
# byte without a plain form as @.
cat > "$scratch/text" <<'WANT'
0 "Is C64          " AR 2A
0    "+--------------+" DEL
42   "| a@x@ GAME    |" PRG
3    "| \^_@@ MATH   |" PRG
0    "+-+-+-+-+ @@@@ |" DEL
0    "+--------------+" DEL
619 BLOCKS FREE.
10 PRINT "@@@HELLO"
20 A=@*2
30 @ TO 10
40 PRINT"@\^_@@"
WANT
screen_of() { { echo ABOVE; cat "$scratch/$1"; echo END; } > "$scratch/want"; }

run_each C.UTF-8 "\"$petpeek\""
screen_of drawn
expect_screen "petpeek in C.UTF-8"

run_each C "\"$petpeek\""
screen_of text
expect_screen "petpeek in C"

# The preview runs petpeek-show, whose output is for a screen whatever
# it is written into.
run_each C.UTF-8 "\"$scratch/bin/petpeek-preview\""
screen_of drawn
expect_screen "petpeek-preview in C.UTF-8"

# less shows what the preview prints; -F ends it at once, as the report
# fits the screen, and -X leaves the screen as it stands.
run_each C.UTF-8 "LESSOPEN=\"|$scratch/bin/petpeek-preview %s\" less -FX"
screen_of drawn
expect_screen "less with the preview in C.UTF-8"

# Into a pipe, petpeek writes the text of the conversion; petpeek-show
# writes the screen's form.
for file in $files; do
    LC_ALL=C.UTF-8 "$petpeek" "$scratch/$file"
done > "$scratch/piped"
cmp -s "$scratch/piped" "$scratch/text" || fail "a pipe gets: $(diff "$scratch/text" "$scratch/piped")"
for file in $files; do
    LC_ALL=C.UTF-8 "$show" "$scratch/$file"
done > "$scratch/shown"
cmp -s "$scratch/shown" "$scratch/drawn" || fail "petpeek-show writes: $(diff "$scratch/drawn" "$scratch/shown")"

finish "petscii"
