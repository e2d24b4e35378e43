#!/bin/sh
# petpeek-show on a full D64 (144 files) and a full D81, measured side by
# side with the same work done by an independent extractor (cbmconvert)
# followed by one petpeek per file; and petpeek-show's peak memory on the
# D81. Prints each figure and its target; fails when one is missed.
# Usage: bench/disk_bench.sh build   (needs cc1541, cbmconvert, python3, time)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/common.sh"
ms() { echo $((($(now) - $1) / 1000000)); }

# 144 entries fill a 1541's directory track; 4 blocks each leave 88 free.
full_disk full.d64 144 4 mixed
# 296 entries fill a 1581's directory; 10 blocks each leave 200 free.
full_disk full.d81 296 10 mixed
full_disk code.d81 296 10 code

# With a target, or with none (code only: petpeek's disassembler flushes
# its output after each instruction, one write each, in both runs alike).
measure_beside_cbmconvert() {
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
measure_beside_cbmconvert full.d64 true
measure_beside_cbmconvert full.d81 true
measure_beside_cbmconvert code.d81 false

/usr/bin/time -f %M -o rss "$build/petpeek-show" full.d81 > /dev/null
rss=$(tail -n 1 rss)
report "petpeek-show full.d81 (KiB peak)" "$rss" "< 16384"
[ "$rss" -lt 16384 ] || missed=1
exit "$missed"
