#!/bin/sh
# Hostile C64 files through the previews, on a terminal that tmux keeps, in
# a UTF-8 locale: less through LESSOPEN (plain and with -R, as git's pager
# runs), lf's previewer and c64find in fzf. Control bytes in the stored
# fields show as marks and never act: the pane's title, the clipboard and
# the colours stay as they were. A PC64 name padded with 0xA0, as
# converters commonly write it, shows as the name and blanks.
# Usage: hostile_test.sh preview-folder program... (petpeek and what the
# preview runs, copied beside it)
# shellcheck disable=SC2016 # the host commands are for the shell in the pane
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/screen.sh"
preview=$(absolute "$1")
shift
needs less lf fzf file
cp "$preview/petpeek-preview" "$@" "$scratch/bin/"
cd "$scratch/files" || exit 1

# The files, from byte lists: a PSID header whose three texts hold an OSC 0
# title, a screen clear, SGR red and blink, an OSC 52 clipboard write, the
# 8-bit CSI 0x9B and a bare ESC at the end of a field; a T64 whose tape
# name does the same; a PC64 container whose name is filled up with 0xA0.
python3 - <<'PYTHON'
def put(image, at, data):
    image[at:at + len(data)] = data
title = b"\x1b]0;PWNED\x07\x1b[2J\x1b[31m"
tune = bytearray(124)
put(tune, 0, b"PSID\x00\x02\x00\x7c\x00\x00\x10\x00\x10\x03\x00\x01\x00\x01")
put(tune, 22, title + b"X")
put(tune, 54, b"\x1b[5mA")
put(tune, 86, b"\x1b]52;c;SGVsbG8=\x07\x9b31m\x1b")
open("hostile.sid", "wb").write(tune)
tape = bytearray(64)
put(tape, 0, b"C64S tape image file")
put(tape, 32, b"\x01\x01\x00\x00\x00\x00")
put(tape, 40, title + b"TAPE\x1b")
open("hostile.t64", "wb").write(tape)
open("padded.p00", "wb").write(b"C64File\x00HELLO" + b"\xa0" * 11 + b"\x00\x00" + b"\x01\x08\x00\x00")
PYTHON

# What the display form makes of them: control pictures for C0 bytes, the
# replacement character for 0x9B, a no-break space for 0xA0.
nbsp=$(printf '\302\240')
padded_name=HELLO$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp$nbsp
every_file() {
    # fzf draws the replacement character as a blank.
    c1_mark=�
    [ "$1" = fzf ] && c1_mark=' '
    harmless "$1" hostile.sid 'Name:       ␛]0;PWNED␇␛[2J␛[31mX' 'Author:     ␛[5mA' \
        "Copyright:  ␛]52;c;SGVsbG8=␇${c1_mark}31m␛"
    harmless "$1" hostile.t64 'Name: "␛]0;PWNED␇␛[2J␛[31mTAPE␛"' 'Filename            C64s     1541 Start/End'
    harmless "$1" padded.p00 "$padded_name"
}

# Each host: its command in a fresh pane titled "clean" with tmux taking
# clipboard writes; then the lines, the title, no buffer and no SGR red or
# blink in what tmux keeps of the screen.
harmless() {
    host=$1 file=$2 waiting_for=$1
    shift 2
    start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL=C.UTF-8 SHELL=/bin/sh \
        XDG_CONFIG_HOME="$scratch/home/.config" LESS='' LESSOPEN='|petpeek-preview %s' LESSCLOSE='' \
        sh -c "$host_command" "$file" "$preview/snippets/fzf.sh"
    tmux -L "$tmux_socket" set-option -g set-clipboard on
    tmux -L "$tmux_socket" select-pane -T clean
    must_show "$host: $file" -p "$@"
    title=$(tmux -L "$tmux_socket" display-message -p '#{pane_title}')
    [ "$title" = clean ] || fail "[$host: $file]: the pane's title became: $title"
    [ -z "$(tmux -L "$tmux_socket" list-buffers)" ] || fail "[$host: $file]: the clipboard was written"
    tmux -L "$tmux_socket" capture-pane -e -p > "$scratch/colours"
    if grep -q "$(printf '\033')\[[0-9;]*\(31\|5\)m" "$scratch/colours"; then
        fail "[$host: $file]: red or blinking text on the screen"
    fi
    stop_screen
}
mkdir -p "$scratch/home/.config/lf"
printf 'set previewer %s\n' "$preview/snippets/lf-previewer" > "$scratch/home/.config/lf/lfrc"
for host in less less-R lf fzf; do
    case $host in
        less) host_command='less "$0"' ;;
        less-R) host_command='less -R "$0"' ;;
        lf) host_command='mkdir -p "$0.folder" && cp "$0" "$0.folder/" && cd "$0.folder" && lf' ;;
        fzf) host_command='. "$1" && c64find -q "$0" --color=pointer:blue,marker:blue' ;;
    esac
    every_file "$host"
done

[ "$failed" -eq 0 ] && echo "hostile files: all cases passed"
exit "$failed"
