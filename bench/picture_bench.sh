#!/bin/sh
# petpeek-show --png on 300 Koala pictures against petpeek-show's reports
# of 300 programs of 10 KB, in turns, in one run: the PNGs should take at
# most twice as long. The Koala pictures hold a different bitmap each
# (bytes of a counter), the programs bytes of code at $C000; both are made
# here. Not part of the test suite: timings need a quiet machine.
# Usage: bench/picture_bench.sh build [count] [rounds]
set -eu
case $1 in /*) build=$1 ;; *) build=$PWD/$1 ;; esac
count=${2:-300} rounds=${3:-5}
show=$build/petpeek-show
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/pictures" "$scratch/programs"

# Koala Painter: load address $6000, then 8,000 bytes of bitmap, 1,000 of
# screen, 1,000 of colour RAM and the background, 10,003 in all; a
# program of the same size at $C000.
awk -v count="$count" -v folder="$scratch" 'BEGIN {
    for (n = 0; n < count; n++) {
        picture = sprintf("%s/pictures/pic%d.koa", folder, n)
        program = sprintf("%s/programs/code%d.prg", folder, n)
        printf "%c%c", 0, 96 > picture
        printf "%c%c", 0, 192 > program
        for (i = 0; i < 10001; i++) {
            printf "%c", (i * 7 + n) % 251 + 1 > picture
            printf "%c", (i * 13 + n) % 251 + 1 > program
        }
        close(picture)
        close(program)
    }
}'

now() { date +%s.%N; }
# The time of one loop over a folder's files, the command's output to
# /dev/null.
loop() { # folder options
    start=$(now)
    for file in "$1"/*; do
        # shellcheck disable=SC2086 # the options are words
        "$show" $2 "$file" > /dev/null
    done
    echo "$(now) - $start" | bc
}
loop "$scratch/pictures" --png > /dev/null
loop "$scratch/programs" "" > /dev/null
: > "$scratch/png" && : > "$scratch/reports"
round=0
while [ "$round" -lt "$rounds" ]; do
    loop "$scratch/pictures" --png >> "$scratch/png"
    loop "$scratch/programs" "" >> "$scratch/reports"
    round=$((round + 1))
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
png=$(median "$scratch/png") reports=$(median "$scratch/reports")
ratio=$(echo "scale=2; $png / $reports" | bc)
echo "$count Koala pictures to PNG: $png s; $count reports of 10 KB programs: $reports s; ratio $ratio (target: at most 2)"
