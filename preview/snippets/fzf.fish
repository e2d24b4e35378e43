# fzf with petpeek's report in the preview pane, for fish: the same c64find
# as fzf.sh, with the same preview. Put it in
# ~/.config/fish/functions/c64find.fish, then run c64find, with any fzf
# options after it; it prints the chosen names, each ended by a NUL byte.
#
# The names travel NUL-separated, so that any name works. fzf runs the
# preview through $SHELL, so SHELL is /bin/sh for fzf: the preview is sh.

function c64find --description 'Pick files with fzf, C64 files previewed by petpeek'
    find . -type f -print0 | SHELL=/bin/sh fzf --read0 --print0 --preview 'f={}; if petpeek-preview "$f" 2>&1 | { IFS= read -r l || [ -n "$l" ] || exit 1; printf "%s\\n" "$l"; exec cat; }; then :; elif [ "$(file -b --mime-encoding -- "$f")" = binary ]; then echo "not text: $(file -b --mime-type -- "$f")"; elif [ "$(locale charmap)" = UTF-8 ]; then head -n 100 -- "$f" | iconv -c -f UTF-8 -t UTF-8 | sed "s/[[:cntrl:]]/ /g"; else head -n 100 -- "$f" | LC_ALL=C tr -c "\011\012\040-\176" "?"; fi' $argv
end
