# Sourced by the preview tests that drive a program on a terminal that tmux
# keeps: a tmux server of the test's own, keys typed, the screen read back.
# Needs scratch.sh first, for fail() and the scratch folder.
# shellcheck disable=SC2154 # scratch comes from scratch.sh
tmux_socket=petpeek-test-$$
trap 'tmux -L "$tmux_socket" kill-server 2>/dev/null; end_scratch' EXIT

# Starts the command on a terminal that tmux keeps, of $screen_columns by
# $screen_rows (120 by 40 unless a test sets them), on a server of its
# own: a server that is still going away would take a new session on the
# same socket down with it.
screens=0
screen_columns=120 screen_rows=40
start_screen() {
    tmux -L "$tmux_socket" kill-server 2>/dev/null
    screens=$((screens + 1))
    tmux_socket=petpeek-test-$$-$screens
    tmux -L "$tmux_socket" -f /dev/null new-session -d -x "$screen_columns" -y "$screen_rows" "$@" ||
        fail "[$*]: tmux did not start"
}
stop_screen() { tmux -L "$tmux_socket" kill-server 2>/dev/null; }
keys() { tmux -L "$tmux_socket" send-keys "$@"; }
# The active pane's screen, or that of the pane named in $pane (as :0.1).
pane=
screen() { tmux -L "$tmux_socket" capture-pane -p ${pane:+-t "$pane"} 2>/dev/null; }

# Waits, up to $wait_tries tenths of a second, until every given line stands whole on the
# screen (with -p: stands anywhere in a line); true when they do, else the
# screen is kept in $scratch/screen: the first failure's, once a wait ran
# out (see waited_out).
shows() {
    whole=-x
    [ "$1" = -p ] && { whole=; shift; }
    tries=0
    while :; do
        screen > "$scratch/screen"
        all=true
        for line in "$@"; do
            grep -q ${whole:+"$whole"} -F -e "$line" "$scratch/screen" || { all=false; break; }
        done
        "$all" && return 0
        tries=$((tries + 1))
        ! waited_out "$tries" "$scratch/screen" || return 1
        sleep 0.1
    done
}

# shows(), or a failure that says what was missing and what was there.
must_show() {
    what=$1
    shift
    shows "$@" && return 0
    fail "[$what]: not on the screen: $line"
    sed 's/^/    | /' "$scratch/screen"
}
