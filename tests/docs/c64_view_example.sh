#!/bin/sh
# The example of the C64's view in the guide and both manual pages, run
# as written on a terminal (script(1) gives the commands one), and the
# table of the two manual pages, which must be alike.
# Usage: c64_view_example.sh doc/guide.md doc/petpeek.1 doc/petpeek-show.1 build
set -u
readme=$1 petpeek_manual=$2 show_manual=$3 build=$(cd "$4" && pwd) || exit 1
failed=0
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/docs/steps.sh
. "${0%/*}/steps.sh"

# The lines of the block that follows the marker: README blocks are fenced
# with ```text, manual blocks sit between .EX and .EE, whose roff escapes
# are read as groff reads them.
example() {
    awk -v start="$2" -v stop="$3" '
        index($0, "example: c64-view") { marked = 1; next }
        marked && $0 == start { inside = 1; next }
        inside && $0 == stop { exit }
        inside { print }
    ' "$1" | sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'
}
example "$readme" '```text' '```' > "$scratch/readme"
example "$petpeek_manual" .EX .EE > "$scratch/petpeek"
example "$show_manual" .EX .EE > "$scratch/show"
[ -s "$scratch/readme" ] || fail "no example marked in $readme"
for copy in petpeek show; do
    cmp -s "$scratch/readme" "$scratch/$copy" || fail "the $copy manual's example differs from the README's"
done

# Each "$ " line runs on a terminal in a folder of its own; the lines up
# to the next one are what it shows.
mkdir "$scratch/run"
split_steps "$scratch/readme"
for command in "$scratch"/step.*.command; do
    step=${command%.command}
    (cd "$scratch/run" && PATH=$build:$PATH LC_ALL=C.UTF-8 SHELL=/bin/sh \
        script -qec "$(cat "$command")" /dev/null < /dev/null) | tr -d '\r' > "$step.got"
    cmp -s "$step.shown" "$step.got" ||
        fail "[$(cat "$command")] shows: $(cat "$step.got")"
done
[ -e "$scratch/step.3.command" ] || fail "the example holds fewer than three commands"

# The table, alike in both manual pages.
table() { sed -n '/table: c64-view/,/^\.TE$/p' "$1" | sed 1d; }
table "$petpeek_manual" > "$scratch/petpeek.table"
table "$show_manual" > "$scratch/show.table"
[ -s "$scratch/show.table" ] || fail "no table marked in $show_manual"
cmp -s "$scratch/petpeek.table" "$scratch/show.table" || fail "the manual pages' tables differ"

[ "$failed" -eq 0 ] && echo "the C64 view's example and table: all cases passed"
exit "$failed"
