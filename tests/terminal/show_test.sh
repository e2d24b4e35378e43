#!/bin/sh
# petpeek-show through a pipe: petpeek's own errors, usage and statuses,
# and with --text any outside text in the display form, line by line.
# Usage: show_test.sh petpeek petpeek-show
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
petpeek=$1 show=$2

# The same standard error and status as petpeek for every run that shows
# no report; the usage text names petpeek, as it is petpeek's.
: > "$scratch/empty.prg"
for args in "missing.d64" "$scratch/empty.prg" "-h" "-a" "-a zz $scratch/empty.prg" "a b c d"; do
    # shellcheck disable=SC2086 # each case is a list of arguments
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
