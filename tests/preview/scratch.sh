# Sourced by the preview tests: absolute paths, failure reports, and a
# scratch folder with bin/, home/ and files/ that goes away at the end.
absolute() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
# shellcheck disable=SC2034 # read by the test that sources this
failed=0
scratch=$(mktemp -d)
mkdir "$scratch/bin" "$scratch/files"
# Every host reads its set-up from home/ and nothing of the user's; the
# sockets and pipes that hosts keep (tmux -L, lf's server, vifm's IPC)
# and the files of every mktemp go in run/, so that no test meets
# another's server and nothing is left behind in /tmp. Every test sourcing
# this lives one folder below tests/.
# shellcheck source=tests/support/hermetic.sh
. "${0%/*}/../support/hermetic.sh"
hermetic_environment "$scratch"
TMUX_TMPDIR=$scratch/run
export TMUX_TMPDIR
# Ends the servers that a host started and left running, then removes
# the scratch folder; every test's EXIT trap ends with it.
end_scratch() {
    for socket in "$scratch"/run/lf.*.sock; do
        [ ! -S "$socket" ] || lf -remote 'quit!' 2> /dev/null
    done
    rm -rf "$scratch"
}
trap end_scratch EXIT

# How long, in tenths of a second, a test waits for a host to show what
# it should before it fails: long enough for a machine busy with other
# work, since a host that is on time ends the wait at once.
# PETPEEK_TEST_WAIT gives it in seconds.
# shellcheck disable=SC2034 # read by the tests that source this
wait_tries=$((${PETPEEK_TEST_WAIT:-30} * 10))

# A host that shows nothing useful fails the case whose wait runs out, and
# every later wait of the test then gives up at once with that first
# failure's screen: one broken host costs one wait, not one per case.
# waited_out TRIES SCREEN [LIMIT]: true when a wait of TRIES tenths of a
# second should stop, past LIMIT ($wait_tries) or after an earlier time
# out; the first time out keeps the file SCREEN, and $scratch/screen then
# holds the first failure's screen. A test of several hosts names the one
# it waits for in $waiting_for, so that each host has a time out of its own.
waiting_for=
waited_out() {
    first=$scratch/first-screen${waiting_for:+-$waiting_for}
    if [ ! -e "$first" ]; then
        [ "$1" -gt "${3:-$wait_tries}" ] || return 1
        cp "$2" "$first" 2> /dev/null || : > "$first"
    fi
    cp "$first" "$scratch/screen"
}

# Ends the test, failed, unless every program named is installed: a host
# missing from the machine is never a pass.
needs() {
    for program in "$@"; do
        command -v "$program" > /dev/null || fail "$program is not installed"
    done
    [ "$failed" -eq 0 ] || exit 1
}

# The preview and the programs it runs, in bin/ as an install lays them
# out: petpeek-preview, then the petpeek given and the petpeek-show beside it.
install_preview() {
    cp "$1/petpeek-preview" "$2" "${2%/*}/petpeek-show" "$scratch/bin/"
}

# The line that the preview declines a file with, its kinds made from the
# one list in the preview folder given, claimed-names: each tail in the
# list's order without its dot, a digit's # as 0.
declined_line() {
    awk '/^\./ { sub(/^\./, ""); gsub(/#/, "0"); kinds = kinds (kinds == "" ? "" : ", ") $0 }
        END { print "not a file petpeek shows (" kinds " and the like)" }' "$1/claimed-names"
}

# A 1 by 1 PNG, one grey pixel: signature, IHDR, IDAT and IEND chunks.
make_png() {
    python3 - "$1" <<'PYTHON'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(b"\x00\x80")) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PYTHON
}

# A fresh folder for a test's next case: $folder, numbered $case_number.
case_number=0
next_case_folder() {
    case_number=$((case_number + 1))
    folder=$scratch/files/$case_number
    mkdir -p "$folder"
}
