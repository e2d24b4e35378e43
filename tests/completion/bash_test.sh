#!/bin/bash
# The bash completions of petpeek, petpeek-show and petpeek-catalog through
# the real bash-completion: each case sets COMP_WORDS and COMP_CWORD as
# bash does and calls the command's completion function, then compares
# what it offers; the options offered are checked against the programs'
# tables too, as print_option_tables gives them.
# Usage: bash_test.sh completion/ tests/completion/cases build/tests/print_option_tables
# shellcheck disable=SC2088 # a ~ in a command line below is typed, not expanded
set -u
folder=$(realpath "$1") cases=$(realpath "$2") tables=$(realpath "$3")
make_files=$(realpath "${BASH_SOURCE[0]%/*}/make_files.sh")
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || { echo "bash-completion is not installed"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# bash-completion reads the user's set-up from the scratch home; the
# files to complete among are alone in a folder of their own.
# shellcheck source=tests/support/hermetic.sh
source "${BASH_SOURCE[0]%/*}/../support/hermetic.sh"
hermetic_environment "$scratch"
mkdir "$scratch/files" && cd "$scratch/files" || exit 1
sh "$make_files"

# shellcheck disable=SC1090
source "$bash_completion"
for script in petpeek petpeek-show petpeek-catalog; do
    # shellcheck disable=SC1090
    source "$folder/$script.bash"
done
"$tables" cases -h.prg > "$scratch/table_cases" || exit 1
failed=0

# offers "words of the line, the last being the word completed" "wanted|offers"
offers() {
    local line=$1 want=$2 got
    read -r -a COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line COMP_POINT=${#line}
    COMPREPLY=()
    # The function that complete -p names for the command.
    local function
    function=$(complete -p "${COMP_WORDS[0]}") || { echo "FAIL: no completion for ${COMP_WORDS[0]}"; failed=1; return; }
    function=${function#*-F }
    function=${function%% *}
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]//$'\n'/\\n}" | LC_ALL=C sort | paste -sd'|')
    if [[ $got != "$want" ]]; then
        printf 'FAIL: [%s] offers [%s], wanted [%s]\n' "$line" "$got" "$want"
        failed=1
    fi
}

while IFS= read -r case; do
    [[ $case == "#"* ]] && continue
    want=${case#*|}
    [[ $case == C64"|"* ]] && { c64=$want; continue; }
    offers "${case%%|*}" "${want/#C64/$c64}"
done < <(cat "$cases" "$scratch/table_cases")
# The folder typed stays in front of each offer (zsh's offers leave it
# out, so this is not in the shared table).
offers "petpeek sub/" "sub/inner.PRG"
# Below ~/ the offers keep the ~/ as typed, but for a name with a newline
# (see petpeek.bash), where every offer has the home folder written out.
own_home=$HOME
HOME=$scratch/files/sub
offers "petpeek ~/" "~/inner.PRG"
offers "petpeek ~/i" "~/inner.PRG"
HOME=$scratch/files
offers "petpeek ~/n" "$scratch/files/new\nline.d64"
offers "petpeek ~/x.P" "~/x.P99|~/x.Prg"
HOME=$own_home
# Nor do a user's shell options change what is offered.
set -f
shopt -s failglob nocaseglob
offers "petpeek x." "x.P99|x.Prg|x.p00"
offers "petpeek G" "GAME2.D64"
shopt -u failglob nocaseglob
set +f

[ "$failed" -eq 0 ] && echo "bash completion: all cases passed"
exit "$failed"
