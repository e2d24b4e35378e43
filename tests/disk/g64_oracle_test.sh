#!/bin/sh
# A G64 that cc1541 writes beside its D64, against that D64: the same
# sectors (BAM and directory included), the same report with the track map
# after the directory, every file alike by entry and by name; then the G64
# damaged (a flipped bit in one sector's GCR, a track cut short, a sync
# removed), which shows in the track map and stops only the files whose
# chains need what it touched. The damage and what it must do are worked
# out here, by a GCR reader of the test's own.
# Usage: g64_oracle_test.sh PETPEEK_SHOW GCR_SECTORS
set -eu
show=$1
sectors=$2
# shellcheck source=tests/disk/work.sh
. "${0%/*}/work.sh"

# A BASIC program, a long program, a text as SEQ and USR, a REL file, and
# twenty small programs: 25 files over many tracks.
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > basic.prg
awk 'BEGIN { for (i = 0; i < 9000; i++) printf "%c", 32 + (i * 13) % 90 }' > long.prg
printf 'HELLO\rWORLD\r' > text.seq
awk 'BEGIN { for (i = 0; i < 600; i++) printf "%c", 65 + i % 26 }' > records.rel
set -- -f basic -w basic.prg -f long -w long.prg -f text -T SEQ -w text.seq -f user -T USR -w text.seq \
    -f records -T REL -w records.rel
for n in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20; do
    awk -v n="$n" 'BEGIN { printf "%c%c", 0, 192; for (i = 0; i < 300 + n * 40; i++) printf "%c", (i * n) % 256 }' > "s$n.prg"
    set -- "$@" -f "small$n" -w "s$n.prg"
done
cc1541 -n "gcr disk" -i "g6" "$@" -g cc.g64 cc.d64 > /dev/null
files=25

# The sectors, byte for byte.
"$sectors" cc.g64 > decoded.d64
cmp -s decoded.d64 cc.d64 || fail "the G64's sectors differ from the D64's"

# The whole report: the D64's, with the track map after the directory.
clean_map() {
    printf '\nTrack map of the G64: 35 tracks, 683 of 683 sectors read whole\n'
    printf 'Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35 (as a 1541 writes them)\n'
    printf 'Half tracks: none\n'
}
with_map() { # report map-file: the map after the first BLOCKS FREE line
    awk -v map="$2" '{ print } /BLOCKS FREE\.$/ && !done { while ((getline line < map) > 0) print line; done = 1 }' "$1"
}
"$show" cc.d64 > d64.out
"$show" cc.g64 > g64.out
clean_map > map
with_map d64.out map > want
cmp -s want g64.out || fail "the G64's report is not the D64's with the track map: $(diff want g64.out | head -5)"

# Each file by entry, its report and its bytes, and by name.
n=1
while [ "$n" -le "$files" ]; do
    for form in "--entry $n" "--bytes --entry $n"; do
        # shellcheck disable=SC2086 # the options are words
        "$show" $form cc.d64 > d64.out 2>&1 || :
        # shellcheck disable=SC2086
        "$show" $form cc.g64 > g64.out 2>&1 || :
        cmp -s d64.out g64.out || fail "$form: the G64's differs from the D64's"
    done
    n=$((n + 1))
done
for name in basic long text user records small07 'sm*20'; do
    "$show" --bytes cc.d64 "$name" > d64.out
    "$show" --bytes cc.g64 "$name" > g64.out
    cmp -s d64.out g64.out || fail "--bytes $name: the G64's differs from the D64's"
done

