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
    set -l paths
    set -l c64
    for path in $token*
        if test -d "$path"
            set -a paths $path/
        else
            set -a paths $path
            string match -qri -- '\.([dt]64|d71|d8[012]|sid|prg|[psur][0-9][0-9])\z' $path; and set -a c64 $path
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
