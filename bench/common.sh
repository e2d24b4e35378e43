# Sourced by the bench scripts: the build folder of their first argument,
# a scratch folder they work in that goes away at the end, and the ways
# they measure and print each figure beside its target.
# shellcheck shell=sh
# shellcheck disable=SC2034 # build, source and missed: read by the scripts
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
# The checkout the scripts stand in, found before they leave for scratch.
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
# Set to 1 by the first figure that misses its target; each script ends
# with it as its status.
missed=0
now() { date +%s%N; }
report() { printf '%-44s %10s   target %s\n' "$1" "$2" "$3"; }

# measure SECONDS MEGABYTES WHAT COMMAND...: COMMAND's processor time and
# peak memory against the targets of SECONDS and MEGABYTES.
measure() {
    seconds_target=$1 megabytes_target=$2 what=$3
    shift 3
    /usr/bin/time -f '%U %S %M' -o used "$@" > /dev/null 2>&1
    # GNU time puts a line on a non-zero status first.
    read -r user system kilobytes <<END
$(tail -n 1 used)
END
    seconds=$(echo "$user $system" | awk '{ printf "%.2f", $1 + $2 }')
    megabytes=$((kilobytes / 1024))
    verdict=ok
    if awk -v s="$seconds" -v t="$seconds_target" 'BEGIN { exit !(s >= t) }' ||
        [ "$megabytes" -ge "$megabytes_target" ]; then
        verdict=MISSED
        missed=1
    fi
    printf '%-50s %6s s %5s MB   target %s s, %s MB   %s\n' "$what" "$seconds" "$megabytes" \
        "$seconds_target" "$megabytes_target" "$verdict"
}

# full_disk IMAGE COUNT BLOCKS KIND [CC1541-OPTION...]: COUNT files of BLOCKS
# sectors each (254 bytes a sector, load address included) written to a
# new disk IMAGE by cc1541, given the options too (-g writes a G64 beside). KIND
# mixed gives what collections hold, by thirds: BASIC programs, texts
# (SEQ) and code at $C000; KIND code gives code only.
full_disk() {
    image=$1 count=$2 blocks=$3 kind=$4
    shift 4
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
    # The options stay first in "$@"; each file's follow them.
    for file in "files-$image"/*; do
        name=${file##*/}
        case $name in *.seq) set -- "$@" -T SEQ ;; esac
        set -- "$@" -f "${name%.*}" -w "$file"
    done
    # -m: names alike in the hash of a fast loader are fine here.
    cc1541 -m -n "full disk" "$@" "$image" > /dev/null || { echo "cc1541 failed on $image"; exit 2; }
}
