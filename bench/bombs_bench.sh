#!/bin/sh
# The hostile images that once exhausted memory or took minutes, each run
# by petpeek-show, its preview and a new catalogue of it beside a good
# file: processor time and peak memory against the targets of a second
# and 64 MB. Prints each figure and its target; fails when one is missed.
# Usage: bench/bombs_bench.sh build   (needs python3, zip, GNU time)
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
missed=0

# The hostile images, made as the page's check makes them, and a good
# file.
python3 "$source/web/test/hostile_images.py" . 28
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > good.prg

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
for bomb in shared.t64 distinct.t64 shared.d81 tapes.zip sync.g64 sectors.g64 overlap.g64 past.g64 random.nib \
    short.tap random.tap blocks.tap chips.crt wide.crt files.lnx claims.lnx containers.zip; do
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
