#!/bin/sh
# petpeek-catalog on a terminal that tmux keeps, with a name that would set
# the pane's title, ring, move the cursor, start a CSI in its C1 form and
# hold a byte of no UTF-8: update's progress and summary, find's lines,
# --json, dupes and the errors that quote a query, an option or a file
# show it in the display form; -0 refuses the terminal. The pane's title,
# colours and clipboard stay as they were.
# Usage: terminal_test.sh build/petpeek-catalog
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/../terminal/pane.sh"
catalog=$(absolute "$1")
needs tmux python3
files=$scratch/files
catalogue=$scratch/catalogue.sqlite

# ESC ] 0 ; PWNED BEL sets the title; BS and CR move the cursor; U+009B
# (C2 9B) is CSI, and 31m after it turns text red; 0xFF is no UTF-8.
name=$(printf '\033]0;PWNED\007\b\r\302\23331m\377')
# Its display form in UTF-8: the control pictures of ESC, BEL, BS and CR;
# U+009B, a C1 control, as the one mark of the C1 bytes, U+FFFD; 0xFF as
# ÿ. In a locale that is not UTF-8, ? for each character outside
# printable ASCII. In JSON, each control escaped, U+009B too, and 0xFF as
# surrogateescape reads it.
shown=$(printf '\342\220\233]0;PWNED\342\220\207\342\220\210\342\220\215\357\277\27531m\303\277')
ascii='?]0;PWNED????31m?'
# Two controls, too short a word for the query language, and the bytes
# past ASCII of the name, which FTS5 takes for a column's name.
short=$(printf '\033\007') column=$(printf '\302\23331m\377')
json='\u001b]0;PWNED\u0007\u0008\u000d\u009b31m\udcff'
hex=611b5d303b50574e454407080dc29b33316dff2e707267

