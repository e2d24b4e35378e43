#!/bin/sh
# A disk through petpeek-preview, in a zip, gzipped and through git's
# textconv: its directory, then each file's report under its name, the
# code's report petpeek's own for the file's bytes (which the extractor
# test checks).
# Usage: preview_test.sh PREVIEW_FOLDER PETPEEK WRITE_DISKS
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2")
needs git
install_preview "$preview" "$petpeek"
"$3" "$scratch/files" || fail "write_disks failed"
PATH="$scratch/bin:$PATH" HOME="$scratch/home" GIT_CONFIG_NOSYSTEM=1 GIT_PAGER=cat LC_ALL=C
export PATH HOME GIT_CONFIG_NOSYSTEM GIT_PAGER LC_ALL
unset XDG_CONFIG_HOME GIT_DIR GIT_WORK_TREE
cd "$scratch/files" || exit 1

# The disk that write_disks builds: BASIC, TEXT and CODE, a BAM of none free.
petpeek-show --bytes built.d81 code > code.prg || fail "no bytes of CODE"
{
    printf '0 "BUILT DISK      " BT 3D\n'
    printf '1    "BASIC"            PRG\n'
    printf '1    "TEXT"             SEQ\n'
    printf '4    "CODE"             PRG\n'
    printf '0 BLOCKS FREE.\n'
    printf '\nBASIC:\n10 PRINT "HI"\n'
    printf '\nTEXT:\nHELLO\nWORLD\n'
    printf '\nCODE:\n'
    petpeek code.prg
} > "$scratch/want"

petpeek-preview built.d81 > "$scratch/out" 2> "$scratch/err"
status=$?
cmp -s "$scratch/out" "$scratch/want" || fail "[petpeek-preview built.d81]: $(diff "$scratch/want" "$scratch/out" | head -20)"
if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then fail "[petpeek-preview built.d81]: status $status, $(cat "$scratch/err")"; fi

# The same disk inside a zip and gzipped: under its list line and name,
# and as itself.
needs zip gzip
zip -q disks.zip built.d81
{ printf '%9s  built.d81\n\nbuilt.d81:\n' 819200; cat "$scratch/want"; } > "$scratch/want.zip"
petpeek-show disks.zip > "$scratch/out" 2>&1 || fail "[disks.zip]: status $?"
cmp -s "$scratch/out" "$scratch/want.zip" || fail "[disks.zip]: $(diff "$scratch/want.zip" "$scratch/out" | head -20)"
gzip -c built.d81 > built.d81.gz
petpeek-show built.d81.gz > "$scratch/out" 2>&1 || fail "[built.d81.gz]: status $?"
cmp -s "$scratch/out" "$scratch/want" || fail "[built.d81.gz]: $(diff "$scratch/want" "$scratch/out" | head -20)"

# git shows the same text, with a changed file's report changing.
git init -q repo && cd repo || exit 1
git config user.name Tester && git config user.email tester@example.invalid
printf '*.[dD]81 diff=c64\n' > .gitattributes
git config diff.c64.textconv 'petpeek-preview --textconv'
cp ../built.d81 disk.d81
if ! git add .gitattributes disk.d81 || ! git commit -q -m disk; then fail "git commit failed"; fi
git show HEAD:disk.d81 > /dev/null || fail "git show failed"
git log -p --format= -- disk.d81 | sed -n 's/^+//p' | sed 1d > "$scratch/log"
cmp -s "$scratch/log" "$scratch/want" || fail "[git log -p]: $(diff "$scratch/want" "$scratch/log" | head -20)"
# The text of the SEQ file changed, in place: WORLD becomes EARTH.
python3 - disk.d81 <<'PYTHON'
import sys
path = sys.argv[1]
image = bytearray(open(path, "rb").read())
at = image.index(b"WORLD\r")
image[at:at + 5] = b"EARTH"
open(path, "wb").write(image)
PYTHON
git diff > "$scratch/diff"
if ! grep -q -x -e '-WORLD' "$scratch/diff" || ! grep -q -x -e '+EARTH' "$scratch/diff"; then
    fail "[git diff]: not the text's change: $(cat "$scratch/diff")"
fi
[ "$failed" -eq 0 ] && echo "disk preview: all cases passed"
exit "$failed"
