#!/bin/sh
# Wall time of the guide's GNU parallel command for all reports in one
# file, on one core and on several, over a generated collection.
#
# Takes the c64files function and the one-file command from between the
# guide's marks <!-- docs.parallel begin --> and end, fills a scratch folder with
# COUNT copies of the samples (default 2000), and runs the command with
# PARALLEL=-j1 and with PARALLEL=-jJOBS (default: the number of cores),
# after one untimed run that warms the caches. Both runs must give the
# same reports.txt. Not part of the test suite: timings need a quiet
# machine. Needs parallel.
# Usage: bench/parallel_bench.sh build/petpeek build/samples [count] [jobs]
set -eu
case $1 in /*) petpeek=$1 ;; *) petpeek=$PWD/$1 ;; esac
case $2 in /*) samples=$2 ;; *) samples=$PWD/$2 ;; esac
count=${3:-2000} jobs=${4:-$(nproc)}
readme=$(cd "$(dirname "$0")/.." && pwd)/doc/guide.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/files" "$scratch/home"
# The command runs petpeek-show, which lies beside petpeek in a build.
ln -s "$petpeek" "$scratch/bin/petpeek"
ln -s "${petpeek%/*}/petpeek-show" "$scratch/bin/petpeek-show"

awk '$0 == "<!-- docs.parallel begin -->" { inside = 1 } $0 == "<!-- docs.parallel end -->" { inside = 0 }
     inside && /^    / { sub(/^    /, ""); print }' "$readme" > "$scratch/commands"
define=$(sed -n 1p "$scratch/commands") one_file=$(sed -n 3p "$scratch/commands")

i=0
set -- sample.d64:d64 sample.t64:t64 sample.sid:sid hello.prg:prg border.prg:prg hello.p00:p00
while [ "$i" -lt "$count" ]; do
    box=$scratch/files/box$((i % 20))
    [ -d "$box" ] || mkdir "$box"
    eval "pair=\${$((i % 6 + 1))}"
    # shellcheck disable=SC2154 # set by the eval above
    ln "$samples/${pair%%:*}" "$box/file$i.${pair#*:}"
    i=$((i + 1))
done

now() { date +%s.%N; }
timed() {
    start=$(now)
    (cd "$scratch/files" && HOME="$scratch/home" PATH="$scratch/bin:$PATH" PARALLEL="-j$1" \
        sh -c "$define
$one_file") 2>/dev/null
    end=$(now)
    mv "$scratch/files/reports.txt" "$scratch/reports.$1"
    echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}
timed "$jobs" >/dev/null
one=$(timed 1)
many=$(timed "$jobs")
cmp -s "$scratch/reports.1" "$scratch/reports.$jobs" || { echo "the two runs gave different reports" >&2; exit 1; }
echo "$count files: $one s on one core, $many s with -j$jobs ($(echo "$one $many" | awk '{ printf "%.1f", $1 / $2 }') times as fast)"
