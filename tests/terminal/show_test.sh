#!/bin/sh
# petpeek-show through a pipe: its own usage, version and errors, which
# name the file; petpeek's own -a and -f; and with --text any outside text
# in the display form, line by line.
# Usage: show_test.sh petpeek petpeek-show
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
petpeek=$1 show=$2
cd "$scratch/files" || exit 1

# Standard output, standard error and status of one run against the
# expected ones.
runs_as() {
    what=$1 out=$2 err=$3 want=$4
    shift 4
    "$show" "$@" > "$scratch/out" 2> "$scratch/err"
    status=$?
    printf '%s' "$out" | cmp -s - "$scratch/out" || fail "[$what] standard output: $(head -c 300 "$scratch/out")"
    printf '%s' "$err" | cmp -s - "$scratch/err" || fail "[$what] standard error: $(head -c 300 "$scratch/err")"
    [ "$status" -eq "$want" ] || fail "[$what] status $status, not $want"
}

# The usage on standard output for -h and --help, status 0; it names
# every mode, what the C64's view changes, and petpeek's options.
"$show" -h > "$scratch/usage" 2> "$scratch/err" || fail "[-h] status $?"
[ -s "$scratch/err" ] && fail "[-h] standard error: $(cat "$scratch/err")"
usage=$(cat "$scratch/usage"; echo .)
usage=${usage%.}
for word in "petpeek-show [--] FILE" "archive" "--preview FILE" "--textconv FILE" "--stdin NAME" "--text " \
    "-a ADDRESS FILE" "-f FILE" "--help" "--version" "LOAD" "BAM" "scratched"; do
    grep -q -F -e "$word" "$scratch/usage" || fail "[-h] the usage does not name $word"
done
runs_as "--help" "$usage" "" 0 --help
# The version is the project's, as petpeek's usage gives it.
version=$("$petpeek" -h 2>&1 | sed -n '1s/^petpeek \([^ ]*\) .*/\1/p')
runs_as "--version" "petpeek-show $version
" "" 0 --version

# Any other shape, an unknown option above all, gets one line on
# standard error that says what is wrong, and status 2, never a file
# lookup: not even of a file of that very name.
echo 'not read' > ./--bogus
while IFS='|' read -r args said; do
    # shellcheck disable=SC2086 # each case is a list of arguments
    runs_as "$args" "" "petpeek-show: $said
" 2 $args
done <<'CASES'
--bogus|unknown option --bogus
-x|unknown option -x
-F|unknown option -F
--entry=3|no disk or tape image is named
-a|-a needs an address
-a 1|-a takes one file
-f|-f takes one file
-f a.prg -a 1|-a does not go with -f
--preview|no file is named
--stdin|--stdin needs the NAME to show the bytes as
--preview --textconv a.prg|--preview and --textconv do not go together
a b|one file at a time; names after the first need a disk or tape image
--text x|--text takes nothing else
--help x|--help takes nothing else
-h --version|--help takes nothing else
--entry|--entry needs a number
--entry x a.d64|--entry needs a number
--record 1 a.d64|--record needs --entry
--entry 1 --record x a.d64|--record needs a number
--bytes|no disk or tape image is named
--bytes a.prg|--bytes, --entry and --record need a disk or tape image (d64, d71, d81, d80, d82, t64, g64, g71, nib, lnx, tap, crt)
--bytes a.d64|--bytes writes one file: one NAME or --entry N
--bytes --entry 1 a.d64 NAME|--bytes writes one file: one NAME or --entry N
--entry 1 a.d64 NAME|--entry N and NAMEs do not go together
--bytes --preview a.d64|--preview does not go with --bytes, --entry or --record
CASES
# After "--" a name is a name, as ./ before it also makes it.
"$petpeek" ./--bogus > "$scratch/want.out"
for args in "-- --bogus" "./--bogus"; do
    # shellcheck disable=SC2086
    "$show" $args > "$scratch/out" 2> "$scratch/err" || fail "[$args] status $?: $(cat "$scratch/err")"
    cmp -s "$scratch/out" "$scratch/want.out" || fail "[$args] not the file's report"
done
rm ./--bogus

# Errors name the file, in the display form (an ESC in the name as ␛ in
# UTF-8, ? in C): a missing file, an empty one.
: > empty.prg
runs_as "missing" "" "missing.d64: No such file or directory
" 1 missing.d64
runs_as "empty" "" "empty.prg: the file is empty
" 1 empty.prg
runs_as "empty, --stdin" "" "named.prg: the file is empty
" 1 --stdin named.prg < empty.prg
esc=$(printf 'e\033x.prg')
: > "$esc"
LC_ALL=C.UTF-8 runs_as "empty, ESC in UTF-8" "" "e␛x.prg: the file is empty
" 1 "$esc"
LC_ALL=C runs_as "empty, ESC in C" "" "e?x.prg: the file is empty
" 1 "$esc"

# petpeek's own -a and -f: the same output, errors and status as petpeek.
# The file after them may start with a dash, as petpeek takes it.
printf '\001\010\352\140' > code.prg
cp code.prg ./-h.prg
for args in "-f code.prg" "-a 0x1000 code.prg" "-a zz empty.prg" "-f missing.d64" "-f -h.prg" "-a 0x1000 -h.prg"; do
    # shellcheck disable=SC2086
    "$petpeek" $args > "$scratch/want.out" 2> "$scratch/want.err"
    want=$?
    # shellcheck disable=SC2086
    "$show" $args > "$scratch/out" 2> "$scratch/err"
    status=$?
    if ! cmp -s "$scratch/out" "$scratch/want.out" || ! cmp -s "$scratch/err" "$scratch/want.err"; then
        fail "[$args] output differs from petpeek's: $(cat "$scratch/err")"
    fi
    [ "$status" -eq "$want" ] || fail "[$args] status $status, petpeek gives $want"
done

# --text: ESC, BEL, DEL, C1, Latin-1 and the shifted space, with the line
# ends kept and a last line without one.
printf 'a\033[2Jb\007\n\177\233\374\240\255x\n\nlast' > "$scratch/text"
nbsp=$(printf '\302\240')
for case in "C.UTF-8|a␛[2Jb␇
␡�ü$nbsp-x

last" "C|a?[2Jb?
??? ?x

last"; do
    locale=${case%%|*} want=${case#*|}
    shown=$(LC_ALL=$locale "$show" --text < "$scratch/text"; echo .)
    [ "$shown" = "$want." ] || fail "[--text in $locale] shows: $shown"
done

# --preview cuts a long report after the last whole line within 4 MiB,
# says what it left out and ends there, status 0: here 512 KiB of NOPs,
# about 13 MiB of code.
{ printf '\000\020'; head -c 524288 /dev/zero | tr '\000' '\352'; } > "$scratch/long.prg"
LC_ALL=C "$show" --preview "$scratch/long.prg" > "$scratch/out" 2> "$scratch/err"
status=$?
# The lines within the bound: of its first byte past it too, so that a
# line ending right at the bound stays whole.
bound=4194304
{
    "$petpeek" "$scratch/long.prg" | head -c $((bound + 1)) | sed '$d'
    printf "[the rest of %s's report is left out here; petpeek %s shows all of it]\n" \
        "$scratch/long.prg" "$scratch/long.prg"
} > "$scratch/want"
cmp -s "$scratch/out" "$scratch/want" || fail "[--preview long.prg]: not cut as expected: $(tail -n 1 "$scratch/out")"
if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then fail "[--preview long.prg]: status $status, $(cat "$scratch/err")"; fi

[ "$failed" -eq 0 ] && echo "petpeek-show: all cases passed"
exit "$failed"
