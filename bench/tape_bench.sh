#!/bin/sh
# petpeek-show on a TAP of a 60-minute tape in the ROM loader's format
# (11 programs of 16 KiB, each header and data block saved twice): the
# whole report and one file's bytes, processor time and peak memory
# against the targets of 0.5 s and 64 MB. Prints each figure and its
# target; fails when one is missed.
# Usage: bench/tape_bench.sh build   (needs python3, GNU time)
# shellcheck source=bench/common.sh
. "$(dirname "$0")/common.sh"

# The tape, laid out from the ROM's format on its own: pilots of short
# pulses (0x30 units), each byte a long (0x56) and a medium (0x42) pulse
# and nine bits as short-medium or medium-short, the ninth the odd check
# bit; countdowns $89..$81 and $09..$01, a checksum, the end-of-data
# marker; and the length in minutes it comes to.
python3 - <<'PYTHON'
import random
S, M, L = 0x30, 0x42, 0x56
def encode(value):
    out = [L, M]
    ones = 0
    for i in range(8):
        bit = value >> i & 1
        ones += bit
        out += [M, S] if bit else [S, M]
    out += [M, S] if ones % 2 == 0 else [S, M]
    return bytes(out)
table = [encode(v) for v in range(256)]
def copy(data, repeated):
    countdown = bytes((0 if repeated else 0x80) | n for n in range(9, 0, -1))
    checksum = 0
    for value in data:
        checksum ^= value
    return b"".join(table[v] for v in countdown + data + bytes([checksum])) + bytes([L, S])
def block(data, pilot):
    return bytes([S]) * pilot + copy(data, False) + bytes([S]) * 79 + copy(data, True) + bytes([S]) * 78
def pause():
    return b"\0" + (300000).to_bytes(3, "little")
random.seed(60)
pulses = bytearray()
for n in range(11):
    data = bytes(random.randrange(256) for _ in range(16384))
    start = 0x1000 + 0x4000 * (n % 2)
    header = bytes([3]) + start.to_bytes(2, "little") + (start + len(data)).to_bytes(2, "little")
    header += ("FILE %02d" % n).encode().ljust(16) + b" " * 171
    pulses += block(header, 0x6A00) + pause() + block(data, 0x1A00) + pause()
cycles = sum(8 * p for p in pulses if p) + 300000 * pulses.count(0)
open("long.tap", "wb").write(b"C64-TAPE-RAW\x01\0\0\0" + len(pulses).to_bytes(4, "little") + pulses)
print("long.tap: %d bytes, %.1f minutes of tape" % (20 + len(pulses), cycles / 985248 / 60))
PYTHON

measure 0.5 64 "petpeek-show long.tap (list and 11 reports)" "$build/petpeek-show" long.tap
measure 0.5 64 "petpeek-show --bytes --entry 11 long.tap" "$build/petpeek-show" --bytes --entry 11 long.tap
"$build/petpeek-show" long.tap | head -n 15
exit "$missed"
