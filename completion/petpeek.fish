# fish completion for petpeek: options only as the first word; C64 files
# first, and every file when none of them fits.

# True where the command line wants a file: the first word, the word after
# -f, and the word after -a and its address.
function __petpeek_wants_file
    set -l words (commandline -opc)
    switch (count $words)
        case 1
            return 0
        case 2
            test "$words[2]" = -f
        case 3
            test "$words[2]" = -a
        case '*'
            return 1
    end
end

function __petpeek_first_word
    test (count (commandline -opc)) -eq 1
end

# C64 files and folders that fit the word; every path when no C64 file
# does. Paths are globbed here rather than listed by ls, which would take
# a name such as -h.prg for an option, and written NUL-terminated, so that
# a name with a newline stays one offer (see string split0 below).
function __petpeek_files
    set -l token (commandline -ct | string unescape 2>/dev/null; or commandline -ct)
    # A glob does not expand the ~ of a word held in a variable: a leading
    # ~/ is globbed as the home folder, and the offers keep the ~/ as
    # typed, since fish offers only what begins with the word. (string
    # collect keeps a name with a newline one word.)
    set -l glob $token
    set -l home
    if string match -q -- '~/*' $token
        set home $HOME
        set glob $HOME/(string sub -s 3 -- $token | string collect)
    end
    set -l paths
    set -l c64
    for path in $glob*
        set -l shown $path
        set -q home[1]; and set shown '~'(string sub -s (math (string length -- $home) + 1) -- $path | string collect)
        if test -d "$path"
            set -a paths $shown/
        else
            set -a paths $shown
            string match -qri -- '\.([dtg]64|[dg]71|d8[012]|nib|tap|crt|sid|prg|lnx|[psur][0-9][0-9]|koa|kla|art|ocp|ddl?|jj|ami|fli)\z' $path; and set -a c64 $shown
        end
    end
    if set -q c64[1]
        printf '%s\0' $c64 (string match -- '*/' $paths)
    else
        printf '%s\0' $paths
    end
end

# Each option only as a whole word (old-style, -o): petpeek takes no
# bundled options, so fish must not offer -fa or -fh.
complete -c petpeek -f
complete -c petpeek -n __petpeek_first_word -o a -r -d 'disassemble from an address'
complete -c petpeek -n __petpeek_first_word -o f -d 'force disassembly'
complete -c petpeek -n __petpeek_first_word -o h -d 'show the usage text'
complete -c petpeek -n __petpeek_wants_file -a '(__petpeek_files | string split0)'
