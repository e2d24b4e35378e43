#!/bin/sh
# The host tests in a stray environment: every variable that a host reads
# its set-up from points at folders of a user's own, whose set-up would
# break each host; the tests must pass all the same, and leave those
# folders as they found them (nothing left in TMPDIR or XDG_RUNTIME_DIR).
# Usage: tests/support/stray_host_tests.sh build [ctest options]
# The variables are those that hermetic.sh sets or clears.
set -u
build=$(cd "$1" && pwd) || exit 2
shift
stray=$(mktemp -d)
trap 'rm -rf "$stray" "$stray.before" "$stray.after"' EXIT
cd "$stray" || exit 1
mkdir -p home config/mc config/lf config/vifm config/nvim config/git config/fish data cache state tmp run \
    emacs vifm zdot mc parallel
chmod 700 run
# Set-up that fails every host that reads it: previews that print
# nothing, editors and shells that quit at once, git's textconv and pager
# that fail.
printf '[mc.ext.ini]\nVersion=4.0\n[Default]\nOpen=false\nView=false\n' > config/mc/mc.ext.ini
printf 'set previewer false\n' > config/lf/lfrc
printf 'fileviewer * false\n' | tee config/vifm/vifmrc > vifm/vifmrc
printf 'cquit\n' | tee config/nvim/init.vim > home/.vimrc
printf '[diff "c64"]\n\ttextconv = false\n[core]\n\tpager = false\n' | tee config/git/config > home/.gitconfig
printf 'exit 3\n' | tee config/fish/config.fish zdot/.zshenv zdot/.zshrc home/.bashrc home/.profile home/.zshenv \
    bash_env env > /dev/null
printf '(kill-emacs 3)\n' | tee home/.emacs emacs/petpeek.el > /dev/null
printf '%s\n' '--no-such-option' > parallel/config
files=$(find . -type f | LC_ALL=C sort)
# shellcheck disable=SC2086 # the names above have no blanks
snapshot() { find . | LC_ALL=C sort && md5sum $files; }
snapshot > "$stray.before"

HOME=$stray/home XDG_CONFIG_HOME=$stray/config XDG_DATA_HOME=$stray/data XDG_CACHE_HOME=$stray/cache \
    XDG_STATE_HOME=$stray/state XDG_RUNTIME_DIR=$stray/run TMPDIR=$stray/tmp \
    XDG_CONFIG_DIRS=$stray/config XDG_DATA_DIRS=$stray/data \
    MC_HOME=$stray/mc MC_DATADIR=$stray/mc NNN_PLUG='p:false' NNN_OPTS=H NNN_FIFO=$stray/run/nnn.fifo \
    LF_CONFIG_HOME=$stray/config LF_DATA_HOME=$stray/data VIFM=$stray/vifm MYVIFMRC=$stray/vifm/vifmrc \
    FZF_DEFAULT_OPTS='--height=3 --preview=false --bind=enter:abort' \
    LESSOPEN='|false %s' LESSCLOSE=false LESS='-S --no-such-option' \
    GIT_CONFIG_GLOBAL=$stray/home/.gitconfig GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=diff.c64.textconv \
    GIT_CONFIG_VALUE_0=false GIT_CONFIG_PARAMETERS="'core.pager'='false'" \
    VIMINIT=cquit EXINIT=cquit EMACSLOADPATH=$stray/emacs ZDOTDIR=$stray/zdot BASH_ENV=$stray/bash_env \
    ENV=$stray/env INPUTRC=$stray/home/.bashrc PARALLEL=--no-such-option PARALLEL_HOME=$stray/parallel \
    ctest --test-dir "$build" -L host "$@"
status=$?

snapshot > "$stray.after"
if ! diff -u "$stray.before" "$stray.after"; then
    echo "FAIL: the host tests changed the stray folders above (in $stray)"
    status=1
fi
rm -f "$stray.before" "$stray.after"
exit "$status"
