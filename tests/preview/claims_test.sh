#!/bin/sh
# Each host's form of the claimed names against the one list,
# preview/claimed-names: names made from the list (each tail in three
# cases, digits of every kind) and near misses go to the preview, to
# petpeek-show as members of a zip, to vim, Neovim and Emacs as files they
# open, to the bash, zsh and fish completions' own matchers, and to mc's
# and vifm's patterns; each must claim the names of the list and no other.
# Usage: claims_test.sh source-folder build
# shellcheck disable=SC2016 # the other shells' and editors' scripts expand their own
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
source=$(absolute "$1") build=$(absolute "$2")
needs vim nvim emacs bash zsh fish zip python3
cmake --install "$build" --prefix "$scratch/home/.local" > /dev/null || exit 1
mkdir "$scratch/tmp"
PATH=$scratch/home/.local/bin:$PATH HOME=$scratch/home LC_ALL=C.UTF-8 TMPDIR=$scratch/tmp
export PATH HOME LC_ALL TMPDIR
cd "$scratch/files" || exit 1

# The claimed names: each tail of the list lower, upper and mixed case,
# # as 00, 49 and 90; then the misses, one a line.
sed -n 's/^\(\.[^#]*\)\(#*\)$/\1\2/p' "$source/preview/claimed-names" | while IFS= read -r tail; do
    for form in "$tail" "$(printf '%s' "$tail" | tr '[:lower:]' '[:upper:]')" \
            "$(printf '%s\n' "$tail" | awk '{ print substr($0, 1, 2) toupper(substr($0, 3)) }')"; do
        for digits in 00 49 90; do
            printf 'x%s\n' "$form" | sed "s/##/$digits/"
        done
    done
done | sort -u > "$scratch/claimed"
printf '%s\n' x.d65 x.d6 x.p0 x.p100 x.pa0 x.q00 x.d64.txt xd64 d64 x.prgx x.sidd x_prg x.z64 x.P1x > "$scratch/missed"
while IFS= read -r name; do printf 'text\n' > "$name"; done < "$scratch/claimed"
while IFS= read -r name; do printf 'text\n' > "$name"; done < "$scratch/missed"
sort "$scratch/claimed" "$scratch/missed" > "$scratch/all"

# Compares the names a host claimed, one a line, with the list's.
claims() {
    sort -u "$scratch/got" > "$scratch/got.sorted"
    cmp -s "$scratch/got.sorted" "$scratch/claimed" ||
        fail "[$1]: claims otherwise than the list: $(diff "$scratch/claimed" "$scratch/got.sorted" | head -10)"
}

# The preview: a claimed name gets its report, any other is declined.
: > "$scratch/got"
while IFS= read -r name; do
    petpeek-preview "$name" > /dev/null 2>&1 && printf '%s\n' "$name" >> "$scratch/got"
done < "$scratch/all"
claims petpeek-preview

# petpeek-show: a zip of every name reports the claimed members.
xargs zip -q all.zip < "$scratch/all"
petpeek-show all.zip | sed -n 's/^\(.*\):$/\1/p' > "$scratch/got"
claims "petpeek-show members"

# vim and Neovim: the names they open as a report buffer.
for editor in vim nvim; do
    cat > "$scratch/claims.vim" <<'VIM'
let s:got = []
for s:name in readfile($CLAIMS_ALL)
  execute 'silent edit' fnameescape(s:name)
  if &buftype ==# 'nofile'
    call add(s:got, s:name)
  endif
endfor
call writefile(s:got, $CLAIMS_GOT)
qall!
VIM
    if [ "$editor" = vim ]; then
        echo 'set packpath+=~/.local/share/vim/vimfiles' > "$HOME/.vimrc"
        CLAIMS_ALL=$scratch/all CLAIMS_GOT=$scratch/got timeout 60 vim -Es -u "$HOME/.vimrc" -S "$scratch/claims.vim" < /dev/null
    else
        CLAIMS_ALL=$scratch/all CLAIMS_GOT=$scratch/got timeout 60 nvim --headless -S "$scratch/claims.vim" < /dev/null > /dev/null 2>&1
    fi
    claims "$editor"
done

# Emacs: the names it visits in petpeek-mode.
CLAIMS_ALL=$scratch/all timeout 60 emacs --batch -L "$HOME/.local/share/emacs/site-lisp" -l petpeek --eval '
(dolist (name (split-string (with-temp-buffer (insert-file-contents (getenv "CLAIMS_ALL")) (buffer-string)) "\n" t))
  (with-current-buffer (find-file-noselect name)
    (when (eq major-mode (quote petpeek-mode)) (princ (concat name "\n")))))' > "$scratch/got" 2> /dev/null
claims emacs

# bash, through bash-completion: for an empty word the function offers
# only the C64 names where there are any, and every name where there are
# none; each name is asked in a folder of its own beside another file.
mkdir "$scratch/one"
: > "$scratch/got"
while IFS= read -r name; do
    rm -f "$scratch/one"/*
    : > "$scratch/one/$name"
    : > "$scratch/one/other.txt"
    (cd "$scratch/one" && bash -c '
. /usr/share/bash-completion/bash_completion
. "$1"
COMP_WORDS=(petpeek "") COMP_CWORD=1 COMPREPLY=()
_petpeek petpeek "" petpeek
printf "%s\n" "${COMPREPLY[@]}"' bash "$source/completion/petpeek.bash") > "$scratch/offers"
    grep -q -x other.txt "$scratch/offers" || cat "$scratch/offers" >> "$scratch/got"
done < "$scratch/all"
claims bash

# zsh: the completion's glob pattern, without its qualifier, as a test.
pattern=$(sed -n "s/^local c64='\\(.*\\)(-\\.)'\$/\\1/p" "$source/completion/_petpeek")
[ -n "$pattern" ] || fail "no pattern in _petpeek"
zsh -c 'setopt extendedglob; while IFS= read -r name; do [[ $name == ${~1} ]] && print -r -- $name; done < $2' \
    zsh "$pattern" "$scratch/all" > "$scratch/got"
claims zsh

# fish: the completion's own string match; its runtime folder is ours.
regex=$(sed -n "s/.*string match -qri -- '\\([^']*\\)' .*/\\1/p" "$source/completion/petpeek.fish")
[ -n "$regex" ] || fail "no pattern in petpeek.fish"
XDG_RUNTIME_DIR=$scratch/tmp fish -c 'while read -l name; string match -qri -- $argv[1] $name; and echo $name; end < $argv[2]' \
    "$regex" "$scratch/all" > "$scratch/got"
claims fish

# mc's Regex, case as written (mc applies it so), and vifm's, which vifm
# matches without regard to case; both regular expressions of PCRE's kind.
mc_regex=$(sed -n '/^\[petpeek\]$/,/^\[/s/^Regex=//p' "$source/preview/snippets/mc.ext.ini")
vifm_regex=$(sed -n 's|^fileviewer /\(.*\)/ .*|\1|p' "$source/preview/snippets/vifmrc")
for host in mc vifm; do
    python3 - "$host" "$mc_regex" "$vifm_regex" "$scratch/all" > "$scratch/got" <<'PYTHON'
import re, sys
host, mc, vifm, names = sys.argv[1:]
pattern = re.compile(mc) if host == "mc" else re.compile(vifm, re.IGNORECASE)
for name in open(names).read().split("\n"):
    if name and pattern.search(name):
        print(name)
PYTHON
    claims "$host"
done

[ "$failed" -eq 0 ] && echo "claims: every host claims the names of the list"
exit "$failed"
