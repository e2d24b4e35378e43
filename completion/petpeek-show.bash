# bash completion for petpeek-show, for the bash-completion package.
# Its options in any order (src/show/show_options.cpp's table, which
# tests/completion checks them against), and files.

_petpeek_show()
{
    local cur prev words cword i option
    _init_completion -n := || return
    # An option's argument is the user's to type: a number, an address.
    case $prev in
        --entry | --record | -a) return 0 ;;
        --basic)
            mapfile -t COMPREPLY < <(compgen -W '2 3.5 7' -- "$cur")
            return 0
            ;;
    esac
    # After "--" every word is a file.
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && { _filedir; return 0; }
    done
    if [[ $cur == -* ]]; then
        for option in --preview --textconv --stdin --bytes --png --entry --record --text --basic -a -f -h --help --version; do
            [[ $option == "$cur"* ]] && COMPREPLY+=("$option")
        done
    fi
    _filedir
    return 0
} &&
    complete -F _petpeek_show petpeek-show
