#!/bin/sh
# The price of the hardening flags: the disassembler benchmark (64 KiB of
# random code) built with and without them, run in turns, side by side.
#
# Builds build-bench-hardened (the release build's flags) and
# build-bench-plain (-DPETPEEK_HARDENING=OFF), both Release, then runs the
# two benchmarks in turns, ROUNDS times (default 3), each run giving the
# median of 10 repetitions, and prints each build's best median in
# nanoseconds per instruction, with the ratio hardened/plain. Exits 1 when
# a ratio is above 1.05. Needs Debian's libbenchmark-dev. Not part of the
# test suite: timings need a quiet machine.
# Usage: bench/hardening_bench.sh [rounds]
set -eu
cd "$(dirname "$0")/.."
rounds=${1:-3}
for kind in hardened plain; do
    hardening=ON
    [ "$kind" = plain ] && hardening=OFF
    cmake -S . -B "build-bench-$kind" -DCMAKE_BUILD_TYPE=Release -DPETPEEK_BENCHMARK=ON -DPETPEEK_TESTS=OFF \
        -DPETPEEK_HARDENING="$hardening" >/dev/null
    cmake --build "build-bench-$kind" -j8 --target disassembler_bench >/dev/null
done
grep -q 'fstack-protector-strong' build-bench-hardened/CMakeFiles/petpeek_core.dir/flags.make ||
    { echo "the hardened build has no hardening flags" >&2; exit 1; }
! grep -q 'fstack-protector-strong' build-bench-plain/CMakeFiles/petpeek_core.dir/flags.make ||
    { echo "the plain build has hardening flags" >&2; exit 1; }

# One core, the same for both, where taskset is at hand.
pin=""
command -v taskset >/dev/null && pin="taskset -c 1"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
round=1
while [ "$round" -le "$rounds" ]; do
    for kind in plain hardened; do
        # shellcheck disable=SC2086 # $pin is a command and its arguments, or nothing
        $pin "build-bench-$kind/bench/disassembler_bench" --benchmark_repetitions=10 \
            --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
            awk -F, -v kind="$kind" '
                NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /ns_per_instruction/) column = i; next }
                $1 ~ /_median"?$/ { name = $1; gsub(/"|_median/, "", name); print kind, name, $column * 1e9 }' >> "$results"
    done
    round=$((round + 1))
done
awk '
    { if (!(($1, $2) in best) || $3 < best[$1, $2]) best[$1, $2] = $3; names[$2] = 1 }
    END {
        status = 0
        printf "%-26s %12s %12s %7s\n", "benchmark (ns/instruction)", "plain", "hardened", "ratio"
        for (name in names) {
            ratio = best["hardened", name] / best["plain", name]
            printf "%-26s %12.3f %12.3f %7.3f\n", name, best["plain", name], best["hardened", name], ratio
            if (ratio > 1.05) status = 1
        }
        exit status
    }' "$results"
