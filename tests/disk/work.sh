# Sourced by the disk tests that hold petpeek-show against other tools: a
# folder to work in that goes away at the end, and the failures counted.
# shellcheck shell=sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The other tools (and python3, which may be a shell script such as a
# pyenv shim) read none of the user's set-up, and every mktemp's files go
# inside the work folder. Every test sourcing this lives in tests/disk.
# shellcheck source=tests/support/hermetic.sh
. "${0%/*}/../support/hermetic.sh"
hermetic_environment "$work"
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
