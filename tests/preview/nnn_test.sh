#!/bin/sh
# nnn with the live preview plug-in set up as its comment says, inside
# tmux: the pane beside nnn shows petpeek's report for the hovered C64
# file in any case and under a hostile name, text as text, and for a PNG
# only a note on its type.
# Usage: nnn_test.sh preview-folder build/petpeek build/samples
# shellcheck disable=SC2016 # dollar signs in quotes are the reports' own
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/screen.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
needs nnn file
install_preview "$preview" "$petpeek"
mkdir -p "$scratch/home/.config/nnn/plugins"
cp "$preview/snippets/nnn-preview" "$scratch/home/.config/nnn/plugins/petpeek-preview"

printf 'first text line\nsecond text line\n' > "$scratch/text"
# UTF-8 text with an SGR sequence in it.
printf 'Gr\303\274\303\237e \033[31mred\n' > "$scratch/greeting"
make_png "$scratch/png"

# Each case: a folder with a subfolder, which nnn lists first, and the
# file; the pane opens, the cursor moves onto the file, and the lines
# (the samples' reports as README.md documents them) must show there.
# With first=true the folder holds only the file, on which the cursor
# stands when the pane opens.
first=false
previews() {
    name=$1 content=$2
    shift 2
    next_case_folder
    "$first" || mkdir "$folder/a folder"
    cp "$content" "$folder/$name"
    pane=
    start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL="$locale" \
        NNN_PLUG='p:petpeek-preview' NNN_FIFO="$scratch/nnn.fifo" nnn "$folder"
    shows -p "$folder" || fail "[$name]: nnn did not start"
    keys '\;'
    keys p
    pane=:0.1
    tries=0
    until screen > /dev/null 2>&1 && tmux -L "$tmux_socket" list-panes | grep -q '^1:'; do
        tries=$((tries + 1))
        ! waited_out "$tries" /dev/null || { fail "[$name]: no preview pane"; break; }
        sleep 0.1
    done
    "$first" || keys -t :0.0 j
    must_show "$name" -p "$@"
    stop_screen
}

locale=C.UTF-8
previews GAME.D64 "$samples/sample.d64" '0 "SAMPLE DISK     " PP 2A' '606 BLOCKS FREE.'
previews tape.t64 "$samples/sample.t64" 'Name: "SAMPLE TAPE             "' 'HELLO               Normal   PRG  $0801-$0829'
previews NAME.p00 "$samples/hello.p00" 'HELLO 1'
previews "-x \$y 'z'.Prg" "$samples/hello.prg" '10 PRINT "HELLO, WORLD"' '20 GOTO 10'
previews notes.txt "$scratch/text" 'first text line' 'second text line'
previews picture.png "$scratch/png" 'not text: image/png'
first=true
previews first.d64 "$samples/sample.d64" '0 "SAMPLE DISK     " PP 2A'
first=false
# Text keeps its letters in UTF-8 and only printable ASCII in C; its
# control characters never reach the terminal.
previews greeting.txt "$scratch/greeting" 'Grüße  [31mred'
locale=C
previews greeting.txt "$scratch/greeting" 'Gr????e ?[31mred'

[ "$failed" -eq 0 ] && echo "nnn: all cases passed"
exit "$failed"
