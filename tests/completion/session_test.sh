#!/bin/sh
# The completions as a new user meets them on Debian, after a real install:
# bash (with bash-completion), zsh and fish on a terminal that tmux keeps,
# each started in a fresh home, Tab typed after a word, then Enter.
# From /usr/local and /usr nothing is set up; from /opt/petpeek each shell
# gets the one line that the guide gives for it, taken from the guide.
# Usage: session_test.sh build-folder doc/guide.md
set -u

# Each install goes to a scratch folder (DESTDIR). The shells must still
# find it where it would be, by their own compiled-in and default search
# paths: zsh's fpath is built in and fish (without XDG_DATA_DIRS) looks in
# /etc/fish/completions and /usr/share, none of which can be pointed
# elsewhere without the very set-up this test does without. So for each
# prefix the shells run in a mount namespace of their own, where the
# scratch copy is bound over (or, below /usr, laid over) those folders;
# the machine's own folders are never touched, and the mounts go away
# with the namespace.
if [ "${1-}" != --inside ]; then
    # shellcheck source=tests/preview/scratch.sh
    . "${0%/*}/../preview/scratch.sh"
    build=$(absolute "$1") readme=$(absolute "$2")
    # The namespace's run of this script waits as long as the preview tests.
    export wait_tries
    unshare --mount true 2>/dev/null ||
        { echo "SKIP: needs a mount namespace of its own (unshare --mount, as root)"; exit 77; }
    for prefix in /usr/local /usr /opt/petpeek; do
        root=$scratch/root-$(echo "$prefix" | tr / -)
        DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null ||
            { echo "FAIL: cmake --install --prefix $prefix"; exit 1; }
        unshare --mount sh "$0" --inside "$scratch" "$readme" "$prefix" "$root" || failed=1
    done
    [ "$failed" -eq 0 ] && echo "completion sessions: bash, zsh and fish from /usr/local, /usr and /opt/petpeek"
    exit "$failed"
fi
scratch=$2 readme=$3 prefix=$4 root=$5
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
failed=0

# bind_over FOLDER: the install's FOLDER in place of the machine's.
bind_over() {
    mkdir -p "$root$1"
    mount --bind "$root$1" "$1" || { echo "FAIL: cannot bind the install over $1"; exit 1; }
}
case $prefix in
    /usr/local)
        bind_over /usr/local
        bind_over /etc/fish/completions
        ;;
    /usr)
        # The package's folders hold the other packages' files too.
        for folder in /usr/share/bash-completion/completions /usr/share/zsh/vendor-completions \
                /usr/share/fish/vendor_completions.d; do
            mkdir -p "$root$folder"
            mount -t overlay overlay -o "lowerdir=$root$folder:$folder" "$folder" ||
                { echo "FAIL: cannot lay the install over $folder"; exit 1; }
        done
        ;;
    *)
        bind_over /opt
        ;;
esac
# A petpeek package installed on this machine would answer too: hide it.
if [ "$prefix" != /usr ]; then
    for file in /usr/share/bash-completion/completions/petpeek /usr/share/zsh/vendor-completions/_petpeek \
            /usr/share/fish/vendor_completions.d/petpeek.fish; do
        [ ! -e "$file" ] || mount --bind /dev/null "$file"
    done
fi

cd "$scratch/files" || exit 1
# Each C64 name beside a text file of the same stem, so that only
# petpeek's completion (C64 files first) makes the word unique.
# A : and an = are where readline breaks words.
touch x.Prg x.txt y.prg y.txt Z.T64 Z.txt notes.txt "new
line.d64" a:b.prg a:b.txt e=f.d64 e=f.txt

# A home as Debian gives a new user: /etc/skel (whose .bashrc loads
# bash-completion), and the .zshrc that zsh's first run offers as the
# one "recommended by the system administrator" (it runs compinit).
new_home() {
    mkdir "$scratch/$1"
    cp -a /etc/skel/. "$scratch/$1/"
    cp /etc/zsh/newuser.zshrc.recommended "$scratch/$1/.zshrc"
}

# The document's line for a shell: the indented line that names its file,
# between the marks <!-- completion.sessions begin --> and <!--
# completion.sessions end -->.
readme_line() {
    line=$(sed -n '/^<!-- completion.sessions begin -->$/,/^<!-- completion.sessions end -->$/p' "$readme" |
        grep -F "$1" | grep '^    ' | sed 's/^    //')
    if [ -z "$line" ] || [ "$(printf '%s\n' "$line" | wc -l)" -ne 1 ]; then
        fail "the guide has no one line for $1" >&2
        line=false
    fi
    printf '%s\n' "$line"
}

