#!/bin/sh
# petpeek's fish completion in the real fish: complete -C on each command
# line, the offers (without their descriptions, folders without the slash
# fish gives them) compared with those wanted.
# Usage: fish_test.sh completion/petpeek.fish tests/completion/cases
set -u
case $1 in /*) script=$1 ;; *) script=$PWD/$1 ;; esac
case $2 in /*) cases=$2 ;; *) cases=$PWD/$2 ;; esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir sub
touch game.d64 GAME2.D64 tune.sid notes.txt "a b.prg" x.p00 x.P99 readme.md -- -h.prg
fish --no-config -n "$script" || { echo "FAIL: $script does not parse"; exit 1; }
failed=0

offers() {
    got=$(fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "$1" |
        cut -f1 | sed 's|/$||' | LC_ALL=C sort | paste -sd'|' -)
    if [ "$got" != "$2" ]; then
        printf 'FAIL: [%s] offers [%s], wanted [%s]\n' "$1" "$got" "$2"
        failed=1
    fi
}

c64='-h.prg|GAME2.D64|a b.prg|game.d64|sub|tune.sid|x.P99|x.p00'
while IFS= read -r case; do
    case $case in "#"*) continue ;; esac
    want=${case#*|}
    [ "$want" = C64 ] && want=$c64
    offers "${case%%|*}" "$want"
done < "$cases"
# fish takes a backslash-escaped blank as part of the word.
offers 'petpeek a\ ' "a b.prg"

[ "$failed" -eq 0 ] && echo "fish completion: all cases passed"
exit "$failed"
