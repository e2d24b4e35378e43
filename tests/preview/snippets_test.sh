#!/bin/sh
# The file manager and finder snippets, each run as its host runs it: lf's
# previewer, ranger's preview script and nnn's plug-in as commands, and lf
# for real on a terminal that tmux keeps.
# Usage: snippets_test.sh preview-folder build/petpeek build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/support/sample_reports.sh
. "${0%/*}/../support/sample_reports.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
snippets=$preview/snippets
# tmux on a server of the test's own, never the one it may be run inside.
socket=petpeek-snippets-$$
terminal() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'terminal kill-server 2>/dev/null; end_scratch' EXIT
install_preview "$preview" "$petpeek"
PATH="$scratch/bin:$PATH" HOME="$scratch/home"
export PATH HOME
unset XDG_CONFIG_HOME
cd "$scratch/files" || exit 1

cp "$samples/sample.d64" "a disk.d64"
seq 1 300 | sed 's/^/text line /' > notes.txt
sample_d64_report > "$scratch/disk.report"

# Runs a snippet as a command: its output and status against those wanted.
runs_as() {
    want_out=$1 want_status=$2
    shift 2
    "$@" > "$scratch/out" 2> "$scratch/err" < /dev/null
    status=$?
    cmp -s "$scratch/out" "$want_out" || fail "[$*]: output differs: $(head -c 160 "$scratch/out")"
    [ "$status" -eq "$want_status" ] || fail "[$*]: status $status instead of $want_status"
}

# lf: the file, width, height and position of the pane.
head -n 30 notes.txt > "$scratch/notes.30"
runs_as "$scratch/disk.report" 0 "$snippets/lf-previewer" "$PWD/a disk.d64" 80 30 0 0
runs_as "$scratch/notes.30" 0 "$snippets/lf-previewer" "$PWD/notes.txt" 80 30 0 0
# A zip the preview cannot open shows only its message, and a file that is
# not text only what it is: never their bytes.
printf 'PK\003\004 cut short' > cut.zip
printf '%s\n' "$PWD/cut.zip: not shown: damaged, truncated or not an archive of its kind" > "$scratch/cut.zip"
runs_as "$scratch/cut.zip" 0 "$snippets/lf-previewer" "$PWD/cut.zip" 80 30 0 0
printf '\211PNG\r\n\032\n\000\000\000\rIHDR\000\000\000\001' > image.png
printf 'not text: image/png\n' > "$scratch/image.png"
runs_as "$scratch/image.png" 0 "$snippets/lf-previewer" "$PWD/image.png" 80 30 0 0
# A FIFO and a folder of claimed names are no files to show, and a FIFO
# that no one writes holds nothing up; in a folder of their own, apart
# from the files that lf lists below.
mkdir "$scratch/odd"
mkfifo "$scratch/odd/fifo.prg"
mkdir "$scratch/odd/folder.d64"
printf 'not text: inode/fifo\n' > "$scratch/fifo"
printf 'not text: inode/directory\n' > "$scratch/folder"
runs_as "$scratch/fifo" 0 timeout 10 "$snippets/lf-previewer" "$scratch/odd/fifo.prg" 80 30 0 0
runs_as "$scratch/folder" 0 "$snippets/lf-previewer" "$scratch/odd/folder.d64" 80 30 0 0

# ranger: status 5 with the report; ranger's own scope.sh for other files.
sh -n "$snippets/ranger-scope.sh" || fail "ranger-scope.sh: syntax"
runs_as "$scratch/disk.report" 5 "$snippets/ranger-scope.sh" "$PWD/a disk.d64" 80 30 "$scratch/cache" False
ranger_scope=/usr/lib/python3/dist-packages/ranger/data/scope.sh
if [ -f "$ranger_scope" ]; then
    bash "$ranger_scope" "$PWD/notes.txt" 80 30 "$scratch/cache" False > "$scratch/ranger.out" 2>/dev/null
    runs_as "$scratch/ranger.out" "$?" "$snippets/ranger-scope.sh" "$PWD/notes.txt" 80 30 "$scratch/cache" False
else
    fail "ranger's scope.sh is not installed at $ranger_scope"
fi

# nnn: the hovered name and its folder; the report goes to the pager.
PAGER='cat'
export PAGER
runs_as "$scratch/disk.report" 0 "$snippets/nnn-plugin" "a disk.d64" "$PWD"
printf 'notes.txt: %s\n' "$(declined_line "$preview")" > "$scratch/declined"
runs_as "$scratch/declined" 0 "$snippets/nnn-plugin" notes.txt "$PWD"
printf '%s/gone.d64: No such file or directory\n' "$PWD" > "$scratch/missing"
runs_as "$scratch/missing" 0 "$snippets/nnn-plugin" gone.d64 "$PWD"

# lf for real, on a terminal of 200 by 50 that tmux keeps: the
# report must appear in the preview pane beside the file list.
shows_on_screen() {
    what=$1
    shift
    terminal new-session -d -x 200 -y 50 "$@" || { fail "[$what]: tmux"; return; }
    tries=0
    until terminal capture-pane -p > "$scratch/screen" && grep -q "606 BLOCKS FREE" "$scratch/screen"; do
        tries=$((tries + 1))
        if waited_out "$tries" "$scratch/screen"; then
            fail "[$what]: no report on the screen:"
            sed 's/^/    /' "$scratch/screen"
            tries=$((wait_tries + 1))
            break
        fi
        sleep 0.1
    done
    terminal capture-pane -p | grep -q '0 "SAMPLE DISK     " PP 2A' ||
        { [ "$tries" -gt "$wait_tries" ] || fail "[$what]: the disk header is not on the screen"; }
    terminal kill-server 2>/dev/null
}
mkdir -p "$HOME/.config/lf"
printf 'set previewer %s\n' "$snippets/lf-previewer" > "$HOME/.config/lf/lfrc"
shows_on_screen lf env TERM=xterm XDG_CONFIG_HOME="$HOME/.config" lf

[ "$failed" -eq 0 ] && echo "snippets: all cases passed"
exit "$failed"
