#!/bin/sh
# petpeek-show on a full G64 (144 files, every file's report) against the
# D64 that cc1541 wrote beside it, the same files, in one run: the G64
# within three times the D64's time (decoding the GCR is the extra work),
# and its peak memory under 64 MB. Prints each figure and its target;
# fails when one is missed.
# Usage: bench/g64_bench.sh build   (needs cc1541, python3, time)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/common.sh"

# 144 files of 4 blocks, by thirds BASIC, text (SEQ) and code at $C000, as
# bench/disk_bench.sh writes its full D64.
full_disk full.d64 144 4 mixed -g full.g64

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
