#!/bin/sh
# The real less with petpeek-preview as its input filter, both through
# LESSOPEN directly and as Debian lesspipe's ~/.lessfilter: C64 files show
# petpeek's report, other files come through unchanged. less applies the
# filter when its output is not a terminal as well, as here.
# Usage: pager_test.sh petpeek-preview build/petpeek build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
cp "$preview" "$petpeek" "${petpeek%/*}/petpeek-show" "$scratch/bin/"
cd "$scratch/files" || exit 1

cp "$samples/sample.d64" "my disk.D64"
cp "$samples/hello.prg" "hello.prg"
printf 'Just a text file.\nSecond line\n' > notes.txt
"$petpeek" "my disk.D64" > want.d64
"$petpeek" hello.prg > want.prg

# Through each way of setting less up, in a shell of its own.
pages() {
    setup=$1 file=$2 want=$3
    HOME="$scratch/home" PATH="$scratch/bin:$PATH" LESS='' LESSOPEN='' LESSCLOSE='' \
        sh -c "$setup"' && less "$0"' "$file" > "$scratch/page" 2>&1 < /dev/null
    cmp -s "$scratch/page" "$want" || fail "[$setup] less \"$file\": not as expected: $(head -c 200 "$scratch/page")"
}
for setup in 'export LESSOPEN="|petpeek-preview %s"' \
        'ln -sf "$(command -v petpeek-preview)" ~/.lessfilter && eval "$(lesspipe)" && export LESSOPEN'; do
    pages "$setup" "my disk.D64" want.d64
    pages "$setup" hello.prg want.prg
    pages "$setup" notes.txt notes.txt
done

[ "$failed" -eq 0 ] && echo "less: all cases passed"
exit "$failed"
