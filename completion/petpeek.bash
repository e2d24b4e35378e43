# bash completion for petpeek, for the bash-completion package.
# Options only as the first word; C64 files first, every file if none fits.

# C64 files and folders; every file when no C64 file fits the word.
_petpeek_files()
{
    local reply
    COMPREPLY=()
    _filedir 'd64|t64|sid|prg|[psur][0-9][0-9]'
    for reply in "${COMPREPLY[@]}"; do
        [[ -d $reply ]] || return 0
    done
    COMPREPLY=()
    _filedir
}

_petpeek()
{
    local cur prev words cword option
    _init_completion || return
    : "$prev"   # set by _init_completion; not needed here

    COMPREPLY=()
    case $cword in
        1)
            _petpeek_files
            if [[ $cur == -* ]]; then
                for option in -a -f -h; do
                    [[ $option == "$cur"* ]] && COMPREPLY+=("$option")
                done
            fi
            ;;
        2)
            # After -a comes the address, which is the user's to type.
            [[ ${words[1]} == -f ]] && _petpeek_files
            ;;
        3)
            [[ ${words[1]} == -a ]] && _petpeek_files
            ;;
    esac
    return 0
} &&
    complete -F _petpeek petpeek
