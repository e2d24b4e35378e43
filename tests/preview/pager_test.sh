#!/bin/sh
# The real less with petpeek-preview as its input filter, set up in the two
# ways README.md gives: LESSOPEN directly, and Debian's lesspipe turned on
# by its line in ~/.bashrc with the preview as ~/.lessfilter. C64 files
# show petpeek's report, other files come through unchanged. less applies
# the filter when its output is not a terminal as well, as here.
# Usage: pager_test.sh petpeek-preview build/petpeek build/samples
# shellcheck disable=SC2016 # the set-up lines are for the shell that runs them
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/support/sample_reports.sh
. "${0%/*}/../support/sample_reports.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
cd "$scratch/files" || exit 1

# The preview, petpeek and petpeek-show installed together under a
# prefix; earlier on PATH another petpeek-show, which the preview must not
# pick.
mkdir -p "$scratch/prefix/bin" "$scratch/other"
cp "$preview" "$petpeek" "${petpeek%/*}/petpeek-show" "$scratch/prefix/bin/"
printf '#!/bin/sh\necho "another petpeek-show"\n' > "$scratch/other/petpeek-show"
chmod +x "$scratch/other/petpeek-show"

cp "$samples/sample.d64" "my disk.D64"
cp "$samples/hello.prg" "hello.prg"
printf 'Just a text file.\nSecond line\n' > notes.txt
# The samples' reports: the disk's files after its directory, as
# doc/guide.md shows them, and the program as README.md does.
sample_d64_report > want.d64
printf '10 PRINT "HELLO, WORLD"\n20 GOTO 10\n' > want.prg

# Debian's own ~/.bashrc with its lesspipe line turned on, as a user does.
sed 's|^#\(\[ -x /usr/bin/lesspipe \] && eval "$(SHELL=/bin/sh lesspipe)"\)$|\1|' \
    /etc/skel/.bashrc > "$scratch/bashrc"
cmp -s /etc/skel/.bashrc "$scratch/bashrc" && fail "no lesspipe line to turn on in /etc/skel/.bashrc"

# less in an interactive bash that has read the set-up; its screen is the
# page, since less's output is not a terminal.
pages() {
    setup=$1 file=$2 want=$3
    rm -rf "${scratch:?}/home"
    mkdir "$scratch/home"
    HOME="$scratch/home" PATH="$scratch/other:$scratch/prefix/bin:$PATH" LESS='' LESSOPEN='' LESSCLOSE='' \
        bash --norc -c "$setup"' && bash -i -c '\''less "$0"'\'' "$0"' "$file" \
        > "$scratch/page" 2> /dev/null < /dev/null
    cmp -s "$scratch/page" "$want" || fail "[$setup] less \"$file\": not as expected: $(head -c 200 "$scratch/page")"
}
for setup in "echo 'export LESSOPEN=\"|petpeek-preview %s\"' > ~/.bashrc" \
        "cp '$scratch/bashrc' ~/.bashrc && ln -s '$scratch/prefix/bin/petpeek-preview' ~/.lessfilter"; do
    pages "$setup" "my disk.D64" want.d64
    pages "$setup" hello.prg want.prg
    pages "$setup" notes.txt notes.txt
done

# Without a petpeek-show beside it, the preview runs the one on PATH.
rm "$scratch/prefix/bin/petpeek-show"
echo "another petpeek-show" > want.other
pages "cp '$scratch/bashrc' ~/.bashrc && ln -s '$scratch/prefix/bin/petpeek-preview' ~/.lessfilter" \
    "my disk.D64" want.other

[ "$failed" -eq 0 ] && echo "less: all cases passed"
exit "$failed"