socket=$scratch/tmux-none
screen() { tmux -S "$socket" capture-pane -p -t completion 2>/dev/null; }
# waits_for LINE: true once the screen holds LINE as a line of its own.
waits_for() {
    tries=0
    until screen | grep -qxF -- "$1"; do
        tries=$((tries + 1))
        [ "$tries" -le "$wait_tries" ] || return 1
        sleep 0.1
    done
}

# completes SHELL HOME WORD WANTED: types petpeek WORD, Tab and Enter,
# and wants the argument that reached petpeek to be the file WANTED.
# petpeek here is a stand-in function that lists its argument with the
# plain ls -b (not the shell's alias or function of that name), which
# writes a newline as \n and fails for a name that does not exist.
completes() {
    tmux -S "$socket" send-keys -t completion -l "petpeek $3"
    tmux -S "$socket" send-keys -t completion Tab Enter
    waits_for "$4" || { fail "[$1, $2] petpeek $3<Tab> did not give $4:"; screen | sed '/^$/d; s/^/    /'; }
    # A clean screen for the next word, which may want the same line.
    tmux -S "$socket" send-keys -t completion -l clear
    tmux -S "$socket" send-keys -t completion Enter
    tries=0
    while screen | grep -qxF -- "$4" && [ "$tries" -le 60 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
}

# in_shell SHELL HOME "stand-in": starts SHELL as a new user of that home
# would, defines the stand-in and goes through the words.
in_shell() {
    tmux -S "$socket" kill-server 2>/dev/null
    socket=$scratch/tmux-$1-$2
    tmux -S "$socket" new-session -d -s completion -x 120 -y 40 -c "$scratch/files" \
        env -i HOME="$scratch/$2" USER=root TERM=xterm-256color LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch/run" \
        PATH=/usr/local/bin:/usr/bin:/bin "$1" -i || { fail "[$1]: tmux"; return; }
    tmux -S "$socket" send-keys -t completion -l "$3"
    tmux -S "$socket" send-keys -t completion Enter
    tmux -S "$socket" send-keys -t completion -l "echo RE''ADY"
    tmux -S "$socket" send-keys -t completion Enter
    waits_for READY || { fail "[$1, $2] did not start:"; screen | sed '/^$/d; s/^/    /'; return; }
    completes "$1" "$2" x x.Prg
    completes "$1" "$2" y y.prg
    completes "$1" "$2" Z Z.T64
    completes "$1" "$2" n 'new\nline.d64'
    completes "$1" "$2" "'ne" 'new\nline.d64'
    completes "$1" "$2" a: a:b.prg
    completes "$1" "$2" e= e=f.d64
    # Below ~/, where the shell, not the completion, expands the ~ (ls
    # then lists the whole path).
    # shellcheck disable=SC2088 # typed as it is
    completes "$1" "$2" '~/c64/x' "$scratch/$2/c64/x.prg"
    # shellcheck disable=SC2088 # typed as it is
    completes "$1" "$2" '~/c64/n' "$scratch/$2/c64/new\nline.d64"
}
trap 'tmux -S "$socket" kill-server 2>/dev/null' EXIT
sh_stand_in='petpeek() { command ls -bd -- "$@"; }'
# shellcheck disable=SC2016 # $argv is fish's
fish_stand_in='function petpeek; command ls -bd -- $argv; end'

home=home$(echo "$prefix" | tr / -)
new_home "$home"
mkdir "$scratch/$home/c64"
touch "$scratch/$home/c64/x.prg" "$scratch/$home/c64/x.txt" "$scratch/$home/c64/new
line.d64"
# Below any other prefix, the guide's line in each shell's start-up
# file, zsh's before its compinit.
case $prefix in
    /usr/local | /usr) ;;
    *)
        readme_line 'in ~/.bashrc' >> "$scratch/$home/.bashrc"
        { readme_line 'in ~/.zshrc'; cat /etc/zsh/newuser.zshrc.recommended; } > "$scratch/$home/.zshrc"
        mkdir -p "$scratch/$home/.config/fish"
        readme_line 'in ~/.config/fish/config.fish' > "$scratch/$home/.config/fish/config.fish"
        ;;
esac
in_shell bash "$home" "$sh_stand_in"
in_shell zsh "$home" "$sh_stand_in"
in_shell fish "$home" "$fish_stand_in"
exit "$failed"
