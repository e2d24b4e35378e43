#!/bin/sh
# Runs the README's GNU parallel commands exactly as written there on a
# collection of 2,000 files, and checks every report against petpeek's own.
#
# The commands are the indented lines of the README section "Looking at a
# whole collection", in order: the c64files function, reports beside the
# files, all reports in one file, the failures from its job log, and the
# same on the machines of machines.txt, which here names only ":" (this
# machine). Some names hold blanks, quotes, a leading dash, non-ASCII
# letters or a newline; one file is empty, which petpeek cannot read.
# Usage: parallel_test.sh README.md build/petpeek build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
readme=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
ln -s "$petpeek" "$scratch/bin/petpeek"
PATH="$scratch/bin:$PATH"
export PATH

awk '/^## / { inside = ($0 == "## Looking at a whole collection") }
     inside && /^    / { sub(/^    /, ""); print }' "$readme" > "$scratch/commands"
[ "$(wc -l < "$scratch/commands")" -eq 5 ] || { echo "FAIL: the README section holds $(wc -l < "$scratch/commands") commands, not 5"; exit 1; }
readme_line() { sed -n "$1p" "$scratch/commands"; }
define=$(readme_line 1) beside=$(readme_line 2) one_file=$(readme_line 3) failures=$(readme_line 4) machines=$(readme_line 5)

# The collection: 1,999 copies of the samples in ten folders, and one empty
# disk image.
collection=$scratch/files
(
    cd "$collection" || exit 1
    i=0
    while [ "$i" -lt 1999 ]; do
        box="box $((i % 10))"
        [ -d "$box" ] || mkdir "$box"
        case $((i % 6)) in
        0) ln "$samples/sample.d64" "$box/disk $i.d64" ;;
        1) ln "$samples/sample.t64" "$box/TAPE_$i.T64" ;;
        2) ln "$samples/sample.sid" "$box/it's tune $i.sid" ;;
        3) ln "$samples/hello.prg" "$box/-hello $i.prg" ;;
        4) ln "$samples/border.prg" "$box/bördér \$$i.Prg" ;;
        5) ln "$samples/hello.p00" "$box/name $i.p00" ;;
        esac
        i=$((i + 1))
    done
    mv "box 3/-hello 3.prg" "box 3/new
line.prg"
    : > "box 0/broken.d64"
)

# Each command in a shell of its own, in the collection, with parallel's
# jobs as the README's PARALLEL setting gives them.
run() {
    (cd "$collection" && HOME="$scratch/home" PARALLEL='-j8' \
        sh -c "$define
$1" 2> "$scratch/stderr")
}
# The files in the order c64files lists them, as sh -c arguments.
listed() { (cd "$collection" && sh -c "$define"'
c64files') > "$scratch/order"; }

# Job log: a line per file, and only the empty one failed, with status 1.
check_joblog() {
    awk -F'\t' -v host="$1" '
        NR == 1 { next }
        { jobs++; if ($2 != host) wrong_host++ }
        $7 != 0 { failed++; if ($7 == 1 && index($NF, "box 0/broken.d64")) broken++ }
        END { if (jobs != 2000 || failed != 1 || broken != 1 || wrong_host)
                  { printf "%d jobs, %d failed, broken one %d, %d on another host\n", jobs, failed, broken, wrong_host; exit 1 } }
    ' "$collection/petpeek.joblog"
}

# Reports beside the files; parallel's status counts the failed jobs.
run "$beside"
status=$?
[ "$status" -eq 1 ] || fail "reports beside the files: parallel exited with $status, not 1"
check_joblog : > "$scratch/why" || fail "reports beside the files, job log: $(cat "$scratch/why")"
listed
# shellcheck disable=SC2016 # expanded by the inner shell
differing=$(cd "$collection" && xargs -0 sh -c '
    for file; do
        petpeek "$file" > "$0" 2>/dev/null
        cmp -s "$0" "$file.txt" || printf "%s\n" "$file"
    done' "$scratch/want" < "$scratch/order")
[ -z "$differing" ] || fail "reports beside the files differ from petpeek's: $(printf '%s' "$differing" | head -n 3)"
[ "$(tr -cd '\0' < "$scratch/order" | wc -c)" -eq 2000 ] || fail "c64files listed $(tr -cd '\0' < "$scratch/order" | wc -c) files, not 2000"

# All reports in one file, headed by name, in the order listed; what
# petpeek prints for each, one after another, is the oracle.
one_file_as_wanted() {
    listed
    # shellcheck disable=SC2016 # expanded by the inner shell
    (cd "$collection" && xargs -0 sh -c '
        for file; do printf "== %s\n" "$file"; petpeek "$file" 2>/dev/null; done' sh < "$scratch/order") > "$scratch/want"
    cmp -s "$scratch/want" "$collection/reports.txt" ||
        fail "$1: reports.txt differs from petpeek's reports: $(cmp "$scratch/want" "$collection/reports.txt")"
}
rm "$collection/petpeek.joblog"
run "$one_file"
status=$?
[ "$status" -eq 1 ] || fail "one file: parallel exited with $status, not 1"
check_joblog : > "$scratch/why" || fail "one file, job log: $(cat "$scratch/why")"
one_file_as_wanted "one file"

# The failures listed from that job log.
run "$failures" > "$scratch/failures"
case $(cat "$scratch/failures") in
"1 "*"box 0/broken.d64"*) [ "$(wc -l < "$scratch/failures")" -eq 1 ] || fail "failures: more than one line" ;;
*) fail "failures: '$(cat "$scratch/failures")', wanted one line: 1, the command for box 0/broken.d64" ;;
esac

# Several machines, here only this one.
echo : > "$collection/machines.txt"
rm "$collection/petpeek.joblog" "$collection/reports.txt"
run "$machines"
status=$?
[ "$status" -eq 1 ] || fail "machines.txt: parallel exited with $status, not 1: $(head -c 300 "$scratch/stderr")"
check_joblog : > "$scratch/why" || fail "machines.txt, job log: $(cat "$scratch/why")"
one_file_as_wanted "machines.txt"
[ -s "$collection/box 1/TAPE_1.T64" ] || fail "machines.txt: --cleanup removed a file of this machine"

[ "$failed" -eq 0 ] && echo "parallel: the README's commands on 2,000 files give petpeek's reports"
exit "$failed"
