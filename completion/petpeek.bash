# bash completion for petpeek, for the bash-completion package.
# Options only as the first word; C64 files first, every file if none fits.

# The name that the word typed so far stands for: its backslashes and
# quotes taken away, nothing expanded (the word may still lack its
# closing quote). Sets the variable named by $2 to it, and the one named
# by $3 to its part up to the last bare : or = that readline breaks words
# at: readline replaces only what follows that.
_petpeek_dequote()
{
    local word=$1 name="" quote="" char i upto=""
    for ((i = 0; i < ${#word}; i++)); do
        char=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $char == "'" ]] && quote="" || name+=$char
        elif [[ $char == "\\" && ( -z $quote || ${word:i+1:1} == [\"\\\$\`] ) ]]; then
            name+=${word:i+1:1}
            ((i++))
        elif [[ $quote == '"' ]]; then
            [[ $char == '"' ]] && quote="" || name+=$char
        elif [[ $char == [\'\"] ]]; then
            quote=$char
        else
            name+=$char
            [[ $char == [:=] && $COMP_WORDBREAKS == *"$char"* ]] && upto=$name
        fi
    done
    printf -v "$2" %s "$name"
    printf -v "$3" %s "$upto"
}

# C64 files and folders that begin with the word; every file and folder
# when no C64 file does. The names are globbed here, not read from
# compgen, whose one-name-a-line output would cut a name with a newline
# in two; and the tail is compared in lower case, so that x.Prg counts.
_petpeek_files()
{
    local typed before folder name shown tail reset any_c64=""
    local -a c64=() every=()
    local -      # set +f below lasts only as long as this function
    set +f
    _petpeek_dequote "$cur" typed before
    # A leading ~/ is the home folder; the offers keep the ~/ as typed.
    folder=""
    [[ $typed == */* ]] && folder=${typed%/*}/
    [[ $typed == \~/* ]] && typed=$HOME/${typed:2}
    reset=$(shopt -p dotglob nullglob failglob nocaseglob)
    shopt -s dotglob nullglob
    shopt -u failglob nocaseglob
    [[ $(bind -v 2>/dev/null) == *"completion-ignore-case on"* ]] && shopt -s nocaseglob
    for name in "$typed"*; do
        [[ -e $name || -L $name ]] || continue
        shown=$folder${name##*/}
        shown=${shown#"$before"}
        every+=("$shown")
        if [[ -d $name ]]; then
            c64+=("$shown")
            continue
        fi
        tail=${name##*/}
        [[ $tail == *.* ]] || continue
        tail=${tail##*.}
        case ${tail,,} in
            d64 | d71 | d8[012] | g64 | g71 | nib | t64 | tap | crt | sid | prg | lnx | [psur][0-9][0-9] | koa | kla | art | ocp | dd | ddl | jj | ami | fli)
                c64+=("$shown")
                any_c64=yes
                ;;
        esac
    done
    eval "$reset"
    if [[ $any_c64 ]]; then
        every=("${c64[@]}")
    fi
    # readline quotes an offer that begins with ~ with backslashes, to
    # leave the ~ bare, and a backslash before a newline only joins two
    # lines: so when an offer below ~/ holds a newline, the home folder
    # is written out in every offer, which readline then puts in quotes.
    if [[ $folder == \~/* && -z $before && ${every[*]} == *$'\n'* ]]; then
        every=("${every[@]/#\~/"$HOME"}")
    fi
    COMPREPLY+=("${every[@]}")
    # Quoted and marked as file names by readline: a newline in a name
    # comes out in quotes, and a folder gets its slash.
    ((${#COMPREPLY[@]})) && compopt -o filenames 2>/dev/null
    return 0
}

_petpeek()
{
    local cur prev words cword option
    # The whole word, even where it holds a : or an =.
    _init_completion -n := || return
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
