#!/bin/sh
# The bytes of every file on disks made by cc1541 and by the tests, as
# petpeek-show --bytes writes them, against what cbmconvert extracts.
# Usage: oracle_test.sh PETPEEK_SHOW WRITE_DISKS
set -eu
show=$1
write_disks=$2
# shellcheck source=tests/disk/work.sh
. "${0%/*}/work.sh"

# Files of one sector, of many, and of a text.
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > basic.prg
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "%c", 32 + (i * 13) % 90 }' > long.prg
printf 'HELLO\rWORLD\r' > text.seq
awk 'BEGIN { for (i = 0; i < 600; i++) printf "%c", 65 + i % 26 }' > records.rel
for image in cc.d64 cc.d71 cc.d81; do
    cc1541 -n "cc disk" -f basic -w basic.prg -f long -w long.prg -f text -T SEQ -w text.seq \
        -f user -T USR -w text.seq -f records -T REL -w records.rel "$image" > /dev/null
done
"$write_disks" .

compared=0
for image in cc.d64 cc.d71 cc.d81 built.d64 built.d71 built.d81 art.d64; do
    rm -rf out
    mkdir out
    # cbmconvert names each file by its C64 name and type; it warns on
    # cc1541's REL side sectors but extracts the data all the same.
    (cd out && cbmconvert -N -d "../$image" > /dev/null 2>&1) || true
    for extracted in out/*; do
        name=${extracted##*/}
        name=${name%.*}
        if ! "$show" --bytes "$image" "$name" > got; then
            fail "$image $name: petpeek-show --bytes failed"
        elif ! cmp -s got "$extracted"; then
            fail "$image $name: bytes differ from cbmconvert's"
        fi
        compared=$((compared + 1))
    done
done
# Five files on each cc1541 disk, three on each built one, and the six of
# the directory art and the empty file.
[ "$compared" -eq 30 ] || fail "compared $compared files, not 30"
finish "all $compared files alike"
