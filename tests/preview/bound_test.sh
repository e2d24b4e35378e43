#!/bin/sh
# The bound on a preview and a textconv: the whole report of any file of
# 64 KiB, and of anything longer the first 4 MiB of text, cut after a
# whole line, then one line on what was left out; quick, and small in
# memory, in lf's previewer and in git, as the README promises.
# Usage: bound_test.sh preview/ build/petpeek [milliseconds]
# The time limit, 3000 ms by default, is for optimized builds; a slower
# build (sanitizers, Debug) passes a larger one.
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") time_limit=${3:-3000}
needs /usr/bin/time git python3
install_preview "$preview" "$petpeek"
cp "$preview/snippets/lf-previewer" "$scratch/bin/"
PATH=$scratch/bin:$PATH
LC_ALL=C.UTF-8
export PATH LC_ALL
cd "$scratch/files" || exit 1
bound=4194304

# Files of 64 KiB whose reports are the longest there are: programs of
# one opcode, which disassemble to the most lines (of every byte value,
# RTS gives the most text: an empty line after each), an undocumented
# one and two others; and a BASIC program of keyword tokens up to $FFFF,
# which lists to the most text.
python3 - <<'PYTHON'
for value in (0x60, 0x02, 0xEA, 0x00):
    open("op%02x.prg" % value, "wb").write(b"\x00\xc0" + bytes([value]) * 65534)
# Lines of 250 keyword tokens each, linked one after the other at $0801.
lines, address = b"", 0x0801
while 0x0801 + len(lines) + 2 * 256 <= 0xFFFF:
    body = bytes([0xC5]) * 250 + b"\x00"
    address += 4 + len(body)
    lines += address.to_bytes(2, "little") + (len(lines) // 256).to_bytes(2, "little") + body
open("tokens.prg", "wb").write(b"\x01\x08" + lines + b"\x00\x00")
PYTHON
longest=0
for file in op*.prg tokens.prg; do
    # The whole report, in the C64's view that the preview gives: the
    # C64 lists the 255-byte lines that petpeek stops at.
    petpeek-show "$file" > "$scratch/want"
    petpeek-preview "$file" > "$scratch/out" 2>&1
    cmp -s "$scratch/out" "$scratch/want" || { fail "[$file]: the report of 64 KiB is not whole"; break; }
    size=$(wc -c < "$scratch/want")
    [ "$size" -le "$longest" ] || longest=$size
done
# Room to spare: the longest is under half the bound.
[ "$longest" -lt $((bound / 2)) ] || fail "the longest report of 64 KiB takes $longest bytes"

# What a cut report must be: the lines of the whole report that fit the
# bound, then the note with the count of bytes and lines left out.
cut_report() {
    "$petpeek" "$1" > "$scratch/whole"
    head -c "$bound" "$scratch/whole" | sed '$d' > "$scratch/want"
    shown=$(wc -c < "$scratch/want")
    total=$(wc -c < "$scratch/whole")
    lines=$(($(wc -l < "$scratch/whole") - $(wc -l < "$scratch/want")))
    printf '[%s more bytes in %s lines left out here; %s %s shows all of it]\n' \
        $((total - shown)) "$lines" "$2" "$3" >> "$scratch/want"
}

# 16 MiB of code, gzipped to a few KiB: under 3 s, cut to the bound.
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\xc0" + b"\xea" * (16 * 1024 * 1024 - 2))' > nops.prg
cut_report nops.prg petpeek nops.prg
gzip -9 -c nops.prg > nops.prg.gz
# The processor's time, which other work on the machine does not stretch.
/usr/bin/time -f '%U %S' -o "$scratch/time" petpeek-preview nops.prg.gz > "$scratch/out" 2>&1
took=$(tail -n 1 "$scratch/time" | awk '{ printf "%d", ($1 + $2) * 1000 }')
sed '$s/petpeek nops.prg/petpeek-show nops.prg.gz/' "$scratch/want" > "$scratch/want.gz"
cmp -s "$scratch/out" "$scratch/want.gz" ||
    fail "[nops.prg.gz]: not cut as it should be: $(tail -n 2 "$scratch/out" | head -c 300)"
[ "$took" -lt "$time_limit" ] || fail "[nops.prg.gz]: took $took ms of processor time"
# The same as a textconv, and under a name that needs quotes.
cp nops.prg "it's.prg"
cut_report "it's.prg" petpeek "'it'\\''s.prg'"
petpeek-preview --textconv "it's.prg" > "$scratch/out" 2>&1
cmp -s "$scratch/out" "$scratch/want" || fail "[--textconv it's.prg]: not cut as it should be: $(tail -n 1 "$scratch/out")"
rm nops.prg "it's.prg"

# lf's previewer on a sparse file of 500 MB: one line, in little memory.
truncate -s 500M huge.prg
/usr/bin/time -f %M -o "$scratch/rss" lf-previewer "$PWD/huge.prg" 80 30 0 0 > "$scratch/out" 2>&1
printf '%s: not shown: it is more than 16 MiB\n' "$PWD/huge.prg" > "$scratch/want"
cmp -s "$scratch/out" "$scratch/want" || fail "[huge.prg in lf]: $(head -c 300 "$scratch/out")"
rss=$(tail -n 1 "$scratch/rss")
[ "$rss" -lt 65536 ] || fail "[huge.prg in lf]: $rss KiB"
rm huge.prg

# git log -p on a program of 16 MiB with the README's recipe: under
# 150 MB, the largest process of the run.
git init -q repo
cd repo || exit 1
git config user.email t@invalid && git config user.name t
git config diff.c64.textconv 'petpeek-preview --textconv'
git config diff.c64.cachetextconv true
echo '*.prg diff=c64' > .gitattributes
python3 -c 'import os, sys; sys.stdout.buffer.write(b"\x00\xc0" + os.urandom(16 * 1024 * 1024 - 2))' > big.prg
git add . && git commit -q -m one
/usr/bin/time -f %M -o "$scratch/rss" git log -p > "$scratch/out" 2>&1
rss=$(tail -n 1 "$scratch/rss")
[ "$rss" -lt 153600 ] || fail "[git log -p]: $rss KiB"
grep -q 'left out here; petpeek big.prg shows all of it]$' "$scratch/out" || fail "[git log -p]: no note"
cd .. || exit 1

[ "$failed" -eq 0 ] && echo "bound: all cases passed"
exit "$failed"
