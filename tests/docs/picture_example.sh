#!/bin/sh
# The guide's example of a picture, run as written: each "$ " line of the
# block after <!-- example: pictures --> in a folder of its own, through
# pipes, and what it prints against the lines that follow it.
# Usage: picture_example.sh doc/guide.md build
set -u
guide=$1 build=$(cd "$2" && pwd) || exit 1
failed=0
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
command -v file > /dev/null || { fail "file is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk 'index($0, "example: pictures") { marked = 1; next }
     marked && $0 == "```text" { inside = 1; next }
     inside && $0 == "```" { exit }
     inside { print }' "$guide" > "$scratch/example"
mkdir "$scratch/run"
awk -v out="$scratch/step" '
    /^\$ / { n++; print substr($0, 3) > (out "." n ".command"); printf "" > (out "." n ".shown"); next }
    { print > (out "." n ".shown") }
' "$scratch/example"
[ -e "$scratch/step.4.command" ] || fail "the example holds fewer than four commands"
for command in "$scratch"/step.*.command; do
    step=${command%.command}
    (cd "$scratch/run" && PATH=$build:$PATH LC_ALL=C.UTF-8 sh -c "$(cat "$command")" < /dev/null) > "$step.got" 2>&1
    cmp -s "$step.shown" "$step.got" || fail "[$(cat "$command")] prints: $(cat "$step.got")"
done
[ "$failed" -eq 0 ] && echo "the guide's picture example: all steps passed"
exit "$failed"
