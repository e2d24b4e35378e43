# Sourced by every host test's set-up: the variables a host reads its
# set-up from point inside the test's own folder, and those that would
# point a host elsewhere are cleared, whatever the user's environment holds.
# shellcheck shell=sh

# home_at FOLDER: HOME, and the XDG folders below it, for a test that
# gives a host a home of its own.
home_at() {
    HOME=$1
    XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    XDG_STATE_HOME=$HOME/.local/state
    export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
}

# hermetic_environment FOLDER: HOME is FOLDER/home, with the XDG folders
# where the hosts look when they are unset, so that a test writes
# ~/.config/mc as a user does and every host reads it from there; TMPDIR
# and XDG_RUNTIME_DIR are FOLDER/run, private, for the sockets and pipes
# that hosts keep and every mktemp's files. stray_host_tests.sh sets these
# variables to a stray user's values: keep the two lists together.
hermetic_environment() {
    home_at "$1/home"
    XDG_RUNTIME_DIR=$1/run TMPDIR=$1/run
    mkdir -p "$HOME" "$TMPDIR" && chmod 700 "$TMPDIR" || exit 1
    export XDG_RUNTIME_DIR TMPDIR
    # Whole families by their prefix: mc's, nnn's, lf's, fzf's, less's
    # (LESS, LESSOPEN, LESSKEY, LESS_TERMCAP_*) and git's (GIT_CONFIG_*, and
    # the GIT_DIR of a hook that runs the suite). A value holding a line
    # that looks like NAME=… at most clears a variable that is not set.
    for hermetic_name in $(env | sed -n 's/^\(\(MC\|NNN\|LF\|FZF\|GIT\)_[A-Za-z0-9_]*\)=.*/\1/p
        s/^\(LESS[A-Za-z0-9_]*\)=.*/\1/p'); do
        unset "$hermetic_name"
    done
    # vifm's, vim's, Emacs's, the shells' and GNU parallel's start-up, the
    # system-wide XDG search paths (the hosts' defaults are the
    # machine's own), and a tmux that the suite itself runs in.
    unset VIFM MYVIFMRC VIMINIT EXINIT MYVIMRC VIMRUNTIME EMACSLOADPATH EMACSDATA EMACSPATH \
        EMACSNATIVELOADPATH ZDOTDIR BASH_ENV ENV INPUTRC PARALLEL PARALLEL_HOME \
        XDG_CONFIG_DIRS XDG_DATA_DIRS TMUX TMUX_PANE hermetic_name
}