# Damage, made by the test's own reader of the G64 and the D64: MODE is
# flip (a bit of the data block of the 5th sector of LONG's chain), cut
# (the track of LONG's 12th sector cut short before that sector's header,
# so that it and every sector after it on the track are gone) or sync (the sync before the header of LONG's 16th sector gone).
# Writes the damaged G64, the track map's line that the damage makes, and
# for each file its bytes as far as they can be read and the line that
# stops it, if any ("" for a whole file).
damage() { # mode
    python3 - "$1" <<'PYTHON'
import struct, sys
mode = sys.argv[1]
d64 = open("cc.d64", "rb").read()
g64 = bytearray(open("cc.g64", "rb").read())
def sectors_on(t):
    return 21 if t <= 17 else 19 if t <= 24 else 18 if t <= 30 else 17
def block(t, s):
    return (sum(sectors_on(x) for x in range(1, t)) + s) * 256
# The directory's files, each its chain of (track, sector) and its bytes.
files, t, s = [], 18, 1
while t:
    b = block(t, s)
    for e in range(8):
        entry = d64[b + 32 * e: b + 32 * e + 32]
        if entry[2] & 7:
            chain, ft, fs, data = [], entry[3], entry[4], b""
            while ft:
                fb = block(ft, fs)
                chain.append((ft, fs))
                data += d64[fb + 2: fb + 256] if d64[fb] else d64[fb + 2: fb + d64[fb + 1] + 1]
                ft, fs = d64[fb], d64[fb + 1]
            files.append((chain, data))
    t, s = d64[b], d64[b + 1]
# The GCR of the G64's tracks: sync ends, the header at each, decoded.
codes = {0x0A: 0, 0x0B: 1, 0x12: 2, 0x13: 3, 0x0E: 4, 0x0F: 5, 0x16: 6, 0x17: 7,
         0x09: 8, 0x19: 9, 0x1A: 10, 0x1B: 11, 0x0D: 12, 0x1D: 13, 0x1E: 14, 0x15: 15}
def track_place(t):
    offset = struct.unpack_from("<I", g64, 12 + 4 * 2 * (t - 1))[0]
    return offset, struct.unpack_from("<H", g64, offset)[0]
def decoded(data, at, count):
    bits = "".join(format(b, "08b") for b in data[at: at + count * 10 // 8 + 1])
    return [codes[int(bits[i: i + 5], 2)] << 4 | codes[int(bits[i + 5: i + 10], 2)] for i in range(0, count * 10, 10)]
def blocks(t):
    offset, length = track_place(t)
    data = bytes(g64[offset + 2: offset + 2 + length])
    found, i = [], 0
    while i < length:
        if data[i] == 0xFF:
            j = i
            while j < length and data[j] == 0xFF:
                j += 1
            found.append((i, j))
            i = j
        else:
            i += 1
    return offset + 2, data, found
def header_of(t, s):
    start, data, found = blocks(t)
    for k, (sync, end) in enumerate(found):
        head = decoded(data, end, 4)
        if head[0] == 8 and head[2] == s and head[3] == t:
            return start, found, k
    raise SystemExit("no header of %d/%d" % (t, s))
long_chain = files[1][0]
lost = {} # (track, sector) -> DOS error
if mode == "flip":
    t, s = long_chain[4]
    start, found, k = header_of(t, s)
    g64[start + found[k + 1][1] + 100] ^= 0x10
    lost[(t, s)] = 23
    line = "  track %d: sector %d with a data checksum error" % (t, s)
elif mode == "cut":
    t, s = long_chain[11]
    start, found, k = header_of(t, s)
    data = blocks(t)[1]
    struct.pack_into("<H", g64, start - 2, found[k][0])
    missing = sorted(decoded(data, end, 4)[2] for sync, end in found[k::2])
    for s in missing:
        lost[(t, s)] = 20
    listed = ", ".join(str(s) for s in missing[:-1]) + " and " + str(missing[-1])
    line = "  track %d: sectors %s missing" % (t, listed)
else:
    t, s = long_chain[15]
    start, found, k = header_of(t, s)
    sync, end = found[k]
    g64[start + sync: start + end] = b"\x55" * (end - sync)
    lost[(t, s)] = 20
    line = "  track %d: sector %d missing" % (t, s)
open("damaged.g64", "wb").write(g64)
whole = 683 - len(lost)
with open("map", "w") as out:
    out.write("\nTrack map of the G64: 35 tracks, %d of 683 sectors read whole\n%s\n" % (whole, line))
    out.write("Speed zones: 3 on tracks 1-17, 2 on 18-24, 1 on 25-30, 0 on 31-35 (as a 1541 writes them)\n")
    out.write("Half tracks: none\n")
for n, (chain, data) in enumerate(files, 1):
    stop = ""
    for k, ts in enumerate(chain):
        if ts in lost:
            stop = "damaged.g64: not read to its end: track %d sector %d is damaged in the GCR (DOS error %d)\n" % (
                ts[0], ts[1], lost[ts])
            data = data[: 254 * k]
            break
    open("bytes.%d" % n, "wb").write(data)
    open("stop.%d" % n, "w").write(stop)
PYTHON
}
for mode in flip cut sync; do
    damage "$mode"
    # The track map names the damage; the directory is the D64's.
    "$show" damaged.g64 > g64.out || :
    "$show" cc.d64 | sed -n '1,/BLOCKS FREE\.$/p' > d64.out
    with_map d64.out map > want
    sed -n "1,$(wc -l < want)p" g64.out > got
    cmp -s want got || fail "$mode: the report's directory and map: $(diff want got | head -6)"
    # Each file's bytes: the whole file, or those before the damaged sector
    # and one line on standard error with status 1.
    n=1
    stopped=0
    while [ "$n" -le "$files" ]; do
        status=0
        "$show" --bytes --entry "$n" damaged.g64 > got 2> err || status=$?
        cmp -s "bytes.$n" got || fail "$mode: entry $n: its bytes"
        cmp -s "stop.$n" err || fail "$mode: entry $n: standard error $(cat err)"
        if [ -s "stop.$n" ]; then
            stopped=$((stopped + 1))
            [ "$status" -eq 1 ] || fail "$mode: entry $n: status $status, not 1"
        else
            [ "$status" -eq 0 ] || fail "$mode: entry $n: status $status, not 0"
        fi
        n=$((n + 1))
    done
    # LONG, and on the track cut short perhaps others; never every file.
    if [ "$stopped" -lt 1 ] || [ "$stopped" -ge "$files" ]; then fail "$mode: $stopped files stopped"; fi
done

finish "the G64 reads as its D64, and its damage stops only what it touches"
