#!/bin/sh
# vim or Neovim, headless, with the plug-in installed below ~/.local and set
# up as the README says: a claimed name shows its report, read-only and
# not writable, in the display form; binary mode gives the bytes back;
# :PetpeekReport serves any name; :help finds the help index in the
# package's own folder; no file is ever changed.
# Usage: vim_test.sh vim|nvim build write_fixtures README.md
set -u
editor=$1
shift
# shellcheck source=editors/tests/setup.sh
. "${0%/*}/setup.sh"
install_build
probe=$(cd "${0%/*}" && pwd)/probe.vim

# The plug-in is a vim package below the editor's site folder. Neovim
# finds ~/.local/share/nvim/site by itself; vim needs its line.
if [ "$editor" = vim ]; then
    site=$HOME/.local/share/vim/vimfiles
    readme_lines 'set packpath+=.*/share/vim/' > "$HOME/.vimrc"
    [ -s "$HOME/.vimrc" ] || fail "the README gives no packpath line for vim"
    start() { within_time vim -Es -u "$HOME/.vimrc" "$@" < /dev/null; }
else
    site=$HOME/.local/share/nvim/site
    start() { within_time nvim --headless "$@" < /dev/null; }
fi
package=$site/pack/petpeek/start/petpeek

# Opens the file in the files folder, runs the commands given after it,
# then the probe; the results land in out/.
probe() {
    rm -f "$out"/*
    (cd "$files" && PROBE_OUT=$out LC_ALL=C.UTF-8 start "$@" -c "source $probe") > "$scratch/log" 2>&1
    [ -f "$out/state" ] || fail "[$*]: the probe did not run: $(cat "$scratch/log")"
}
report_state="modifiable=0 readonly=1 buftype=nofile tabstop=8 write=E382 write!=E382"

for name in $claimed; do
    probe "$name"
    cmp -s "$out/lines" "$want/$name" || fail "[$name]: buffer is not the report: $(diff "$want/$name" "$out/lines")"
    [ "$(cat "$out/state")" = "$report_state" ] || fail "[$name]: $(cat "$out/state")"
    no_control_byte "$out/lines" || fail "[$name]: a control byte reached the buffer"
done
# Modelines are on for every user but root, who runs the tests here: with
# them on, the report, made anew by :edit, still sets nothing.
probe settings.sid -c 'set modeline' -c edit
[ "$(cat "$out/state")" = "$report_state" ] || fail "[settings.sid with modelines]: $(cat "$out/state")"
probe "$odd_name"
cmp -s "$out/lines" "$want/odd-name" || fail "[$odd_name]: buffer is not the report"

# A member of a zip as the zip plug-in opens it, and a gzipped disk once
# the gzip plug-in has unpacked it: each shows its report, read-only.
(cd "$scratch/pristine" && zip -q "$scratch/games.zip" WORKED.D64 hostile.sid && gzip -c WORKED.D64 > "$scratch/worked.d64.gz")
for member in WORKED.D64 hostile.sid; do
    probe "zipfile://$scratch/games.zip::$member"
    cmp -s "$out/lines" "$want/$member" || fail "[games.zip: $member]: buffer is not the report: $(diff "$want/$member" "$out/lines")"
    [ "$(cat "$out/state")" = "$report_state" ] || fail "[games.zip: $member]: $(cat "$out/state")"
done
probe "$scratch/worked.d64.gz"
cmp -s "$out/lines" "$want/WORKED.D64" || fail "[worked.d64.gz]: buffer is not the report: $(diff "$want/WORKED.D64" "$out/lines")"
[ "$(cat "$out/state")" = "$report_state" ] || fail "[worked.d64.gz]: $(cat "$out/state")"

# Binary mode reads the bytes as vim always does: writing them back,
# through the probe's :write, leaves the file as it was, and eol with it.
for name in WORKED.D64 worked.prg hostile.sid; do
    probe -b "$name"
    [ "$(cat "$out/state")" = "modifiable=1 readonly=0 buftype= tabstop=8 write=written write!=written" ] ||
        fail "[-b $name]: $(cat "$out/state")"
done

# And so does :edit ++bin in the report's buffer.
probe WORKED.D64 -c 'edit ++bin'
[ "$(cat "$out/state")" = "modifiable=1 readonly=0 buftype= tabstop=8 write=written write!=written" ] ||
    fail "[:edit ++bin]: $(cat "$out/state")"

# Any name through :PetpeekReport: its own buffer, the file's untouched.
cp "$files/worked-basic.prg" "$files/basic.bin"
cp "$files/worked-basic.prg" "$scratch/pristine/basic.bin"
probe basic.bin -c PetpeekReport
cmp -s "$out/lines" "$want/worked-basic.prg" || fail "[:PetpeekReport]: buffer is not the report: $(cat "$out/lines")"
[ "$(cat "$out/name")" = "petpeek://$files/basic.bin" ] || fail "[:PetpeekReport]: buffer named $(cat "$out/name")"
[ "$(cat "$out/state")" = "$report_state" ] || fail "[:PetpeekReport]: $(cat "$out/state")"
# Without it the name is not claimed: an ordinary buffer, which vim writes
# as text, so on a copy of its own.
cp "$files/basic.bin" "$scratch/other.bin"
probe "$scratch/other.bin"
[ "$(cat "$out/state")" = "modifiable=1 readonly=0 buftype= tabstop=8 write=written write!=written" ] ||
    fail "[other.bin]: $(cat "$out/state")"

# vim in another encoding than UTF-8 gets the ASCII form.
if [ "$editor" = vim ]; then
    probe --cmd 'set encoding=latin1' hostile.sid
    cat > "$scratch/ascii" <<'WANT'
Name:       ?]0;PWNED??[2J?[31m
Author:     ?[5m?31mX?
Copyright:  ?]52;c;UFdORUQ=??

Songs  Default Init  Play 
==========================
1      1       $1000 $1003
WANT
    cmp -s "$out/lines" "$scratch/ascii" || fail "[latin1 hostile.sid]: $(diff "$scratch/ascii" "$out/lines")"
fi

# Under a prefix of its own, Neovim finds the plug-in by the README's line
# with that prefix in it, in a HOME with nothing below ~/.local.
if [ "$editor" = nvim ]; then
    prefix=$scratch/opt
    cmake --install "$build" --prefix "$prefix" > /dev/null || exit 1
    user_home=$HOME
    home_at "$scratch/opt-home"
    mkdir -p "$HOME/.config/nvim"
    readme_lines 'set packpath+=.*/share/nvim/' | sed "s|/opt/petpeek|$prefix|" > "$HOME/.config/nvim/init.vim"
    grep -q "^set packpath+=$prefix/share/nvim/site\$" "$HOME/.config/nvim/init.vim" ||
        fail "the README gives no packpath line for Neovim under /opt/petpeek"
    probe WORKED.D64
    cmp -s "$out/lines" "$want/WORKED.D64" || fail "[--prefix $prefix]: buffer is not the report: $(cat "$out/lines")"
    help_opens "$prefix/share/nvim/site/pack/petpeek/start/petpeek/doc/petpeek.txt"
    home_at "$user_home"
fi

# Without petpeek-show on PATH: one line says so.
PATH=$(dirname "$(command -v "$editor")"):/usr/bin:/bin
if command -v petpeek-show > /dev/null; then
    echo "skipping the missing petpeek-show case: one is installed in $(command -v petpeek-show)"
else
    probe worked.sid
    [ "$(cat "$out/lines")" = "petpeek-show not found: install petpeek, or set g:petpeek_show_program to its path" ] ||
        fail "[no petpeek-show]: $(cat "$out/lines")"
fi

# The help index the build wrote, in the package's own folder, is the one
# :helptags writes, and :help finds the help file through it.
mkdir "$scratch/doc"
cp "$package/doc/petpeek.txt" "$scratch/doc/"
start -c "helptags $scratch/doc" -c 'qall!' > "$scratch/log" 2>&1
cmp -s "$scratch/doc/tags" "$package/doc/tags" ||
    fail "[$package/doc/tags]: not as :helptags writes it: $(diff "$scratch/doc/tags" "$package/doc/tags")"
help_opens "$package/doc/petpeek.txt"

files_unchanged "$editor"
[ "$failed" -eq 0 ] && echo "$editor: all cases passed"
exit "$failed"
