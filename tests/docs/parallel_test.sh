#!/bin/sh
# Runs the guide's GNU parallel commands exactly as written there on a
# collection of 2,000 files, and checks every report against petpeek-show's
# own, in a UTF-8 locale.
#
# The commands are the indented lines between the document's two marks
# <!-- docs.parallel begin --> and <!-- docs.parallel end -->, in order:
# the c64files function, reports beside the
# files, all reports in one file, the failures from its job log, and the
# same on the machines of machines.txt, which here names only ":" (this
# machine). Some names hold blanks, quotes, a leading dash, non-ASCII
# letters, a newline or a terminal's escape sequence, and one tune's texts
# hold escape sequences; one file is empty, which petpeek cannot read.
# Usage: parallel_test.sh doc/guide.md build/petpeek build/samples
# (petpeek-show is taken from beside petpeek)
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
readme=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")
ln -s "$petpeek" "$scratch/bin/petpeek"
ln -s "${petpeek%/*}/petpeek-show" "$scratch/bin/petpeek-show"
PATH="$scratch/bin:$PATH"
LC_ALL=C.UTF-8
export PATH LC_ALL

awk '$0 == "<!-- docs.parallel begin -->" { inside = 1 } $0 == "<!-- docs.parallel end -->" { inside = 0 }
     inside && /^    / { sub(/^    /, ""); print }' "$readme" > "$scratch/commands"
[ "$(wc -l < "$scratch/commands")" -eq 5 ] || { echo "FAIL: $readme holds $(wc -l < "$scratch/commands") commands between its docs.parallel marks, not 5"; exit 1; }
readme_line() { sed -n "$1p" "$scratch/commands"; }
define=$(readme_line 1) beside=$(readme_line 2) one_file=$(readme_line 3) failures=$(readme_line 4) machines=$(readme_line 5)

# The collection: 1,999 copies of the samples in ten folders, and one empty
# disk image; petpeek-show's own report of each, one run per file (four at
# a time), in a copy of it beside each file as NAME.txt, is the oracle.
collection=$scratch/files/collection
mkdir "$collection"
(
    cd "$collection" || exit 1
    i=0
    while [ "$i" -lt 1999 ]; do
        box="box $((i % 10))"
        [ -d "$box" ] || mkdir "$box"
        case $((i % 6)) in
        0) ln "$samples/sample.d64" "$box/disk $i.d64" ;;
        1) ln "$samples/sample.t64" "$box/TAPE_$i.T64" ;;
        2) ln "$samples/sample.sid" "$box/it's tune $i.sid" ;;
        3) ln "$samples/hello.prg" "$box/-hello $i.prg" ;;
        4) ln "$samples/border.prg" "$box/bördér \$$i.Prg" ;;
        5) ln "$samples/hello.p00" "$box/name $i.p00" ;;
        esac
        i=$((i + 1))
    done
    mv "box 3/-hello 3.prg" "box 3/new
