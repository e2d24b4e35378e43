#!/bin/sh
# The hostile images that once exhausted memory or took minutes, each run
# by petpeek-show, its preview and a new catalogue of it beside a good
# file: processor time and peak memory against the targets of a second
# and 64 MB. Prints each figure and its target; fails when one is missed.
# Usage: bench/bombs_bench.sh build   (needs python3, zip, GNU time)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/common.sh"

# The hostile images, made as the page's check makes them, and a good
# file.
python3 "$source/web/test/hostile_images.py" . 28
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > good.prg

for bomb in shared.t64 distinct.t64 shared.d81 tapes.zip sync.g64 sectors.g64 overlap.g64 past.g64 random.nib \
    short.tap random.tap blocks.tap chips.crt wide.crt files.lnx claims.lnx containers.zip; do
    measure 1 64 "petpeek-show $bomb" "$build/petpeek-show" "$bomb"
    measure 1 64 "petpeek-show --preview $bomb" "$build/petpeek-show" --preview "$bomb"
    if [ -x "$build/petpeek-catalog" ]; then
        rm -rf collection catalogue.sqlite*
        mkdir collection
        cp good.prg "$bomb" collection/
        measure 1 64 "petpeek-catalog update (good.prg, $bomb)" \
            "$build/petpeek-catalog" --catalogue catalogue.sqlite update collection
        "$build/petpeek-catalog" --catalogue catalogue.sqlite find good > found 2>&1
        grep -q 'good.prg' found || { echo "the catalogue lost good.prg beside $bomb"; missed=1; }
    fi
done
exit "$missed"
