#!/bin/sh
# The GEOS files of a disk built by the tests, in the Convert form that
# petpeek-show --bytes writes, against cbmconvert: the bytes that it
# extracts itself, and read back by it onto a new disk, where petpeek-show
# finds the same files again.
# Usage: geos_cvt_test.sh PETPEEK_SHOW WRITE_DISKS
set -eu
show=$1
write_disks=$2
if ! command -v cbmconvert > /dev/null 2>&1; then
    echo "SKIP: cbmconvert is not installed (scripts/setup-debian installs it)"
    exit 77
fi
# shellcheck source=tests/disk/work.sh
. "${0%/*}/work.sh"
"$write_disks" .

# cbmconvert names what it extracts by its own reading of the name, so
# each of petpeek-show's files is looked for among all of them.
mkdir out
(cd out && cbmconvert -N -d ../geos.d64 > /dev/null 2>&1) || fail "cbmconvert could not extract geos.d64"
extracted=$(find out -type f | wc -l)
[ "$extracted" -eq 2 ] || fail "cbmconvert extracted $extracted files, not 2"
for name in application document; do
    "$show" --bytes geos.d64 "$name" > "$name.cvt" || fail "$name: petpeek-show --bytes failed"
    found=""
    for file in out/*; do
        if cmp -s "$name.cvt" "$file"; then
            found=$file
        fi
    done
    [ -n "$found" ] || fail "$name: no file of cbmconvert's has petpeek-show's bytes"
done

# Back onto a disk by cbmconvert: the same reports and the same bytes.
cbmconvert -n -D4 back.d64 application.cvt document.cvt > /dev/null 2>&1 || fail "cbmconvert could not read the files"
for name in application document; do
    "$show" geos.d64 "$name" > before.txt || fail "$name: petpeek-show failed on geos.d64"
    "$show" back.d64 "$name" > after.txt || fail "$name: petpeek-show failed on back.d64"
    cmp -s before.txt after.txt || fail "$name: the report differs on the disk that cbmconvert wrote"
    "$show" --bytes back.d64 "$name" > again.cvt || fail "$name: petpeek-show --bytes failed on back.d64"
    cmp -s "$name.cvt" again.cvt || fail "$name: the Convert form differs on the disk that cbmconvert wrote"
done
finish "both GEOS files alike"
