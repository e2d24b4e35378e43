#!/bin/sh
# petpeek-show on a full D64 (144 files) and a full D81, measured side by
# side with the same work done by an independent extractor (cbmconvert)
# followed by one petpeek per file; and petpeek-show's peak memory on the
# D81. Prints each figure and its target; fails when one is missed.
# Usage: bench/disk_bench.sh build   (needs cc1541, cbmconvert, python3, time)
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
missed=0
now() { date +%s%N; }
ms() { echo $((($(now) - $1) / 1000000)); }
report() { printf '%-44s %10s   target %s\n' "$1" "$2" "$3"; }

# COUNT files of BLOCKS sectors each (254 bytes a sector, load address
# included) written to a new disk IMAGE by cc1541. KIND mixed gives what
# collections hold, by thirds: BASIC programs, texts (SEQ) and code at
# $C000; KIND code gives code only.
full_disk() {
    image=$1 count=$2 blocks=$3 kind=$4
    mkdir "files-$image"
    python3 - "files-$image" "$count" "$blocks" "$kind" <<'PYTHON'
import random, sys
folder, count, blocks, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
random.seed(count)
size = blocks * 254 - 2
for n in range(count):
    form = "code" if kind == "code" else ("basic", "text", "code")[n % 3]
    if form == "basic":
        program, address, number = b"", 0x0801, 10
        while len(program) + 40 < size:
            text = b"\x99 \"" + bytes(random.randrange(65, 91) for _ in range(24)) + b"\""
            address += 4 + len(text) + 1
            program += address.to_bytes(2, "little") + number.to_bytes(2, "little") + text + b"\0"
            number += 10
        data = b"\x01\x08" + program + b"\0\0"
        name = "f%03d.prg" % n
    elif form == "text":
        data = b"".join(bytes(random.randrange(65, 91) for _ in range(39)) + b"\r" for _ in range(size // 40))
        name = "f%03d.seq" % n
    else:
        data = b"\x00\xc0" + bytes(random.randrange(256) for _ in range(size))
        name = "f%03d.prg" % n
    open("%s/%s" % (folder, name), "wb").write(data)
PYTHON
    set --
    for file in "files-$image"/*; do
        name=${file##*/}
        case $name in *.seq) set -- "$@" -T SEQ ;; esac
        set -- "$@" -f "${name%.*}" -w "$file"
    done
    # -m: names alike in the hash of a fast loader are fine here.
    cc1541 -m -n "full disk" "$@" "$image" > /dev/null || { echo "cc1541 failed on $image"; exit 2; }
}
# 144 entries fill a 1541's directory track; 4 blocks each leave 88 free.
full_disk full.d64 144 4 mixed
# 296 entries fill a 1581's directory; 10 blocks each leave 200 free.
full_disk full.d81 296 10 mixed
full_disk code.d81 296 10 code

# With a target, or with none (code only: petpeek's disassembler flushes
# its output after each instruction, one write each, in both runs alike).
measure() {
    image=$1 targeted=$2
    start=$(now)
    "$build/petpeek-show" "$image" > /dev/null
    show_ms=$(ms "$start")
    rm -rf out && mkdir out
    start=$(now)
    (cd out && cbmconvert -N -d "../$image" > /dev/null 2>&1 && for file in *; do "$build/petpeek" "$file" > /dev/null; done)
    loop_ms=$(ms "$start")
    if "$targeted"; then
        report "petpeek-show $image, $(find out -type f | wc -l) files (ms)" "$show_ms" \
            "<= $((loop_ms / 5)), a fifth of cbmconvert + petpeek ($loop_ms)"
        [ "$show_ms" -le $((loop_ms / 5)) ] || missed=1
    else
        report "petpeek-show $image, code only (ms)" "$show_ms" "none; cbmconvert + petpeek take $loop_ms"
    fi
}
measure full.d64 true
measure full.d81 true
measure code.d81 false

/usr/bin/time -f %M -o rss "$build/petpeek-show" full.d81 > /dev/null
rss=$(tail -n 1 rss)
report "petpeek-show full.d81 (KiB peak)" "$rss" "< 16384"
[ "$rss" -lt 16384 ] || missed=1
exit "$missed"
