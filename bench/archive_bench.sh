#!/bin/sh
# The preview's targets at collection scale, measured: a zip of 1,000
# small programs against petpeek once per unpacked member, 16 MiB of code
# gzipped to a few KiB (processor time) beside petpeek on 64 KiB of it,
# bombs stopped at the limit beside a small archive, lf's previewer on a
# 500 MB program (peak memory) and git log -p on a 16 MiB program with
# the guide's textconv (peak memory). Prints each figure and its target;
# fails when one is missed. The tests check what these print, never how
# long they take: the times are measured here.
# Usage: bench/archive_bench.sh build   (needs zip, unzip, lf, git, time)
set -u
build=$(cd "${1:-build}" && pwd) || exit 2
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/files"
cp "$source/preview/petpeek-preview" "$source/preview/snippets/lf-previewer" "$build/petpeek" \
    "$build/petpeek-show" "$scratch/bin/"
PATH=$scratch/bin:$PATH LC_ALL=C.UTF-8
export PATH LC_ALL
cd "$scratch/files" || exit 1
missed=0
now() { date +%s%N; }
ms() { echo $((($(now) - $1) / 1000000)); }
report() { printf '%-44s %10s   target %s\n' "$1" "$2" "$3"; }
# The processor time of a command, in ms: user and system, which other
# work on the machine stretches less than the wall clock.
cpu_ms() {
    /usr/bin/time -f '%U %S' -o "$scratch/time" "$@" > /dev/null 2>&1
    tail -n 1 "$scratch/time" | awk '{ printf "%d", ($1 + $2) * 1000 }'
}

# 1,000 small programs of 64 to 1,000 bytes, in a zip.
mkdir programs
python3 - <<'PYTHON'
import random
random.seed(64)
for n in range(1000):
    size = random.randint(64, 1000)
    open("programs/p%04d.prg" % n, "wb").write(b"\x00\xc0" + bytes(random.randrange(256) for _ in range(size)))
PYTHON
(cd programs && zip -q ../programs.zip ./*.prg)
start=$(now)
petpeek-preview programs.zip > /dev/null
zip_ms=$(ms "$start")
mkdir unpacked
start=$(now)
(cd unpacked && unzip -q ../programs.zip && for file in *.prg; do petpeek "$file" > /dev/null; done)
loop_ms=$(ms "$start")
report "zip of 1,000 programs (ms)" "$zip_ms" "<= $loop_ms, petpeek once per member"
[ "$zip_ms" -le "$loop_ms" ] || missed=1

# 16 MiB of code, gzipped: the preview stops at the bound's cut (it once
# made all 397 MB of the text, to count what it left out: 3.2 to 3.8 s).
# Beside it, petpeek on the first 64 KiB, the most a C64 holds.
python3 -c 'import sys; sys.stdout.buffer.write(b"\x00\xc0" + b"\xea" * (16 * 1024 * 1024 - 2))' > code.prg
head -c 65536 code.prg > small.prg
gzip -9 code.prg
gz_ms=$(cpu_ms petpeek-preview code.prg.gz)
small_ms=$(cpu_ms petpeek small.prg)
report "16 MiB of code as a $(($(wc -c < code.prg.gz) / 1024)) KiB .gz (processor ms)" "$gz_ms" "< 300"
report "  its text (bytes)" "$(petpeek-preview code.prg.gz | wc -c)" "bounded"
report "  petpeek on its first 64 KiB (processor ms)" "$small_ms" ""
[ "$gz_ms" -lt 300 ] || missed=1
rm code.prg.gz small.prg

# Bombs stopped at the limit: a zip of 1 GiB of zeros and a .gz of 64 MiB
# of them, within a second of ten times a small archive's time.
truncate -s 1G zeros.prg
zip -q -1 bomb.zip zeros.prg
rm zeros.prg
head -c 67108864 /dev/zero | gzip -1 > zeros.prg.gz
(cd programs && zip -q ../small.zip p0000.prg p0001.prg)
start=$(now)
petpeek-preview small.zip > /dev/null
small_ms=$(ms "$start")
report "a zip of two small programs (ms)" "$small_ms" ""
for bomb in bomb.zip zeros.prg.gz; do
    start=$(now)
    petpeek-preview "$bomb" > /dev/null
    bomb_ms=$(ms "$start")
    report "  $bomb (ms)" "$bomb_ms" "< $((1000 + 10 * small_ms))"
    [ "$bomb_ms" -lt $((1000 + 10 * small_ms)) ] || missed=1
done
rm bomb.zip zeros.prg.gz small.zip

# lf's previewer on a sparse 500 MB program.
truncate -s 500M huge.prg
/usr/bin/time -f %M -o "$scratch/rss" lf-previewer "$PWD/huge.prg" 80 30 0 0 > /dev/null
rss=$(tail -n 1 "$scratch/rss")
report "lf previewer, 500 MB .prg (KiB peak)" "$rss" "< 65536"
[ "$rss" -lt 65536 ] || missed=1

# git log -p on a 16 MiB program.
git init -q repo && cd repo || exit 1
git config user.email bench@invalid && git config user.name bench
git config diff.c64.textconv 'petpeek-preview --textconv' && git config diff.c64.cachetextconv true
echo '*.prg diff=c64' > .gitattributes
python3 -c 'import os, sys; sys.stdout.buffer.write(b"\x00\xc0" + os.urandom(16 * 1024 * 1024 - 2))' > big.prg
git add . && git commit -q -m big
start=$(now)
/usr/bin/time -f %M -o "$scratch/rss" git log -p > /dev/null
git_ms=$(ms "$start")
rss=$(tail -n 1 "$scratch/rss")
report "git log -p, 16 MiB .prg (KiB peak)" "$rss" "< 153600"
report "  its time (ms)" "$git_ms" ""
report "  .git with the cache (KiB)" "$(du -sk .git | cut -f1)" ""
[ "$rss" -lt 153600 ] || missed=1
exit "$missed"
