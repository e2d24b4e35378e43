#!/bin/sh
# vifm with the snippet's fileviewer line added to its sample vifmrc, on a
# terminal that tmux keeps: the view pane shows petpeek's report for C64
# names in any case, a name with a newline and a dot file, petpeek's error
# for an empty .prg, and text files as vifm shows them anyway.
# Usage: vifm_test.sh preview-folder build/petpeek build/samples
# shellcheck disable=SC2016 # dollar signs in quotes are the reports' own
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/screen.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
needs vifm
install_preview "$preview" "$petpeek"

newline='
'
# Each case: a folder holding one file, its content, and lines that must
# show in the view pane (the samples' reports as README.md documents them).
views() {
    name=$1 content=$2
    shift 2
    next_case_folder
    cp "$content" "$folder/$name"
    # A fresh home each time: vifm keeps the pane's state in vifminfo, and
    # one that is being stopped may still be writing it into the last one.
    home=$scratch/home$case_number
    mkdir -p "$home/.config/vifm"
    { cat /usr/share/vifm/vifmrc; echo; grep -v '^"' "$preview/snippets/vifmrc"; } \
        > "$home/.config/vifm/vifmrc"
    home_at "$home"
    start_screen env PATH="$scratch/bin:$PATH" TERM=xterm \
        vifm -c 'set dotfiles' "$folder" "$folder"
    home_at "$scratch/home"
    shows -p "../" || fail "[$name]: vifm did not start"
    keys :view Enter
    # The cursor starts on the parent folder; the file is the next line.
    keys j
    must_show "$name" -p "$@"
    stop_screen
}

disk='0 "SAMPLE DISK     " PP 2A'
: > "$scratch/empty"
printf 'a line of text\n' > "$scratch/text"
views GAME.D64 "$samples/sample.d64" "$disk" '606 BLOCKS FREE.'
views TAPE.T64 "$samples/sample.t64" 'Name: "SAMPLE TAPE             "' 'HELLO               Normal   PRG  $0801-$0829'
views NAME.P00 "$samples/hello.p00" 'HELLO 1'
views x.Prg "$samples/hello.prg" '10 PRINT "HELLO, WORLD"' '20 GOTO 10'
views tune.SID "$samples/sample.sid" 'Name:       Sample Tune' '3      1       $1000 $1003'
views "new${newline}line.d64" "$samples/sample.d64" "$disk" '606 BLOCKS FREE.'
views ".hidden.d64" "$samples/sample.d64" "$disk"
views "-it's \$x.d64" "$samples/sample.d64" "$disk"
views empty.prg "$scratch/empty" "empty.prg: the file is empty"
views notes.txt "$scratch/text" 'a line of text'

[ "$failed" -eq 0 ] && echo "vifm: all cases passed"
exit "$failed"
