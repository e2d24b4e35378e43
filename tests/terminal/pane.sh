# Sourced by the terminal tests: the preview tests' scratch folder and
# helpers, and one tmux pane whose title, screen, colours and clipboard a
# test checks after a run.
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
runs=0
socket=petpeek-terminal-$$-$runs
pane() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }
# shellcheck disable=SC2154 # scratch comes from scratch.sh
trap 'pane kill-server 2>/dev/null; end_scratch' EXIT

# A fresh pane for each run (120 columns by 60 lines, or $pane_columns by
# $pane_lines), with a title of our own and the clipboard
# open to programs, so that a run which changes either is caught. The run
# ends by printing END; pane_wait tenths of a second are allowed for it,
# else the preview tests' $wait_tries.
run_in_pane() {
    pane kill-server 2>/dev/null
    runs=$((runs + 1))
    socket=petpeek-terminal-$$-$runs
    pane new-session -d -x "${pane_columns:-120}" -y "${pane_lines:-60}" "$1; sleep 60" ||
        { fail "tmux did not start"; return; }
    pane set-option -g set-clipboard on
    pane select-pane -T KEEP
    tries=0
    until pane capture-pane -p > "$scratch/screen" && grep -q '^END$' "$scratch/screen"; do
        tries=$((tries + 1))
        ! waited_out "$tries" "$scratch/screen" "${pane_wait:-$wait_tries}" ||
            { fail "the run did not end: $(head -5 "$scratch/screen")"; return; }
        sleep 0.1
    done
}

# The pane against $scratch/want, line for line; nothing else changed.
expect_screen() {
    pane capture-pane -p | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' > "$scratch/screen"
    cmp -s "$scratch/screen" "$scratch/want" ||
        fail "[$1] the screen is not as expected:
$(diff "$scratch/want" "$scratch/screen")"
    title=$(pane display-message -p '#{pane_title}')
    [ "$title" = KEEP ] || fail "[$1] the pane's title became: $title"
    if pane capture-pane -p -e | grep -q "$(printf '\033')"; then
        fail "[$1] the screen holds colours or attributes: $(pane capture-pane -p -e | grep "$(printf '\033')" | head -3)"
    fi
    buffers=$(pane list-buffers)
    [ -z "$buffers" ] || fail "[$1] the clipboard was written: $buffers"
}

finish() {
    [ "$failed" -eq 0 ] && echo "$1: all cases passed"
    exit "$failed"
}
