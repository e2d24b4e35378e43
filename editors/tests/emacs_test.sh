#!/bin/sh
# Emacs in batch mode with petpeek.el installed below ~/.local and enabled
# as the README says: claimed names open as the report in a read-only
# petpeek-mode buffer that never saves over the file, the raw key gives
# the bytes in hexl-mode; the package byte-compiles with warnings as
# errors and passes checkdoc.
# Usage: emacs_test.sh build write_fixtures README.md
set -u
# shellcheck source=editors/tests/setup.sh
. "${0%/*}/setup.sh"
install_build
probe=$(cd "${0%/*}" && pwd)/probe.el
site_lisp=$HOME/.local/share/emacs/site-lisp

mkdir "$HOME/.emacs.d"
init=$HOME/.emacs.d/init.el
readme_lines '(' > "$init"
grep -q "(require 'petpeek)" "$init" || fail "the README gives no (require 'petpeek) line"

# Runs one of the probe's functions on the file in the files folder;
# batch mode reads no init file, so it is loaded as Emacs would.
probe() {
    rm -f "$out"/*
    (cd "$files" && PROBE_OUT=$out PROBE_FILE=$2 LC_ALL=C.UTF-8 \
        within_time emacs --batch -l "$init" -l "$probe" --eval "(petpeek-test-$1 (getenv \"PROBE_FILE\"))" < /dev/null) \
        > "$scratch/log" 2>&1 ||
        fail "[$1 $2]: emacs failed: $(cat "$scratch/log")"
}
report_state="mode=petpeek-mode read-only=t modified=nil fill-column=70 save=refused"

for name in $claimed; do
    probe report "$name"
    cmp -s "$out/lines" "$want/$name" || fail "[$name]: buffer is not the report: $(diff "$want/$name" "$out/lines")"
    [ "$(cat "$out/state")" = "$report_state" ] || fail "[$name]: $(cat "$out/state")"
    no_control_byte "$out/lines" || fail "[$name]: a control byte reached the buffer"
done
probe report "$odd_name"
cmp -s "$out/lines" "$want/odd-name" || fail "[$odd_name]: buffer is not the report"

# A member of a zip opened from archive-mode, and a gzipped disk that
# auto-compression unpacks: each shows its report, read-only, and a
# member's bytes come back in a plain mode.
(cd "$scratch/pristine" && zip -q "$scratch/games.zip" WORKED.D64 hostile.sid && gzip -c WORKED.D64 > "$scratch/worked.d64.gz")
for member in WORKED.D64 hostile.sid; do
    probe member "$scratch/games.zip::$member"
    cmp -s "$out/lines" "$want/$member" || fail "[games.zip: $member]: buffer is not the report: $(diff "$want/$member" "$out/lines")"
    [ "$(cat "$out/state")" = "$report_state" ] || fail "[games.zip: $member]: $(cat "$out/state")"
    cmp -s "$out/bytes" "$scratch/pristine/$member" || fail "[games.zip: $member in fundamental-mode]: not the stored bytes"
done
probe report "$scratch/worked.d64.gz"
cmp -s "$out/lines" "$want/WORKED.D64" || fail "[worked.d64.gz]: buffer is not the report: $(diff "$want/WORKED.D64" "$out/lines")"
[ "$(cat "$out/state")" = "$report_state" ] || fail "[worked.d64.gz]: $(cat "$out/state")"

# The raw key: the program's bytes as hexl lays them out, 16 to a line;
# the same key there comes back to the report; any other mode holds the
# bytes as stored, and saving from it writes them back as they were.
probe stored-bytes worked.prg
{
    echo "mode=hexl-mode read-only=t modified=nil fill-column=70"
    printf '00000000: %-39s  %s\n' '00c0 a200 bd00 109d 0004 e8d0 f70a 6cfc' '..............l.'
    printf '00000010: %-39s  %s\n' 'ff02 60' '..`'
} > "$scratch/hexl"
cmp -s "$out/hexl" "$scratch/hexl" || fail "[C-c C-c]: not the bytes in hexl: $(diff "$scratch/hexl" "$out/hexl")"
{ echo "mode=petpeek-mode read-only=t modified=nil fill-column=70"; cat "$want/worked.prg"; } > "$scratch/back"
cmp -s "$out/back" "$scratch/back" || fail "[C-c C-c twice]: not the report: $(diff "$scratch/back" "$out/back")"
for name in worked.prg WORKED.D64 hostile.sid; do
    probe stored-bytes "$name"
    cmp -s "$out/bytes" "$scratch/pristine/$name" || fail "[$name in fundamental-mode]: not the stored bytes"
    [ "$(cat "$out/plain")" = "mode=fundamental-mode read-only=nil modified=nil fill-column=70 save=saved" ] ||
        fail "[$name in fundamental-mode]: $(cat "$out/plain")"
done

# Without petpeek-show on PATH: one line says so.
PATH=$(dirname "$(command -v emacs)"):/usr/bin:/bin
if command -v petpeek-show > /dev/null; then
    echo "skipping the missing petpeek-show case: one is installed in $(command -v petpeek-show)"
else
    probe report worked.sid
    [ "$(cat "$out/lines")" = "petpeek-show not found: install petpeek, or set petpeek-show-program to its path" ] ||
        fail "[no petpeek-show]: $(cat "$out/lines")"
fi

# The installed package byte-compiles with every warning an error, and
# checkdoc, package keywords included, finds nothing to report.
mkdir "$scratch/compile"
cp "$site_lisp/petpeek.el" "$scratch/compile/"
if ! (cd "$scratch/compile" && emacs --batch -Q --eval '(setq byte-compile-error-on-warn t)' \
        -f batch-byte-compile petpeek.el) > "$scratch/log" 2>&1 || [ ! -f "$scratch/compile/petpeek.elc" ]; then
    fail "byte-compiling petpeek.el: $(cat "$scratch/log")"
fi
(cd "$scratch/compile" && emacs --batch -Q -l checkdoc --eval \
    '(progn (setq checkdoc-package-keywords-flag t) (checkdoc-file "petpeek.el"))') > "$scratch/log" 2>&1
[ ! -s "$scratch/log" ] || fail "checkdoc on petpeek.el: $(cat "$scratch/log")"

files_unchanged emacs
[ "$failed" -eq 0 ] && echo "emacs: all cases passed"
exit "$failed"
