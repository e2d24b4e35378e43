#!/bin/sh
# petpeek-show on the places that petpeek-catalog prints: a file on a disk,
# a disk in a zip, a file on a disk in a zip and in a gzipped disk, each
# against the same file opened by petpeek-show's own command lines.
# Usage: place_test.sh PETPEEK_SHOW WRITE_DISKS
set -eu
show=$1
write_disks=$2
# shellcheck source=tests/disk/work.sh
. "${0%/*}/work.sh"
"$write_disks" .
mkdir in
cp art.d64 in/art.d64
gzip -c art.d64 > art.d64.gz
(cd in && zip -q ../set.zip art.d64)
LC_ALL=C
export LC_ALL

# same PLACE COMMAND...: the place's output, error text and status are the
# command's.
same() {
    place=$1
    shift
    "$show" "$@" > want 2> want-err && want_status=0 || want_status=$?
    if [ "$place" = --bytes ]; then
        place=$1
        shift
        "$show" --bytes "$place" > got 2> got-err && status=0 || status=$?
    else
        "$show" "$place" > got 2> got-err && status=0 || status=$?
    fi
    cmp -s got want || fail "[$place]: output differs from that of $*"
    cmp -s got-err want-err || fail "[$place]: error output: $(head -c 300 got-err)"
    [ "$status" -eq "$want_status" ] || fail "[$place]: status $status instead of $want_status"
}
for file in SHOW ART2 JOIN EMPTY; do
    same "art.d64::$file" art.d64 "$file"
    same "set.zip::art.d64::$file" art.d64 "$file"
    same "art.d64.gz::art.d64::$file" art.d64 "$file"
    "$show" --bytes art.d64 "$file" > file.bytes
    for place in "art.d64::$file" "set.zip::art.d64::$file" "art.d64.gz::art.d64::$file"; do
        "$show" --bytes "$place" > got || fail "[--bytes $place]: status $?"
        cmp -s got file.bytes || fail "[--bytes $place]: not the file's bytes"
    done
done
# LOAD's matching, as a search's answers name them: any case.
same "set.zip::art.d64::join" art.d64 join
# The disk in the zip, whole, and its bytes.
same "set.zip::art.d64" art.d64
"$show" --bytes "set.zip::art.d64" > got || fail "[--bytes set.zip::art.d64]: status $?"
cmp -s got art.d64 || fail "[--bytes set.zip::art.d64]: not the disk"

# A part that the place does not hold: one line on standard error.
# expect_error PLACE LINE
expect_error() {
    "$show" "$1" > got 2> got-err && status=0 || status=$?
    [ ! -s got ] || fail "[$1]: output: $(head -c 300 got)"
    printf '%s\n' "$2" > want-err
    cmp -s got-err want-err || fail "[$1]: error output: $(head -c 300 got-err)"
    [ "$status" -eq 1 ] || fail "[$1]: status $status"
}
expect_error "set.zip::other.d64" "set.zip: it holds nothing named other.d64"
expect_error "art.d64.gz::other.d64::SHOW" "art.d64.gz: it holds nothing named other.d64"
expect_error "art.d64::NOTHING" "art.d64: no file matches NOTHING"
# A file on a disk holds files only when it is a Lynx archive: SHOW is
# none, and holds nothing named MORE.
expect_error "set.zip::art.d64::SHOW::MORE" "set.zip::art.d64::SHOW: it holds nothing named MORE"
expect_error "set.zip::art.d64::NOSUCH::MORE" "art.d64: no file matches NOSUCH"

finish "every place opens"
