#!/bin/sh
# petpeek on a real terminal that tmux keeps, in a UTF-8 locale and in "C":
# stored fields show in their display form, and no file changes the pane's
# title, clears what stands above, sets colours or writes the clipboard.
# petpeek-show writes the same form into a pipe, for previews.
# Usage: terminal_test.sh petpeek petpeek-show write_fixtures
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1") show=$(absolute "$2")
"$3" "$scratch" || exit 1

# What petpeek writes to the pane for a run in the given locale.
show_in() {
    locale=$1
    shift
    {
        echo 'echo ABOVE'
        for file in "$@"; do
            printf 'LC_ALL=%s "%s" "%s/%s"\n' "$locale" "$petpeek" "$scratch" "$file"
        done
        echo 'echo END'
    } > "$scratch/run.sh"
    run_in_pane "sh $scratch/run.sh"
}

# petpeek-show's output for the files, less the blanks that end a line,
# as the pane drops them: the lines between ABOVE and END.
shows_the_same() {
    for file in $files; do
        LC_ALL=$1 "$show" "$scratch/$file"
    done | sed 's/ *$//' > "$scratch/shown"
    sed '1d;$d' "$scratch/want" | cmp -s - "$scratch/shown" ||
        fail "[$1] petpeek-show differs from the terminal: $(sed '1d;$d' "$scratch/want" | diff - "$scratch/shown")"
}

files="hostile.sid hostile.t64 schoene.sid padded.p00 shifted.d64"
nbsp=$(printf '\302\240')
nbsp11="$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp"
tune_table='
Songs  Default Init  Play
=========================='
tape_table='Filename            C64s     1541 Start/End
============================================='

# In UTF-8: control pictures for C0 and DEL, U+FFFD for C1, Latin-1 as it
# reads in the tune and tape texts, the entry names as the C64 draws them
# (its "m" is a diagonal), and the shifted space as a no-break space, one
# column for each.
# shellcheck disable=SC2086 # the list of files
show_in C.UTF-8 $files
cat > "$scratch/want" <<WANT
ABOVE
Name:       ␛]0;PWNED␇␛[2J␛[31m
Author:     ␛[5m�31mX␡
Copyright:  ␛]52;c;UFdORUQ=␇␛
$tune_table
1      1       \$1000 \$1003
Name: "␛]0;PWNED␇�2J␛[31mTAPE␛"
$tape_table
A${nbsp}B${nbsp11}$nbsp$nbsp    Normal   PRG  \$0801-\$0829
␛[31╲RED␇�2J        Normal   PRG  \$c000-\$c0ff
Name:       Schöne Grüße
Author:     Chris Hülsbeck
Copyright:  1989 A${nbsp}B
$tune_table
3      2       \$1000 \$1003
HELLO$nbsp11
0 "SHIFTED         " SH 2A
1    "A${nbsp}B"              PRG
663 BLOCKS FREE.
END
WANT
expect_screen "C.UTF-8"
shows_the_same C.UTF-8

# In "C": printable ASCII as it is, the shifted space as a blank, every
# other byte "?"; the pane trims the blanks that end a line.
# shellcheck disable=SC2086
show_in C $files
cat > "$scratch/want" <<WANT
ABOVE
Name:       ?]0;PWNED??[2J?[31m
Author:     ?[5m?31mX?
Copyright:  ?]52;c;UFdORUQ=??
$tune_table
1      1       \$1000 \$1003
Name: "?]0;PWNED??2J?[31mTAPE?"
$tape_table
A B                 Normal   PRG  \$0801-\$0829
@[31mRED@@2J        Normal   PRG  \$c000-\$c0ff
Name:       Sch?ne Gr??e
Author:     Chris H?lsbeck
Copyright:  1989 A B
$tune_table
3      2       \$1000 \$1003
HELLO
0 "SHIFTED         " SH 2A
1    "A B"              PRG
663 BLOCKS FREE.
END
WANT
expect_screen "C"
shows_the_same C

finish "terminal"
