#!/bin/sh
# The hostile images that once exhausted memory or took minutes, each run
# by petpeek-show, its preview and a new catalogue of it beside a good
# file: processor time and peak memory against the targets of a second
# and 64 MB. Prints each figure and its target; fails when one is missed.
# Usage: bench/bombs_bench.sh build   (needs python3, zip, GNU time)
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
missed=0

python3 - <<'PYTHON'
import struct, zipfile
N = 65535
def tape(slots, offset_of):
    header = b'C64 tape image file'.ljust(32, b'\0') + struct.pack('<HHH', 0x200, slots, N) + b'\0\0'
    header += b'T'.ljust(24, b' ')
    entries = b''.join(struct.pack('<BBHHHI4x', 1, 0x82, 0x801, 0x800, 0, offset_of(i)) + (b'S%05d' % i).ljust(16)
                       for i in range(N))
    return header + entries
# 65,535 entries at one offset, inside the directory, each asking for the
# rest of the tape.
open('shared.t64', 'wb').write(tape(0, lambda i: 64))
# 65,535 entries of 8 bytes each, at distinct offsets.
base = 64 + 32 * N
distinct = tape(N, lambda i: base + 8 * i) + bytes(8 * N)
open('distinct.t64', 'wb').write(distinct)
with zipfile.ZipFile('tapes.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    for i in range(28):
        z.writestr('t%02d.t64' % i, distinct)
# A 1581 disk whose 296 partitions, each a sub-directory by its layout,
# share one directory chain of 296 entries, all of one program.
image = bytearray(819200)
def block(track, sector):
    return ((track - 1) * 40 + sector) * 256
image[block(40, 0):block(40, 0) + 2] = bytes([40, 3])
for directory_track, kind, name in ((40, 0x85, b'P'), (1, 0x82, b'F')):
    for sector in range(3, 40):
        at = block(directory_track, sector)
        image[at:at + 2] = bytes([directory_track, sector + 1]) if sector < 39 else bytes([0, 255])
        for slot in range(8):
            entry = at + 32 * slot
            image[entry + 2:entry + 5] = bytes([kind, 1 if kind == 0x85 else 2, 0])
            image[entry + 5:entry + 21] = (name + b'%d' % (sector * 8 + slot)).ljust(16, b'\xa0')
            image[entry + 30] = 120 if kind == 0x85 else 1
image[block(2, 0):block(2, 0) + 256] = bytes([0, 255]) + bytes(range(2, 256))
open('shared.d81', 'wb').write(image)
open('good.prg', 'wb').write(bytes([1, 8, 11, 8, 10, 0, 0x99, 32, 34, 72, 73, 34, 0, 0, 0]))
PYTHON

# measure WHAT COMMAND...: its processor time and peak memory.
measure() {
    what=$1
    shift
    /usr/bin/time -f '%U %S %M' -o used "$@" > /dev/null 2>&1
    # GNU time puts a line on a non-zero status first.
    read -r user system kilobytes <<END
$(tail -n 1 used)
END
    seconds=$(echo "$user $system" | awk '{ printf "%.2f", $1 + $2 }')
    megabytes=$((kilobytes / 1024))
    verdict=ok
    if awk -v s="$seconds" 'BEGIN { exit !(s >= 1) }' || [ "$megabytes" -ge 64 ]; then
        verdict=MISSED
        missed=1
    fi
    printf '%-50s %6s s %5s MB   target 1 s, 64 MB   %s\n' "$what" "$seconds" "$megabytes" "$verdict"
}
for bomb in shared.t64 distinct.t64 shared.d81 tapes.zip; do
    measure "petpeek-show $bomb" "$build/petpeek-show" "$bomb"
    measure "petpeek-show --preview $bomb" "$build/petpeek-show" --preview "$bomb"
    if [ -x "$build/petpeek-catalog" ]; then
        rm -rf collection catalogue.sqlite*
        mkdir collection
        cp good.prg "$bomb" collection/
        measure "petpeek-catalog update (good.prg, $bomb)" \
            "$build/petpeek-catalog" --catalogue catalogue.sqlite update collection
        "$build/petpeek-catalog" --catalogue catalogue.sqlite find good > found 2>&1
        grep -q 'good.prg' found || { echo "the catalogue lost good.prg beside $bomb"; missed=1; }
    fi
done
exit "$missed"
