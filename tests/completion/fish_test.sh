#!/bin/sh
# The fish completions of petpeek, petpeek-show and petpeek-catalog in the
# real fish: complete -C on each command line, the offers (without their
# descriptions, folders without the slash fish gives them) compared with
# those wanted; the options offered, and their descriptions, are checked
# against the programs' tables too, as print_option_tables gives them.
# Usage: fish_test.sh completion/ tests/completion/cases build/tests/print_option_tables
# shellcheck disable=SC2088 # a ~ in a command line below is typed, not expanded
set -u
case $1 in /*) folder=$1 ;; *) folder=$PWD/$1 ;; esac
case $2 in /*) cases=$2 ;; *) cases=$PWD/$2 ;; esac
case $3 in /*) tables=$3 ;; *) tables=$PWD/$3 ;; esac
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
for script in petpeek petpeek-show petpeek-catalog; do
    fish --no-config -n "$folder/$script.fish" || { echo "FAIL: $script.fish does not parse"; exit 1; }
done
"$tables" cases -h.prg > "$scratch/table_cases" || exit 1
"$tables" help > "$scratch/table_help" || exit 1
failed=0

# What complete -C prints for the line, each offer and its description.
complete_line() {
    # shellcheck disable=SC2016 # $argv is fish's, not this script's
    fish --no-config -c 'for script in $argv[2..-1]; source $script; end; complete -C $argv[1]' "$1" \
        "$folder/petpeek.fish" "$folder/petpeek-show.fish" "$folder/petpeek-catalog.fish"
}

offers() {
    # shellcheck disable=SC2016 # $argv is fish's, not this script's
    got=$(complete_line "$1" | cut -f1 | sed 's|/$||' | LC_ALL=C sort | paste -sd'|' -)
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
done <<CASES
$(cat "$cases" "$scratch/table_cases")
CASES
# Each option's description is its help line in the table. (An option of
# one command only is completed after that command.)
while IFS='|' read -r program name help; do
    line="$program $name"
    case $program$name in
        petpeek-catalog--jobs | petpeek-catalog-j | petpeek-catalog--no-wait) line="$program update $name" ;;
        petpeek-catalog--kind | petpeek-catalog--json | petpeek-catalog-0) line="$program find $name" ;;
        petpeek-catalog*) case $name in -*) ;; *) line="$program $name" ;; esac ;;
    esac
    complete_line "$line" | grep -q -x -F -e "$name	$help" ||
        { printf 'FAIL: [%s] not described as [%s]\n' "$line" "$help"; failed=1; }
done < "$scratch/table_help"
# fish takes a backslash-escaped blank as part of the word.
offers 'petpeek a\ ' "a b.prg"
offers 'petpeek sub/' "sub/inner.PRG"
# A leading ~/ is the home folder, and stays in the offers as typed.
own_home=$HOME
export HOME
HOME=$scratch/files/sub
offers 'petpeek ~/' "~/inner.PRG"
HOME=$scratch/files
offers 'petpeek ~/n' "$(wanted '~/new\nline.d64')"
offers 'petpeek ~/x.P' "~/x.P99|~/x.Prg"
HOME=$own_home

[ "$failed" -eq 0 ] && echo "fish completion: all cases passed"
exit "$failed"
