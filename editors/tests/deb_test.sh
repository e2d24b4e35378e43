#!/bin/sh
# The Debian package as a user gets it: installed with dpkg, vim, Neovim
# and Emacs show the report of a disk image with no set-up but the
# README's (require 'petpeek); none of its help indexes is a shared file.
# Usage (as root; it installs and removes the package, so CI runs it, not
# CTest): deb_test.sh petpeek_VERSION_ARCH.deb write_fixtures
set -u
deb=$1
set -- "$deb" "$2" "$(cd "${0%/*}/../.." && pwd)/README.md"
# shellcheck source=editors/tests/setup.sh
. "${0%/*}/setup.sh"
probe_dir=$(cd "${0%/*}" && pwd)
# Only what the package and Debian install: no petpeek-show from a build.
PATH=/usr/sbin:/usr/bin:/sbin:/bin

# The file list first: every file below the editors' shared folders lies
# in petpeek's own package folder, so that no other package, and no
# :helptags run, can own one of them too; its help index is there.
dpkg -c "$deb" > "$scratch/contents" || exit 1
awk '/^-/ { print $6 }' "$scratch/contents" > "$scratch/files-listed"
for site in ./usr/share/vim/vimfiles ./usr/share/nvim/site; do
    grep -qx "$site/pack/petpeek/start/petpeek/doc/tags" "$scratch/files-listed" ||
        fail "[dpkg -c]: no $site/pack/petpeek/start/petpeek/doc/tags"
    grep "^$site/" "$scratch/files-listed" | grep -v "^$site/pack/petpeek/" > "$scratch/shared"
    [ ! -s "$scratch/shared" ] || fail "[dpkg -c]: in $site, outside pack/petpeek: $(cat "$scratch/shared")"
done
grep '/doc/tags$' "$scratch/files-listed" | grep -v '/pack/petpeek/start/petpeek/doc/tags$' > "$scratch/shared"
[ ! -s "$scratch/shared" ] || fail "[dpkg -c]: help indexes outside petpeek's folder: $(cat "$scratch/shared")"

# The test removes the package when it ends, so it will not replace one
# that someone installed.
if dpkg-query -W -f '${Status}' petpeek 2> /dev/null | grep -q ' installed$'; then
    echo "FAIL: petpeek is installed already; remove it (dpkg -r petpeek) to run this test"
    exit 1
fi
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
    if ! dpkg -r petpeek > "$scratch/log" 2>&1; then
        echo "FAIL: dpkg -r petpeek: $(cat "$scratch/log")"
        failed=1
    elif [ -e /usr/share/vim/vimfiles/pack/petpeek ] || [ -e /usr/share/nvim/site/pack/petpeek ]; then
        echo "FAIL: dpkg -r petpeek left a pack/petpeek folder behind"
        failed=1
    fi
    rm -rf "$scratch"
    exit "$failed"
}
trap cleanup EXIT
trap 'failed=1; exit' HUP INT TERM
dpkg -i "$deb" > "$scratch/log" 2>&1 || { fail "dpkg -i $deb: $(cat "$scratch/log")"; exit; }

# A disk and a tune whose texts hold control bytes, each named on the
# command line as a user opens it.
cases="WORKED.D64 hostile.sid"
report_state="modifiable=0 readonly=1 buftype=nofile tabstop=8 write=E382 write!=E382"

# vim -Es reads no vimrc but loads plug-ins and packages, and Neovim
# finds no init.vim: the package folder is in the 'packpath' that Debian
# builds them with. (-u DEFAULTS would load no plug-ins at all.)
for editor in vim nvim; do
    if [ "$editor" = vim ]; then
        site=/usr/share/vim/vimfiles
        start() { within_time vim -Es "$@" < /dev/null; }
    else
        site=/usr/share/nvim/site
        start() { within_time nvim --headless "$@" < /dev/null; }
    fi
    for name in $cases; do
        rm -f "$out"/*
        (cd "$files" && PROBE_OUT=$out LC_ALL=C.UTF-8 start "$name" -c "source $probe_dir/probe.vim") > "$scratch/log" 2>&1
        [ -f "$out/state" ] || { fail "[$editor $name]: the probe did not run: $(cat "$scratch/log")"; continue; }
        cmp -s "$out/lines" "$want/$name" || fail "[$editor $name]: buffer is not the report: $(diff "$want/$name" "$out/lines" | head -20)"
        [ "$(cat "$out/state")" = "$report_state" ] || fail "[$editor $name]: $(cat "$out/state")"
    done
    help_opens "$site/pack/petpeek/start/petpeek/doc/petpeek.txt"
done

# Emacs with the one line that the README gives for the Debian package;
# the package comes from Debian's site-lisp folder.
mkdir "$HOME/.emacs.d"
init=$HOME/.emacs.d/init.el
readme_lines "(require 'petpeek)" > "$init"
[ "$(cat "$init")" = "(require 'petpeek)" ] || fail "the README gives no (require 'petpeek) line"
for name in $cases; do
    rm -f "$out"/*
    (cd "$files" && PROBE_OUT=$out PROBE_FILE=$name LC_ALL=C.UTF-8 within_time emacs --batch -l "$init" \
        -l "$probe_dir/probe.el" --eval '(petpeek-test-report (getenv "PROBE_FILE"))' < /dev/null) > "$scratch/log" 2>&1 ||
        fail "[emacs $name]: emacs failed: $(cat "$scratch/log")"
    cmp -s "$out/lines" "$want/$name" || fail "[emacs $name]: buffer is not the report: $(diff "$want/$name" "$out/lines" | head -20)"
    [ "$(cat "$out/state")" = "mode=petpeek-mode read-only=t modified=nil fill-column=70 save=refused" ] ||
        fail "[emacs $name]: $(cat "$out/state")"
done
loaded=$(within_time emacs --batch -l "$init" --eval "(princ (symbol-file 'petpeek-mode))" 2> "$scratch/log" < /dev/null)
[ "$loaded" = /usr/share/emacs/site-lisp/petpeek.el ] || fail "[emacs]: petpeek-mode comes from [$loaded]: $(cat "$scratch/log")"

files_unchanged deb
[ "$failed" -eq 0 ] && echo "Debian package: all cases passed in vim, Neovim and Emacs"
exit
