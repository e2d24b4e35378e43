#!/bin/sh
# nnn with both plug-ins set up as the guide says, in one NNN_PLUG, inside
# tmux: the live preview pane beside nnn shows petpeek's report for the
# hovered C64 file in any case and under a hostile name, text as text, and
# for a PNG only a note on its type, and of a report or a text whose lines
# wrap, its first lines, on terminals of 80 by 24 and 100 by 40; the
# pager plug-in shows the report in less.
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
cp "$preview/snippets/nnn-plugin" "$scratch/home/.config/nnn/plugins/petpeek"
# The guide's one export for both (two exports would leave only the last).
plugins='p:petpeek-preview;c:petpeek'

printf 'first text line\nsecond text line\n' > "$scratch/text"
# UTF-8 text with an SGR sequence in it.
printf 'Gr\303\274\303\237e \033[31mred\n' > "$scratch/greeting"
make_png "$scratch/png"

# Each case: a folder with a subfolder, which nnn lists first, and the
# file; the pane opens, the cursor moves onto the file, and the lines
# (the samples' reports as README.md and doc/guide.md show them) must show there.
# With alone=true the folder holds only the file, on which the cursor
# stands when the pane opens.
alone=false
previews() {
    name=$1 content=$2
    shift 2
    next_case_folder
    "$alone" || mkdir "$folder/a folder"
    cp "$content" "$folder/$name"
    pane=
    start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL="$locale" \
        NNN_PLUG="$plugins" NNN_FIFO="$scratch/nnn.fifo" nnn "$folder"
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
    "$alone" || keys -t :0.0 j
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
alone=true
previews first.d64 "$samples/sample.d64" '0 "SAMPLE DISK     " PP 2A'
alone=false
# Text keeps its letters in UTF-8 and only printable ASCII in C; its
# control characters never reach the terminal.
previews greeting.txt "$scratch/greeting" 'Grüße  [31mred'
locale=C
previews greeting.txt "$scratch/greeting" 'Gr????e ?[31mred'

# Lines that wrap in the pane: a BASIC program of 40 lines of 26 to 90
# characters, and a UTF-8 text of such lines with a tab, which the pane
# shows as a blank. Each is written with the lines that it shows (the
# C64's listing: the line number, PRINT for the token 0x99, and the text
# after it), which the pane must wrap at its width and keep from the top,
# as many rows as it has but the cursor's.
python3 - "$scratch" <<'PYTHON'
import sys
scratch = sys.argv[1]
program, listing, address = bytearray(b"\x01\x08"), [], 0x0801
for n in range(1, 41):
    letters = chr(65 + n % 26) * (15 + n * 13 % 55)
    text = b'\x99 "' + letters.encode() + b'"'
    address += 5 + len(text)
    program += address.to_bytes(2, "little") + (n * 10).to_bytes(2, "little") + text + b"\0"
    listing.append(f'{n * 10} PRINT "{letters}"')
open(f"{scratch}/long.prg", "wb").write(program + b"\0\0")
open(f"{scratch}/long.prg.shown", "w").write("".join(line + "\n" for line in listing))
lines = [f"{n} " + "\u00fc" * (n * 7 % 90) + "\tend" for n in range(1, 41)]
open(f"{scratch}/long.txt", "w", encoding="utf-8").write("".join(line + "\n" for line in lines))
open(f"{scratch}/long.txt.shown", "w").write("".join(line.replace("\t", " ") + "\n" for line in lines))
PYTHON
# The rows of a pane of the size given, from the lines a file shows.
pane_rows() { # shown-lines columns rows
    python3 - "$@" <<'PYTHON'
import sys
shown, columns, rows = open(sys.argv[1], encoding="utf-8").read().splitlines(), int(sys.argv[2]), int(sys.argv[3])
wrapped = [line[at:at + columns] for line in shown for at in range(0, max(len(line), 1), columns)]
print("".join(row.rstrip(" ") + "\n" for row in wrapped[:rows - 1]), end="")
PYTHON
}
wraps() { # columns rows name
    screen_columns=$1 screen_rows=$2
    next_case_folder
    cp "$scratch/$3" "$folder/$3"
    pane=
    start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL=C.UTF-8 \
        NNN_PLUG="$plugins" NNN_FIFO="$scratch/nnn.fifo" nnn "$folder"
    shows -p "$folder" || fail "[$3 at $1x$2]: nnn did not start"
    keys '\;'
    keys p
    pane=:0.1
    must_show "$3 at $1x$2" -p "$(head -n 1 "$scratch/$3.shown" | cut -c 1-10)"
    size=$(tmux -L "$tmux_socket" display-message -p -t :0.1 '#{pane_width} #{pane_height}')
    pane_rows "$scratch/$3.shown" "${size% *}" "${size#* }" > "$scratch/want"
    tries=0
    until screen | sed 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' > "$scratch/screen" &&
        cmp -s "$scratch/want" "$scratch/screen"; do
        tries=$((tries + 1))
        if waited_out "$tries" "$scratch/screen"; then
            fail "[$3 at $1x$2, a pane of $size] the first lines are not on the screen as wrapped:
$(diff "$scratch/want" "$scratch/screen")"
            break
        fi
        sleep 0.1
    done
    stop_screen
    screen_columns=120 screen_rows=40
}
wraps 80 24 long.prg
wraps 100 40 long.prg
wraps 80 24 long.txt
wraps 100 40 long.txt

# The pager plug-in on the same set-up: ; c on the hovered disk.
locale=C.UTF-8
next_case_folder
cp "$samples/sample.d64" "$folder/GAME.D64"
pane=
start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL="$locale" PAGER=less \
    NNN_PLUG="$plugins" NNN_FIFO="$scratch/nnn.fifo" nnn "$folder"
shows -p "$folder" || fail "[pager]: nnn did not start"
keys '\;'
keys c
must_show "pager, ; c" '0 "SAMPLE DISK     " PP 2A' '606 BLOCKS FREE.'
stop_screen

[ "$failed" -eq 0 ] && echo "nnn: all cases passed"
exit "$failed"
