# fzf with petpeek's report in the preview pane for C64 files, the first
# lines of other text files, and a note on what any other file is. Source
# it from ~/.bashrc or ~/.zshrc (or copy the function), then run c64find,
# with any fzf options after it; it prints the chosen names, each ended by
# a NUL byte, as in: c64find | xargs -0 ls -l
#
# The names travel NUL-separated, so that any name works, a newline in it
# included. fzf runs the preview through $SHELL and quotes the name that {}
# stands for; the preview is sh, so SHELL is set to /bin/sh for fzf. The
# preview never sends a name or a byte of an unknown file to the terminal
# raw: other files are named by their type, and text in a UTF-8 locale
# loses its control characters and what is not UTF-8, in any other locale
# all but printable ASCII, tabs and line ends.

c64find() {
    # shellcheck disable=SC2016 # fzf's shell expands the preview
    find . -type f -print0 | SHELL=/bin/sh fzf --read0 --print0 --preview 'f={}; if petpeek-preview "$f" 2>&1 | { IFS= read -r l || [ -n "$l" ] || exit 1; printf "%s\\n" "$l"; exec cat; }; then :; elif [ "$(file -b --mime-encoding -- "$f")" = binary ]; then echo "not text: $(file -b --mime-type -- "$f")"; elif [ "$(locale charmap)" = UTF-8 ]; then head -n 100 -- "$f" | iconv -c -f UTF-8 -t UTF-8 | sed "s/[[:cntrl:]]/ /g"; else head -n 100 -- "$f" | LC_ALL=C tr -c "\011\012\040-\176" "?"; fi' "$@"
}
