#!/bin/sh
# Midnight Commander with the snippet's sections set up as its comment says,
# on a terminal that tmux keeps: F3 and Enter show petpeek's report for
# C64 names in any case and for a name with a newline, in a UTF-8 and in
# the C locale.
# Usage: mc_test.sh preview-folder build/petpeek build/samples
# shellcheck disable=SC2016 # dollar signs in quotes are the reports' own
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/screen.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
needs mc
install_preview "$preview" "$petpeek"

# The system file with the two sections right after [mc.ext.ini].
mkdir -p "$scratch/home/.config/mc" "$scratch/tmp"
awk -v snippet="$preview/snippets/mc.ext.ini" '
    { print }
    /^Version=/ && !done {
        while ((getline line < snippet) > 0)
            if (line !~ /^#/) print line
        done = 1
    }' /etc/mc/mc.ext.ini > "$scratch/home/.config/mc/mc.ext.ini"

newline='
'
# Each case: a folder holding one file, the file's sample, the lines of
# its report (as README.md documents the samples) that must show. A name
# in $also is put in the folder too, after the file in mc's order.
also=
views() {
    name=$1 sample=$2
    shift 2
    next_case_folder
    cp "$samples/$sample" "$folder/$name"
    [ -z "$also" ] || cp "$samples/hello.prg" "$folder/$also"
    for locale in C.UTF-8 C; do
        start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" \
            TERM=xterm LC_ALL="$locale" mc -u --nocolor "$folder" "$folder"
        shows -p "/.." || fail "[$name] $locale: mc did not start"
        # The cursor starts on the parent folder; the file is the next line.
        keys Down F3
        must_show "$name F3 $locale" "$@"
        keys F10
        shows -p "/.." || fail "[$name] $locale: F10 did not leave the view"
        keys Enter
        must_show "$name Enter $locale" "$@"
        stop_screen
    done
}

disk='0 "SAMPLE DISK     " PP 2A'
views GAME.D64 sample.d64 "$disk" '42   "GAME"             PRG<' '606 BLOCKS FREE.'
views TAPE.T64 sample.t64 'Name: "SAMPLE TAPE             "' 'HELLO               Normal   PRG  $0801-$0829'
views NAME.P00 hello.p00 'HELLO 1'
views x.Prg hello.prg '10 PRINT "HELLO, WORLD"' '20 GOTO 10'
views "new${newline}line.d64" sample.d64 "$disk" '606 BLOCKS FREE.'
views "-dash ${newline}it's.Sid" sample.sid 'Name:       Sample Tune' '3      1       $1000 $1003'
# mc drops the newline, and then two names fit: neither is shown.
also=dupx.d64
views "dup${newline}x.d64" sample.d64 'mc passes this name without its newlines, and 2 names in the folder read so'

[ "$failed" -eq 0 ] && echo "mc: all cases passed"
exit "$failed"
