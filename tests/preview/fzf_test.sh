#!/bin/sh
# c64find from fzf.sh (under bash) and from fzf.fish (as fish autoloads
# it), in the real fzf on a terminal that tmux keeps: a name with a
# newline is one entry with the report beside it and comes back whole,
# NUL-ended; text shows as text, a PNG only as a note on its type.
# Usage: fzf_test.sh preview-folder build/petpeek build/samples
# shellcheck disable=SC2016 # the commands are for the shells that tmux starts
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/preview/screen.sh
. "${0%/*}/screen.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
needs fzf fish file
install_preview "$preview" "$petpeek"
mkdir -p "$scratch/home/.config/fish/functions"
cp "$preview/snippets/fzf.fish" "$scratch/home/.config/fish/functions/c64find.fish"
cd "$scratch/files" || exit 1

newline='
'
cp "$samples/sample.d64" "new${newline}line.d64"
printf 'first text line\nsecond text line\n' > notes.txt
# UTF-8 text with an SGR sequence in it.
printf 'Gr\303\274\303\237e \033[31mred\n' > greeting.txt
cp -- "$samples/hello.prg" "-it's \$x.Prg"
make_png picture.png

# Runs c64find with a query in the given shell, checks the lines in the
# preview pane, then picks the entry and compares what c64find printed.
finds() {
    shell=$1 query=$2 picked=$3
    shift 3
    rm -f "$scratch/picked"
    case $shell in
        bash) start_screen env HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL="$locale" SHELL=/bin/bash \
                bash --norc -c '. "$0" && c64find -q "$1" > "$2"' "$preview/snippets/fzf.sh" "$query" "$scratch/picked" ;;
        fish) start_screen env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$scratch/home" PATH="$scratch/bin:$PATH" TERM=xterm LC_ALL="$locale" SHELL=/usr/bin/fish \
                fish -c 'c64find -q $argv[1] > $argv[2]' "$query" "$scratch/picked" ;;
    esac
    must_show "$shell $locale: $query" -p "$@"
    keys Enter
    tries=0
    until [ -s "$scratch/picked" ] || waited_out "$tries" /dev/null; do sleep 0.1; tries=$((tries + 1)); done
    printf '%s\0' "$picked" | cmp -s - "$scratch/picked" || fail "[$shell $locale: $query]: picked $(od -c "$scratch/picked" | head -3)"
    stop_screen
}
# In a UTF-8 locale text keeps its letters and loses its control
# characters; in C only printable ASCII stays.
for locale in C.UTF-8 C; do
    case $locale in
        C.UTF-8) greeting='Grüße  [31mred' ;;
        C) greeting='Gr????e ?[31mred' ;;
    esac
    for shell in bash fish; do
        finds "$shell" greeting ./greeting.txt "$greeting"
        finds "$shell" line "./new${newline}line.d64" '0 "SAMPLE DISK     " PP 2A' '606 BLOCKS FREE.'
        finds "$shell" "it's" "./-it's \$x.Prg" '10 PRINT "HELLO, WORLD"' '20 GOTO 10'
        finds "$shell" notes ./notes.txt 'first text line' 'second text line'
        finds "$shell" picture ./picture.png 'not text: image/png'
    done
done

[ "$failed" -eq 0 ] && echo "fzf: all cases passed"
exit "$failed"
