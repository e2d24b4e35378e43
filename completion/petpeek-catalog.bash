# bash completion for petpeek-catalog, for the bash-completion package.
# Its commands, and the options of the command typed, in any order
# (src/catalog/catalog_options.cpp's tables, which tests/completion checks
# them against); folders for update, files for merge and --catalogue.

# Adds each of the words that begins with the word typed.
_petpeek_catalog_offer()
{
    local word
    for word in "$@"; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
}

_petpeek_catalog()
{
    local cur prev words cword i word command="" ended="" skip=""
    _init_completion -n := || return
    case $prev in
        --catalogue) _filedir; return 0 ;;
        --kind) _petpeek_catalog_offer code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel g64 g71 nib lnx tap crt picture; return 0 ;;
        --jobs | -j) return 0 ;;
    esac
    # The command is the first word that is no option nor an option's
    # argument; after "--" no word is an option.
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ $skip ]]; then
            skip=""
            continue
        fi
        if [[ -z $ended ]]; then
            case $word in
                --) ended=yes; continue ;;
                --catalogue | --kind | --jobs | -j) skip=yes; continue ;;
                -?*) continue ;;
            esac
        fi
        [[ $command ]] || command=$word
    done
    if [[ $cur == -* && -z $ended ]]; then
        _petpeek_catalog_offer --catalogue -h --help --version
        case $command in
            update) _petpeek_catalog_offer --jobs -j --no-wait ;;
            find) _petpeek_catalog_offer --kind --json -0 ;;
            dupes) _petpeek_catalog_offer --kind ;;
            merge) _petpeek_catalog_offer --no-wait ;;
        esac
        return 0
    fi
    case $command in
        "") _petpeek_catalog_offer update find dupes problems merge ;;
        update) _filedir -d ;;
        merge) _filedir ;;
    esac
    return 0
} &&
    complete -F _petpeek_catalog petpeek-catalog
