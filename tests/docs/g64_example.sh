#!/bin/sh
# The guide's example of a G64 that cc1541 writes beside its D64, run as
# written beside a one-line BASIC program, hello.prg: each "$ " line's
# output must be the lines after it.
# Usage: g64_example.sh doc/guide.md build
set -u
guide=$1 build=$(cd "$2" && pwd) || exit 1
failed=0
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
command -v cc1541 > /dev/null || { echo "FAIL: cc1541 is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=tests/docs/steps.sh
. "${0%/*}/steps.sh"
sed -n '/<!-- docs.g64_example begin -->/,/<!-- docs.g64_example end -->/p' "$guide" |
    sed -e '1,2d' -e '$d' | sed '$d' > "$scratch/example"
[ -s "$scratch/example" ] || fail "no example marked in $guide"
mkdir "$scratch/run"
printf '\001\010\013\010\012\000\231 "HI"\000\000\000' > "$scratch/run/hello.prg"
split_steps "$scratch/example"
for command in "$scratch"/step.*.command; do
    step=${command%.command}
    (cd "$scratch/run" && PATH=$build:$PATH LC_ALL=C.UTF-8 sh -c "$(cat "$command")") > "$step.got" 2>&1
    cmp -s "$step.shown" "$step.got" || fail "[$(cat "$command")] shows: $(cat "$step.got")"
done
[ -e "$scratch/step.2.command" ] || fail "the example holds fewer than two commands"
[ "$failed" -eq 0 ] && echo "the guide's G64 example: as written"
exit "$failed"