line.prg"
    : > "box 0/broken.d64"
    # A tune whose name sets the title and whose author clears the screen,
    # and a name that turns the text red, in place of two of the copies
    # (the copies are links to the samples, which must stay as they are).
    rm "box 2/it's tune 2.sid"
    cp "$samples/sample.sid" "box 2/hostile.sid"
    printf '\033]0;PWNED\007' | dd of="box 2/hostile.sid" bs=1 seek=22 conv=notrunc 2>/dev/null
    printf '\033[2J\033[31m' | dd of="box 2/hostile.sid" bs=1 seek=54 conv=notrunc 2>/dev/null
    mv "box 5/name 5.p00" "$(printf 'box 5/\033[31mred 5.p00')"
)
# The files in the order c64files lists them in a folder, NUL-separated.
listed() { (cd "$1" && sh -c "$define"'
c64files') > "$2"; }
cp -al "$collection" "$scratch/files/want"
listed "$scratch/files/want" "$scratch/want.order"
[ "$(tr -cd '\0' < "$scratch/want.order" | wc -c)" -eq 2000 ] ||
    fail "c64files listed $(tr -cd '\0' < "$scratch/want.order" | wc -c) files, not 2000"
# shellcheck disable=SC2016 # expanded by the inner shell
(cd "$scratch/files/want" && xargs -0 -n 100 -P 4 sh -c 'for file; do petpeek-show "$file" > "$file.txt" 2>/dev/null; done' sh \
    < "$scratch/want.order")

# Each form in a copy of its own, the three side by side, each command in
# a shell of its own with parallel's jobs as the guide's PARALLEL setting
# gives them. Before it runs, the files as c64files lists them there.
run() {
    form=$1
    cp -al "$collection" "$scratch/files/$form"
    listed "$scratch/files/$form" "$scratch/$form.order"
    [ "$form" = machines ] && echo : > "$scratch/files/$form/machines.txt"
    (cd "$scratch/files/$form" && HOME="$scratch/home" PARALLEL='-j2' sh -c "$define
$2" > "$scratch/$form.out" 2> "$scratch/$form.err")
    echo $? > "$scratch/$form.status"
}
run beside "$beside" &
run one_file "$one_file" &
run machines "$machines" &
wait

# Job log: a line per file, and only the empty one failed, with status 1.
check_joblog() {
    awk -F'\t' '
        NR == 1 { next }
        { jobs++; if ($2 != ":") elsewhere++ }
        $7 != 0 { failed++; if ($7 == 1 && index($NF, "box 0/broken.d64")) broken++ }
        END { if (jobs != 2000 || failed != 1 || broken != 1 || elsewhere)
                  { printf "%d jobs, %d failed, broken one %d, %d on another host\n", jobs, failed, broken, elsewhere; exit 1 } }
    ' "$scratch/files/$1/petpeek.joblog"
}
# What reaches the terminal: the one error, petpeek-show's own for that file
# (and, with : as the only machine, parallel's warnings that it copies
# nothing).
(cd "$scratch/files/want" && petpeek-show "./box 0/broken.d64" 2> "$scratch/want.err" > /dev/null)
grep -qxF './box 0/broken.d64: the file is empty' "$scratch/want.err" ||
    fail "petpeek-show's error does not name the empty file: $(cat "$scratch/want.err")"
for form in beside one_file machines; do
    grep -v '^parallel: Warning: ' "$scratch/$form.err" | cmp -s "$scratch/want.err" - ||
        fail "$form: on standard error: $(head -c 300 "$scratch/$form.err"), wanted $(cat "$scratch/want.err")"
    status=$(cat "$scratch/$form.status")
    # parallel's status counts the failed jobs.
    [ "$status" -eq 1 ] || fail "$form: parallel exited with $status, not 1: $(head -c 300 "$scratch/$form.err")"
    check_joblog "$form" > "$scratch/why" || fail "$form, job log: $(cat "$scratch/why")"
done

# Reports beside the files: the same tree as the oracle's, but the log.
diff -r -x petpeek.joblog "$scratch/files/want" "$scratch/files/beside" > "$scratch/why" ||
    fail "reports beside the files differ from petpeek's: $(head -c 300 "$scratch/why")"

# All reports in one file, headed by name, in the order listed there.
one_file_as_wanted() {
    # shellcheck disable=SC2016 # expanded by the inner shell
    # The heading on one line: a newline in the name as \n.
    (cd "$scratch/files/want" && xargs -0 sh -c 'for file; do
            printf "== %s\n" "$(printf %s "$file" | perl -0pe "s/\\n/\\\\n/g")" | petpeek-show --text
            cat "$file.txt"
        done' sh < "$scratch/$1.order") > "$scratch/$1.want"
    grep -qxF '== ./box 3/new\nline.prg' "$scratch/$1.want" || fail "$1: the wanted reports have no one-line heading for the newline"
    cmp -s "$scratch/$1.want" "$scratch/files/$1/reports.txt" ||
        fail "$1: reports.txt differs from petpeek's reports: $(cmp "$scratch/$1.want" "$scratch/files/$1/reports.txt")"
}
one_file_as_wanted one_file
one_file_as_wanted machines
# Shown on a terminal, it does nothing but write text.
LC_ALL=C tr -d '\n' < "$scratch/files/one_file/reports.txt" | LC_ALL=C grep -q '[[:cntrl:]]' &&
    fail "reports.txt holds control characters"
grep -q 'Name: *␛\]0;PWNED␇' "$scratch/files/one_file/reports.txt" ||
    fail "reports.txt does not show the hostile tune's name in the display form"
[ -s "$scratch/files/machines/box 1/TAPE_1.T64" ] || fail "machines.txt: --cleanup removed a file of this machine"

# The failures listed from a job log.
(cd "$scratch/files/one_file" && sh -c "$define
$failures") > "$scratch/failures"
case $(cat "$scratch/failures") in
"1 "*"box 0/broken.d64"*) [ "$(wc -l < "$scratch/failures")" -eq 1 ] || fail "failures: more than one line" ;;
*) fail "failures: '$(cat "$scratch/failures")', wanted one line: 1, the command for box 0/broken.d64" ;;
esac

[ "$failed" -eq 0 ] && echo "parallel: the guide's commands on 2,000 files give petpeek's reports"
exit "$failed"
