#!/bin/sh
# petpeek-catalog with what reads its output: find --json parsed by
# Python's json module (a path of no valid UTF-8 and a name with ESC come
# back as the same bytes through os.fsencode), the manual page's fzf
# recipe in the real fzf on a terminal that tmux keeps, each hit shown by
# petpeek-preview beside the list and picked whole, NUL-ended, and
# update's progress line on that terminal.
# Usage: hosts_test.sh build/petpeek-catalog build/petpeek preview-folder
# shellcheck disable=SC2016 # the commands are for the shells that tmux starts
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/../preview/screen.sh"
catalog=$(absolute "$1") petpeek=$(absolute "$2") preview=$(absolute "$3")
needs fzf python3 tmux
install_preview "$preview" "$petpeek"
cp "$catalog" "$scratch/bin/"
files=$scratch/files
catalogue=$scratch/catalogue.sqlite

# BASIC at $0801: 10 PRINT "ELITE" (0x99 is PRINT), and 10 POKE53280,0
# (0x97 is POKE), each line linked to the next, then the end link.
mkdir "$files/games" "$files/odd"
printf '\001\010\017\010\012\000\231 "ELITE"\000\000\000' > "$files/games/elite.prg"
printf '\001\010\016\010\012\000\22753280,0\000\000\000' > "$files/odd/border$(printf '\033\377').prg"
# A 1541 disk holding ZORK, 10 PRINT "ZORK", in track 17 sector 0; its
# directory in 18/1, which the header's link names.
mkdir "$files/disks"
python3 - "$files/disks/adventure.d64" <<'PYTHON'
import sys
image = bytearray(174848)
def block(track, sector):
    return ((track - 1) * 21 + sector) * 256 if track <= 17 else (357 + (track - 18) * 19 + sector) * 256
image[block(18, 0):block(18, 0) + 2] = bytes([18, 1])
image[block(18, 0) + 0x90:block(18, 0) + 0xA0] = b'ADVENTURE'.ljust(16, b'\xa0')
entry = block(18, 1)
image[entry:entry + 2] = bytes([0, 255])
image[entry + 2:entry + 5] = bytes([0x82, 17, 0])
image[entry + 5:entry + 21] = b'ZORK'.ljust(16, b'\xa0')
image[entry + 30] = 1
program = bytes([1, 8, 14, 8, 10, 0, 0x99, 32]) + b'"ZORK"' + bytes([0, 0, 0])
image[block(17, 0):block(17, 0) + 2 + len(program)] = bytes([0, len(program) + 1]) + program
open(sys.argv[1], 'wb').write(image)
PYTHON
PATH=$scratch/bin:$PATH
export PATH
out=$(petpeek-catalog --catalogue "$catalogue" update "$files")
[ "$out" = "3 added, 0 changed, 0 dropped, 0 unchanged" ] || fail "update said: $out"

# --json: one object a line, every field of the issue's list there.
petpeek-catalog --catalogue "$catalogue" find --json 'POKE53280 OR ELITE' > "$scratch/json" || fail "find --json failed"
python3 - "$scratch/json" "$files" <<'PYTHON' || fail "--json: see above"
import json, os, sys
lines = open(sys.argv[1], "rb").read().decode("utf-8").splitlines()
objects = [json.loads(line) for line in lines]
files = sys.argv[2]
assert [o["kind"] for o in objects] == ["basic", "basic"], objects
elite, border = objects
assert elite["path"] == files + "/games/elite.prg", elite
assert elite["inner"] == "" and elite["name"] == "elite.prg" and elite["load_address"] == 0x0801, elite
assert elite["size"] == 18 and elite["blocks"] is None, elite
import hashlib, zlib
data = open(elite["path"], "rb").read()
assert elite["sha1"] == hashlib.sha1(data).hexdigest(), elite
assert elite["crc32"] == "%08x" % zlib.crc32(data), elite
# The path's bytes, not valid UTF-8, back through surrogateescape.
raw = os.fsencode(border["path"])
assert raw == os.fsencode(files) + b"/odd/border\x1b\xff.prg", raw
assert os.path.isfile(raw)
assert bytes.fromhex(border["name_hex"]) == b"border\x1b\xff.prg", border
# The display form: ESC as its control picture, 0xFF as Latin-1 shows it.
assert border["name"] == "border\u241b\u00ff.prg", border["name"]
for key in ("type", "disk", "disk_id", "tune", "author", "released"):
    assert border[key] == "", (key, border)
