#!/bin/sh
# petpeek-show on a full G64 (144 files, every file's report) against the
# D64 that cc1541 wrote beside it, the same files, in one run: the G64
# within three times the D64's time (decoding the GCR is the extra work),
# and its peak memory under 64 MB. Prints each figure and its target;
# fails when one is missed.
# Usage: bench/g64_bench.sh build   (needs cc1541, python3, time)
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
missed=0
now() { date +%s%N; }
report() { printf '%-44s %10s   target %s\n' "$1" "$2" "$3"; }

# 144 files of 4 blocks, by thirds BASIC, text (SEQ) and code at $C000, as
# bench/disk_bench.sh writes its full D64.
mkdir files
python3 - files <<'PYTHON'
import random, sys
folder = sys.argv[1]
random.seed(144)
size = 4 * 254 - 2
for n in range(144):
    form = ("basic", "text", "code")[n % 3]
    if form == "basic":
        program, address, number = b"", 0x0801, 10
        while len(program) + 40 < size:
            text = b"\x99 \"" + bytes(random.randrange(65, 91) for _ in range(24)) + b"\""
            address += 4 + len(text) + 1
            program += address.to_bytes(2, "little") + number.to_bytes(2, "little") + text + b"\0"
            number += 10
        data, name = b"\x01\x08" + program + b"\0\0", "f%03d.prg" % n
    elif form == "text":
        data = b"".join(bytes(random.randrange(65, 91) for _ in range(39)) + b"\r" for _ in range(size // 40))
        name = "f%03d.seq" % n
    else:
        data, name = b"\x00\xc0" + bytes(random.randrange(256) for _ in range(size)), "f%03d.prg" % n
    open("%s/%s" % (folder, name), "wb").write(data)
PYTHON
set --
for file in files/*; do
    name=${file##*/}
    case $name in *.seq) set -- "$@" -T SEQ ;; esac
    set -- "$@" -f "${name%.*}" -w "$file"
done
cc1541 -m -n "full disk" -g full.g64 "$@" full.d64 > /dev/null || { echo "cc1541 failed"; exit 2; }

# The best of five runs of each, taken in turns so that the machine's load
# falls on both alike.
best_d64=0 best_g64=0
for _ in 1 2 3 4 5; do
    for image in full.d64 full.g64; do
        start=$(now)
        "$build/petpeek-show" "$image" > /dev/null
        took=$((($(now) - start) / 1000)) # microseconds
        if [ "$image" = full.d64 ]; then
            { [ "$best_d64" -eq 0 ] || [ "$took" -lt "$best_d64" ]; } && best_d64=$took
        else
            { [ "$best_g64" -eq 0 ] || [ "$took" -lt "$best_g64" ]; } && best_g64=$took
        fi
    done
done
report "petpeek-show full.d64, 144 files (us)" "$best_d64" "none"
report "petpeek-show full.g64, the same (us)" "$best_g64" "<= $((best_d64 * 3)), three times the D64's"
[ "$best_g64" -le $((best_d64 * 3)) ] || missed=1

/usr/bin/time -f %M -o rss "$build/petpeek-show" full.g64 > /dev/null
rss=$(tail -n 1 rss)
report "petpeek-show full.g64 (KiB peak)" "$rss" "< 65536"
[ "$rss" -lt 65536 ] || missed=1
exit "$missed"
