# Sourced by the disk tests that hold petpeek-show against other tools: a
# folder to work in that goes away at the end, and the failures counted.
# shellcheck shell=sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# finish TEXT: ends the test, failed if anything failed, else saying TEXT.
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$1"
}
