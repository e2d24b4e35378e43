#!/bin/sh
# petpeek's fish completion in the real fish: complete -C on each command
# line, the offers (without their descriptions, folders without the slash
# fish gives them) compared with those wanted.
# Usage: fish_test.sh completion/petpeek.fish tests/completion/cases
set -u
case $1 in /*) script=$1 ;; *) script=$PWD/$1 ;; esac
case $2 in /*) cases=$2 ;; *) cases=$PWD/$2 ;; esac
make_files=$(cd "$(dirname "$0")" && pwd)/make_files.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# fish keeps its runtime folder and its history in the test's own, not
# in /tmp or the user's; the files to complete among are alone in a
# folder of their own.
# shellcheck source=tests/support/hermetic.sh
. "${0%/*}/../support/hermetic.sh"
hermetic_environment "$scratch"
mkdir "$scratch/files" && cd "$scratch/files" || exit 1
sh "$make_files"
fish --no-config -n "$script" || { echo "FAIL: $script does not parse"; exit 1; }
failed=0

offers() {
    # shellcheck disable=SC2016 # $argv is fish's, not this script's
    got=$(fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "$1" |
        cut -f1 | sed 's|/$||' | LC_ALL=C sort | paste -sd'|' -)
    if [ "$got" != "$2" ]; then
        printf 'FAIL: [%s] offers [%s], wanted [%s]\n' "$1" "$got" "$2"
        failed=1
    fi
}

# complete -C prints one offer a line, so a name with a newline comes out
# as two lines here (fish_session_test.sh sees it whole, as typed into
# fish); the wanted offers are sorted the same way.
wanted() {
    printf '%s\n' "$1" | tr '|' '\n' | sed 's/\\n/\n/g' | LC_ALL=C sort | paste -sd'|' -
}
while IFS= read -r case; do
    case $case in "#"*) continue ;; esac
    want=${case#*|}
    case $case in C64"|"*) c64=$want; continue ;; esac
    [ "$want" = C64 ] && want=$c64
    offers "${case%%|*}" "$(wanted "$want")"
done < "$cases"
# fish takes a backslash-escaped blank as part of the word.
offers 'petpeek a\ ' "a b.prg"
offers 'petpeek sub/' "sub/inner.PRG"

[ "$failed" -eq 0 ] && echo "fish completion: all cases passed"
exit "$failed"
