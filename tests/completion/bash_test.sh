#!/bin/bash
# petpeek's bash completion through the real bash-completion: each case
# sets COMP_WORDS and COMP_CWORD as bash does and calls the completion
# function, then compares what it offers.
# Usage: bash_test.sh completion/petpeek.bash tests/completion/cases
set -u
script=$(realpath "$1") cases=$(realpath "$2")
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
# shellcheck disable=SC1090
source "$script"
failed=0

# offers "words of the line, the last being the word completed" "wanted|offers"
offers() {
    local line=$1 want=$2 got
    read -r -a COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line COMP_POINT=${#line}
    COMPREPLY=()
    _petpeek petpeek "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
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
done < "$cases"
# The folder typed stays in front of each offer (zsh's offers leave it
# out, so this is not in the shared table).
offers "petpeek sub/" "sub/inner.PRG"
# Nor do a user's shell options change what is offered.
set -f
shopt -s failglob nocaseglob
offers "petpeek x." "x.P99|x.Prg|x.p00"
offers "petpeek G" "GAME2.D64"
shopt -u failglob nocaseglob
set +f

[ "$failed" -eq 0 ] && echo "bash completion: all cases passed"
exit "$failed"
