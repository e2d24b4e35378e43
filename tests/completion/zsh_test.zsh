#!/usr/bin/env zsh
# The zsh completions of petpeek, petpeek-show and petpeek-catalog in a real
# interactive zsh, driven through zpty: each case types a command line and
# a Tab, and a compadd wrapper reports every match that the completion
# system adds; the options offered are checked against the programs'
# tables too, as print_option_tables gives them.
# Usage: zsh_test.zsh completion-folder tests/completion/cases build/tests/print_option_tables
emulate -L zsh
setopt err_return no_unset
zmodload zsh/zpty
local folder=${1:A} cases=${2:A} tables=${3:A} make_files=${0:A:h}/make_files.sh
local script
for script in _petpeek _petpeek-show _petpeek-catalog; do
    zsh -n $folder/$script || { print "FAIL: $script does not parse"; exit 1 }
done
local scratch=$(mktemp -d)
trap "rm -rf ${(q)scratch}" EXIT
# The completing shells read nothing of the user's set-up; the files to
# complete among are alone in a folder of their own.
emulate sh -c ". ${(q)${0:A:h}}/../support/hermetic.sh"
hermetic_environment $scratch
mkdir $scratch/files && cd $scratch/files
sh $make_files
$tables cases -h.prg > $scratch/table_cases

# What the completing shell runs first: no prompt, a UTF-8 locale, no other completions,
# and a compadd that prints the matches of every call that adds some,
# a newline in one as \n.
cat > setup.zsh <<SETUP
PROMPT= RPROMPT=
export LC_ALL=C.UTF-8
fpath=(${(q)folder} \$fpath)
autoload -U compinit && compinit -u -D
zstyle ':completion:*' list-grouped false
zstyle ':completion:*' insert-tab false
compadd() {
    if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then
        builtin compadd "\$@"
        return
    fi
    local -a hits
    builtin compadd -A hits "\$@"
    hits=(\${(Q)hits})
    (( \$#hits )) && print -rl -- HIT:\${^hits//\$'\\n'/\\\\n}
    builtin compadd "\$@"
}
end_of_completion() { print -r -- END-OF-COMPLETION; exit }
comppostfuncs=(end_of_completion)
print -r -- READY
SETUP

local failed=0
offers() {
    local line=$1 want=$2 out chunk got
    zpty z zsh -f -i
    zpty -w z "source setup.zsh"
    out=
    while zpty -r -t z chunk 2>/dev/null || sleep 0.05; do
        out+=$chunk
        [[ $out == *READY* ]] && break
    done
    zpty -w -n z "$line"$'\t'
    out=
    local -i tries=0
    while (( tries++ < 200 )); do
        if zpty -r -t z chunk 2>/dev/null; then
            out+=$chunk
            [[ $out == *END-OF-COMPLETION* ]] && break
        else
            sleep 0.02
        fi
    done
    zpty -d z
    got=(${(f)"$(print -r -- ${out//$'\r'/} | sed -n 's/^.*HIT://p' | LC_ALL=C sort -u)"})
    got=${(j:|:)got}
    if [[ $got != $want ]]; then
        print -r -- "FAIL: [$line] offers [$got], wanted [$want]"
        failed=1
    fi
}

local c64 case want
while IFS= read -r case; do
    [[ $case == '#'* ]] && continue
    want=${case#*|}
    [[ $case == C64\|* ]] && { c64=$want; continue }
    [[ $want == C64 ]] && want=$c64
    offers "${case%%|*}" "$want"
done < <(cat $cases $scratch/table_cases)

(( failed == 0 )) && print "zsh completion: all cases passed"
exit $failed