# BASIC at $0801: 10 PRINT "ELITE" (0x99 is PRINT), and a twin of it.
mkdir "$files/$name" "$scratch/many" "$scratch/many/$name"
printf '\001\010\017\010\012\000\231 "ELITE"\000\000\000' > "$files/$name/a$name.prg"
cp "$files/$name/a$name.prg" "$files/elite.prg"
printf 'PK\003\004 not really' > "$files/$name/b$name.zip"
digests=$(python3 -c 'import hashlib, sys, zlib; d = open(sys.argv[1], "rb").read(); print(hashlib.sha1(d).hexdigest(), "%08x" % zlib.crc32(d))' "$files/elite.prg")
sha1=${digests% *} crc32=${digests#* }

# The screen that a text makes on the pane, 120 columns wide: tabs to the
# next stop of eight, long lines wrapped; every character of the display
# form takes one column.
rows() {
    python3 -c '
import sys
for line in sys.stdin.buffer.read().decode("utf-8").split("\n")[:-1]:
    line = line.expandtabs(8)
    for at in range(0, max(len(line), 1), 120):
        print(line[at:at + 120].rstrip())' > "$scratch/want"
}

# A script for the pane, so that no shell but sh reads the name.
script() { printf '%s\n' "$@" "echo END" > "$scratch/run.sh"; }

# update: the progress line names the folder being read in the ASCII
# form while it works, and the summary names the damaged zip. 40 links to
# the issue's tape of 65,535 entries at one offset, each read until its
# budget is spent, keep the first update busy long enough to be seen.
python3 - "$scratch/many/$name/bomb.t64" <<'PYTHON'
import struct, sys
N = 65535
h = b'C64 tape image file'.ljust(32, b'\0') + struct.pack('<HHH', 0x200, 0, N) + b'\0\0' + b'T'.ljust(24, b' ')
h += b''.join(struct.pack('<BBHHHI4x', 1, 0x82, 0x801, 0x800, 0, 64) + (b'S%05d' % i).ljust(16) for i in range(N))
open(sys.argv[1], 'wb').write(h)
PYTHON
i=0
while [ "$i" -lt 40 ]; do
    ln "$scratch/many/$name/bomb.t64" "$scratch/many/$name/b$i.t64"
    i=$((i + 1))
done
script "export LC_ALL=C.UTF-8" \
    "'$catalog' --catalogue '$scratch/many.sqlite' update --jobs 1 '$scratch/many' > /dev/null" \
    "'$catalog' --catalogue '$catalogue' update '$files'; echo status=\$?"
# As run_in_pane runs it, with the screen read while the update works.
pane kill-server 2>/dev/null
runs=$((runs + 1))
socket=petpeek-terminal-$$-$runs
pane new-session -d -x 120 -y 60 "sh '$scratch/run.sh'; sleep 60" || fail "tmux did not start"
pane set-option -g set-clipboard on
pane select-pane -T KEEP
progress_seen=false
tries=0
until pane capture-pane -p > "$scratch/screen" && grep -q '^END$' "$scratch/screen"; do
    grep -E '^[0-9]+ files, [0-9]+/s, ' "$scratch/screen" | grep -qF "/many/$ascii" && progress_seen=true
    tries=$((tries + 1))
    ! waited_out "$tries" "$scratch/screen" $((wait_tries * 2)) || { fail "update did not end"; break; }
    sleep 0.05
done
"$progress_seen" || fail "[update] no progress line with the folder's ASCII form seen"
printf '%s\n' "3 added, 0 changed, 0 dropped, 0 unchanged; 1 unreadable: $files/$shown/b$shown.zip (not shown: damaged, truncated or not an archive of its kind)" \
    "status=0" END | rows
expect_screen "update"

# find in each locale's form, --json, and -0, which refuses the terminal.
script "export LC_ALL=C.UTF-8" \
    "'$catalog' --catalogue '$catalogue' find name:PWNED; echo status=\$?" \
    "LC_ALL=C '$catalog' --catalogue '$catalogue' find name:PWNED; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' find --json name:PWNED; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' find -0 name:PWNED; echo status=\$?"
run_in_pane "sh '$scratch/run.sh'"
tab=$(printf '\t')
printf '%s\n' "$files/$shown/a$shown.prg${tab}basic${tab}a$shown.prg" status=0 \
    "$files/$ascii/a$ascii.prg${tab}basic${tab}a$ascii.prg" status=0 \
    "{\"path\":\"$files/$json/a$json.prg\",\"inner\":\"\",\"kind\":\"basic\",\"name\":\"a$shown.prg\",\"name_ascii\":\"a$ascii.prg\",\"name_hex\":\"$hex\",\"size\":18,\"type\":\"\",\"blocks\":null,\"load_address\":2049,\"disk\":\"\",\"disk_id\":\"\",\"tune\":\"\",\"author\":\"\",\"released\":\"\",\"sha1\":\"$sha1\",\"crc32\":\"$crc32\",\"class\":\"\",\"description\":\"\"}" \
    status=0 \
    "petpeek-catalog: -0 writes each path's bytes: send them to a file or a pipe" status=1 END | rows
expect_screen "find"

# dupes, problems, the errors that quote the query, an option, a
# catalogue and a folder, and a merge of a catalogue by the name.
script "export LC_ALL=C.UTF-8" \
    "'$catalog' --catalogue '$catalogue' dupes; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' problems; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' update '$files/gone$name' > /dev/null; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' find 'name:$short'; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' find '$column:ELITE'; echo status=\$?" \
    "'$catalog' --catalogue '$catalogue' find '--$name' x; echo status=\$?" \
    "'$catalog' --catalogue '$scratch/o$name.sqlite' find x; echo status=\$?" \
    "cp '$catalogue' '$scratch/m$name.sqlite'" \
    "'$catalog' --catalogue '$catalogue' merge '$scratch/m$name.sqlite'; echo status=\$?"
run_in_pane "sh '$scratch/run.sh'"
printf '%s\n' "$sha1  $crc32  18 bytes" "    $files/$shown/a$shown.prg" "    $files/elite.prg" status=0 \
    "$files/$shown/b$shown.zip (not shown: damaged, truncated or not an archive of its kind)" status=0 \
    "petpeek-catalog: $files/gone$shown: No such file or directory" status=1 \
    "petpeek-catalog: a word of the query language needs three characters or more: name:$(printf '\342\220\233\342\220\207') (a name given alone, without column:, AND, OR, NOT or quotes, is found in the names as typed)" status=2 \
    "petpeek-catalog: malformed query: no such column: $(printf '\357\277\27531m\303\277'); the columns are name, disk, disk_id, tune, author, released, basic, class and description" status=2 \
    "petpeek-catalog: unknown option --$shown" status=2 \
    "petpeek-catalog: no catalogue at $scratch/o$shown.sqlite; make one with: petpeek-catalog update DIR..." \
    status=1 "$scratch/m$shown.sqlite: 3 files merged" status=0 END | rows
expect_screen "dupes and errors"

finish "petpeek-catalog on a terminal"