PYTHON

# The recipe, as the manual page gives it, in fzf: the hit's report in the
# preview pane, and the path picked, NUL-ended.
# Usage: picked QUERY SHOWN PATH: the one hit of QUERY shows SHOWN in the
# pane, and Enter picks PATH.
locale=C.UTF-8
picked() {
    rm -f "$scratch/picked"
    start_screen env HOME="$scratch/home" PATH="$PATH" TERM=xterm LC_ALL="$locale" SHELL=/bin/sh \
        sh -c 'petpeek-catalog --catalogue "$0" find -0 "$2" | SHELL=/bin/sh fzf --read0 --print0 --preview "petpeek-preview {}" > "$1"' \
        "$catalogue" "$scratch/picked" "$1"
    # The one hit (fzf cuts a long path short in its list), its report beside it.
    must_show "fzf: $1" -p "$2" '1/1 '
    keys Enter
    tries=0
    until [ -s "$scratch/picked" ] || [ "$tries" -gt "$wait_tries" ]; do sleep 0.1; tries=$((tries + 1)); done
    printf '%s\0' "$3" | cmp -s - "$scratch/picked" || fail "fzf picked $(od -c "$scratch/picked" | head -3)"
    stop_screen
}
picked ELITE '10 PRINT "ELITE"' "$files/games/elite.prg"
# A hit on a disk: -0 gives its disk's path, whose report shows it.
picked name:ZORK '10 PRINT "ZORK"' "$files/disks/adventure.d64"

# On a terminal, update shows a progress line on standard error while it
# works (files done, their rate, the folder being read) and leaves only
# its summary behind. 10,000 links to one program, in 100 folders, make
# it last long enough for tmux to show the line on a busy machine too.
mkdir "$files/many" "$files/many/box0"
i=0
while [ "$i" -lt 100 ]; do
    ln "$files/games/elite.prg" "$files/many/box0/copy$i.prg"
    i=$((i + 1))
done
i=1
while [ "$i" -lt 100 ]; do
    cp -al "$files/many/box0" "$files/many/box$i"
    i=$((i + 1))
done
start_screen env PATH="$PATH" TERM=xterm LC_ALL="$locale" \
    sh -c 'petpeek-catalog --catalogue "$0" update --jobs 1 "$1"; echo "[status $?]"; sleep 600' \
    "$scratch/progress.sqlite" "$files/many"
progress_seen=false
tries=0
until grep -q '\[status' "$scratch/screen" 2>/dev/null || [ "$tries" -gt $((wait_tries * 2)) ]; do
    screen > "$scratch/screen"
    # tmux leaves out the blank at the end of the first line, drawn
    # before any folder is read.
    grep -Eq "^[0-9]+ files, [0-9]+/s,( $files/many(/box[0-9]+)?)?$" "$scratch/screen" && progress_seen=true
    tries=$((tries + 1))
    sleep 0.05
done
"$progress_seen" || fail "update on a terminal: no progress line seen"
must_show "update on a terminal" "10000 added, 0 changed, 0 dropped, 0 unchanged" "[status 0]"
[ "$(grep -c . "$scratch/screen")" -eq 2 ] || { fail "update on a terminal left more than its summary"; sed 's/^/    | /' "$scratch/screen"; }
stop_screen

[ "$failed" -eq 0 ] && echo "petpeek-catalog hosts: all cases passed"
exit "$failed"
