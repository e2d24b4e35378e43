#!/bin/sh
# The real less on a terminal that tmux keeps, with petpeek-preview as its
# input filter for zip archives and gzipped C64 files: the screen shows
# what the preview should, no password is ever asked for, and nothing is
# left in TMPDIR. Through LESSOPEN directly, and as Debian lesspipe's
# ~/.lessfilter, where lesspipe adds its own view when the preview fails.
# Usage: archive_pager_test.sh petpeek-preview build/petpeek-show build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") show=$(absolute "$2") samples=$(absolute "$3") tests=$(absolute "${0%/*}")
runs=0
socket=petpeek-archives-$$-$runs
terminal() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }
trap 'terminal kill-server 2>/dev/null; end_scratch' EXIT
cp "$preview" "$scratch/bin/petpeek-preview"
cp "$show" "$scratch/bin/"
mkdir "$scratch/tmp"
cd "$scratch/files" || exit 1
LC_ALL=C.UTF-8
export LC_ALL
# shellcheck source=tests/preview/archives.sh
. "$tests/archives.sh"

# less on FILE in a pane of 120 by 100, set up as SETUP says, until it
# shows the end of its input; $scratch/screen gets the lines above the
# prompt, less the blanks that end a line and less's ~ past the end.
on_screen() {
    setup=$1 file=$2
    terminal kill-server 2>/dev/null
    runs=$((runs + 1))
    socket=petpeek-archives-$$-$runs
    # shellcheck disable=SC2016 # for the shell in the pane
    terminal new-session -d -x 120 -y 100 env HOME="$scratch/home" PATH="$scratch/bin:$PATH" \
        TMPDIR="$scratch/tmp" LESS='' LESSOPEN='' LESSCLOSE='' \
        sh -c "$setup"' && less "$0"; sleep 60' "$file" || { fail "[$file]: tmux"; return; }
    tries=0
    until terminal capture-pane -p > "$scratch/screen" && grep -q '(END)$' "$scratch/screen"; do
        tries=$((tries + 1))
        if waited_out "$tries" "$scratch/screen"; then
            fail "[$setup] less \"$file\": never reached the end: $(head -5 "$scratch/screen")"
            break
        fi
        sleep 0.1
    done
    terminal capture-pane -p | awk '{ sub(/ +$/, "") } /\(END\)$/ { exit } { line[++n] = $0 }
        END { while (n > 0 && (line[n] == "~" || line[n] == "")) n--; for (i = 1; i <= n; i++) print line[i] }' \
        > "$scratch/screen"
    terminal send-keys q
    [ -z "$(ls -A "$scratch/tmp")" ] || fail "[$setup] less \"$file\": left in TMPDIR: $(ls -A "$scratch/tmp")"
}

# The screen against $scratch/want, as a terminal of 120 columns shows it.
screen_is() {
    fold -w 120 "$scratch/want" | awk '{ sub(/ +$/, ""); line[++n] = $0 }
        END { while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }' \
        > "$scratch/want.screen"
    cmp -s "$scratch/screen" "$scratch/want.screen" ||
        fail "[$1] less \"$2\": the screen is not as expected: $(diff "$scratch/want.screen" "$scratch/screen" | head -20)"
}

# shellcheck disable=SC2016 # each set-up runs in a shell of its own
direct='export LESSOPEN="|petpeek-preview %s"'
for archive in $archives; do
    case $archive in
        texts.zip | many.zip) continue ;;   # declined: less shows the file itself
    esac
    expect "$archive"
    on_screen "$direct" "$archive"
    screen_is direct "$archive"
done

# Through lesspipe: the report when the preview shows one, lesspipe's own
# listing of a zip without C64 files, and both for a zip with a locked member.
# shellcheck disable=SC2016
filter='ln -sf "$(command -v petpeek-preview)" ~/.lessfilter && eval "$(lesspipe)" && export LESSOPEN'
# shellcheck disable=SC2016
plain='eval "$(lesspipe)" && export LESSOPEN'
for archive in games.zip sample.d64.gz texts.zip locked.zip; do
    expect "$archive"
    HOME="$scratch/home" LESS='' LESSOPEN='' LESSCLOSE='' sh -c "$plain"' && less "$0"' "$archive" \
        > "$scratch/lesspipe" 2>&1 < /dev/null
    [ "$want_status" -eq 0 ] || cat "$scratch/lesspipe" >> "$scratch/want"
    on_screen "$filter" "$archive"
    screen_is lesspipe "$archive"
    rm -f "$scratch/home/.lessfilter"
done

[ "$failed" -eq 0 ] && echo "archives in less: all cases passed"
exit "$failed"
