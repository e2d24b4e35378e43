#!/bin/sh
# The bound on a preview and a textconv: the whole report of any file of
# 64 KiB, and of anything longer the first 4 MiB of text, cut after a
# whole line, then one line on what was left out; small in memory, in
# lf's previewer and in git, as the README promises. How long it takes is
# measured in bench/archive_bench.sh.
# Usage: bound_test.sh preview/ build/petpeek
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2")
needs /usr/bin/time git python3 zip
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

# What a cut run must print: the lines of the whole text (standard input)
# that fit the bound (found with its first byte past the bound, so that
# a line that ends right at it stays), then the note: the rest of
# SUBJECT's report is left out, and MEMBERS more members after it in an
# archive, and COMMAND shows all of it. Usage: cut_text SUBJECT MEMBERS COMMAND
cut_text() {
    head -c $((bound + 1)) | sed '$d'
    case $2 in
        0) printf "[the rest of %s's report is left out here; %s shows all of it]\n" "$1" "$3" ;;
        1) printf "[the rest of %s's report and 1 more member are left out here; %s shows all of it]\n" "$1" "$3" ;;
        *) printf "[the rest of %s's report and %s more members are left out here; %s shows all of it]\n" "$1" "$2" "$3" ;;
    esac
}
# The run of a preview against what it must print, status 0 included:
# the cut ends the run as a success. Usage: cut_as WHAT -- preview arguments
cut_as() {
    what=$1
    shift
    petpeek-preview "$@" > "$scratch/out" 2>&1
    status=$?
    cmp -s "$scratch/out" "$scratch/want" ||
        fail "[$what]: not cut as it should be: $(tail -n 2 "$scratch/out" | head -c 300)"
    [ "$status" -eq 0 ] || fail "[$what]: status $status"
}

# 16 MiB of code, gzipped to a few KiB: cut to the bound.
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\xc0" + b"\xea" * (16 * 1024 * 1024 - 2))' > nops.prg
gzip -9 -c nops.prg > nops.prg.gz
"$petpeek" nops.prg | cut_text nops.prg.gz 0 "petpeek-show nops.prg.gz" > "$scratch/want"
cut_as nops.prg.gz nops.prg.gz
# The same as a textconv, and under a name that needs quotes.
mv nops.prg "it's.prg"
"$petpeek" "it's.prg" | cut_text "it's.prg" 0 "petpeek 'it'\\''s.prg'" > "$scratch/want"
cut_as "--textconv it's.prg" --textconv "it's.prg"
rm "it's.prg" nops.prg.gz

# In a zip, the member list and the reports up to the cut inside a.prg's
# (1 MiB of code, over 20 MiB of text); the note counts the claimed
# members after it, and not the text file.
mkdir members
printf '\000\300\352\140' > members/b.prg
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\xc0" + b"\xea" * (1024 * 1024))' > members/a.prg
printf 'a line of text\n' > members/notes.txt
cp members/b.prg members/c.prg
cp members/b.prg members/d.prg
# zip_cut MEMBERS-AFTER-A MEMBER...: the zip of the members in that order.
zip_cut() {
    after=$1
    shift
    rm -f big.zip
    (cd members && zip -q ../big.zip "$@")
    {
        for member in "$@"; do
            printf '%9s  %s\n' "$(wc -c < "members/$member")" "$member"
        done
        for member in "$@"; do
            case $member in *.prg) ;; *) continue ;; esac
            printf '\n%s:\n' "$member"
            (cd members && "$petpeek" "$member")
            [ "$member" != a.prg ] || break
        done
    } | cut_text a.prg "$after" "petpeek-show big.zip" > "$scratch/want"
    cut_as "big.zip of $*" big.zip
}
zip_cut 2 b.prg a.prg notes.txt c.prg d.prg
zip_cut 1 notes.txt a.prg c.prg
zip_cut 0 b.prg c.prg a.prg notes.txt
rm -r members big.zip

# A cut in a member's short report that starts just before the bound,
# after code, and is followed by one more member: the note names the
# member whose report the cut falls in, though stdio may hold all of that
# report when the next member begins. A BASIC listing, and a disk whose
# report ends with a text file.
mkdir members
python3 - <<'PYTHON'
# Code whose disassembly ends some 1500 bytes before the bound.
open("members/code.prg", "wb").write(b"\x00\xc0" + b"\xea" * 183005)
# 14 lines of REM and 200 letters each, linked at $0801.
lines, address = b"", 0x0801
for number in range(14):
    body = bytes([0x8F]) + b"A" * 200 + b"\x00"
    address += 4 + len(body)
    lines += address.to_bytes(2, "little") + number.to_bytes(2, "little") + body
open("members/basic.prg", "wb").write(b"\x01\x08" + lines + b"\x00\x00")
# A 35-track disk with one SEQ file of 25 lines of 99 letters, its chain
# from track 1 sector 0 on, and its entry at 18/1.
disk = bytearray(683 * 256)
text = b"".join(b"B" * 99 + b"\r" for _ in range(25))
pieces = [text[at:at + 254] for at in range(0, len(text), 254)]
for index, piece in enumerate(pieces):
    at = index * 256
    last = index + 1 == len(pieces)
    disk[at:at + 2] = bytes([0, len(piece) + 1]) if last else bytes([1 + (index + 1) // 21, (index + 1) % 21])
    disk[at + 2:at + 2 + len(piece)] = piece
directory = 358 * 256
disk[directory:directory + 2] = b"\x00\xff"
entry = directory
disk[entry + 2:entry + 5] = bytes([0x81, 1, 0])
disk[entry + 5:entry + 21] = b"TEXT".ljust(16, b"\xa0")
disk[entry + 30:entry + 32] = len(pieces).to_bytes(2, "little")
header = 357 * 256
disk[header + 0x90:header + 0xA0] = b"TEXTS".ljust(16, b"\xa0")
open("members/texts.d64", "wb").write(disk)
PYTHON
printf '\000\300\352\140' > members/last.prg
# last_piece_cut MEMBER: the zip of code.prg, MEMBER and last.prg, whose
# cut must fall in MEMBER's report, which its note names.
last_piece_cut() {
    rm -f last.zip
    (cd members && zip -q ../last.zip code.prg "$1" last.prg)
    petpeek-show last.zip > "$scratch/whole"
    # The member starts less than 4 KiB before the bound, the next one
    # less than 4 KiB after it.
    before=$(grep -b -F -x "$1:" "$scratch/whole" | cut -d: -f1)
    after=$(grep -b -F -x "last.prg:" "$scratch/whole" | cut -d: -f1)
    if [ "$before" -ge "$bound" ] || [ "$before" -le $((bound - 4096)) ] ||
        [ "$after" -le $((bound + 1)) ] || [ "$after" -ge $((bound + 4096)) ]; then
        fail "[$1]: the bound is not in its report ($before, $after)"
    fi
    cut_text "$1" 1 "petpeek-show last.zip" < "$scratch/whole" > "$scratch/want"
    cut_as "last.zip with $1" last.zip
}
last_piece_cut basic.prg
last_piece_cut texts.d64
rm -r members last.zip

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
# The note is the last line that the diff adds.
grep -Fqx "+[the rest of big.prg's report is left out here; petpeek big.prg shows all of it]" "$scratch/out" ||
    fail "[git log -p]: no note"
cd .. || exit 1

[ "$failed" -eq 0 ] && echo "bound: all cases passed"
exit "$failed"
