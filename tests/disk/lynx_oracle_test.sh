#!/bin/sh
# Lynx archives against cbmconvert: every file of one that cbmconvert -L
# writes, as petpeek-show --bytes gives it by entry and by name, is the
# file it was made of; every file that cbmconvert -l takes out of the
# tests' own archives (tests/support/write_disks.cpp) is what petpeek-show
# gives; and an archive saved as a PRG on a disk is the archive.
# Usage: lynx_oracle_test.sh PETPEEK_SHOW WRITE_DISKS
set -eu
show=$1
write_disks=$2
# shellcheck source=tests/disk/work.sh
. "${0%/*}/work.sh"

compared=0
same() {
    compared=$((compared + 1))
    cmp -s "$1" "$2" || fail "$3"
}

# Files of one byte short of a block, of exactly one and two blocks, of
# many, a BASIC program and a text; cbmconvert names each by its name
# without the tail, in capitals.
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > basic.prg
awk 'BEGIN { for (i = 0; i < 253; i++) printf "%c", 33 + i % 90 }' > short.prg
awk 'BEGIN { for (i = 0; i < 254; i++) printf "%c", 34 + i % 80 }' > block.prg
awk 'BEGIN { for (i = 0; i < 508; i++) printf "%c", 35 + i % 70 }' > blocks.prg
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "%c", 32 + (i * 13) % 90 }' > long.prg
printf 'HELLO\rWORLD\r' > text.seq
made="basic.prg short.prg block.prg blocks.prg long.prg text.seq"
# shellcheck disable=SC2086 # the names are words
cbmconvert -L made.lnx $made > /dev/null 2>&1
entry=0
for file in $made; do
    entry=$((entry + 1))
    "$show" --bytes --entry "$entry" made.lnx > got || true
    same got "$file" "made.lnx entry $entry: bytes differ from $file"
    name=${file%.*}
    "$show" --bytes made.lnx "$name" > got || true
    same got "$file" "made.lnx $name: bytes differ from $file"
done

# The archive as a PRG on a disk, written by cc1541: its bytes, and its
# files in the disk's report as the archive's own report shows them.
cc1541 -n "lynx disk" -f archive -w made.lnx disk.d64 > /dev/null
"$show" --bytes disk.d64 archive > got || true
same got made.lnx "disk.d64 archive: bytes differ from made.lnx"
"$show" made.lnx > archive.report 2>&1 || true
"$show" disk.d64 > disk.report 2>&1 || true
tail -n +"$(grep -n '^ARCHIVE:$' disk.report | cut -d: -f1)" disk.report | tail -n +2 > inside.report
same inside.report archive.report "disk.d64: the archive's report differs from made.lnx's"

# The tests' own archives, as cbmconvert -l takes their files out.
"$write_disks" .
for archive in built.lnx lynx.prg; do
    rm -rf out
    mkdir out
    (cd out && cbmconvert -N -l "../$archive" > /dev/null 2>&1) || true
    for extracted in out/*; do
        name=${extracted##*/}
        name=${name%.*}
        "$show" --bytes "$archive" "$name" > got || true
        same got "$extracted" "$archive $name: bytes differ from cbmconvert's"
    done
done
"$show" --bytes lynx.d64 archive > got || true
same got built.lnx "lynx.d64 archive: bytes differ from built.lnx"

# Six files twice and the disk's archive and report; five files in each
# of the two built archives, and the archive on the built disk.
[ "$compared" -eq 25 ] || fail "compared $compared files, not 25"
finish "all $compared files alike"
