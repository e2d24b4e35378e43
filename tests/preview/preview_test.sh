#!/bin/sh
# petpeek-preview under dash: it shows petpeek's report for C64 names, in
# any case and under hostile names, and for every other name prints nothing,
# fails, and never starts petpeek; with --textconv every outcome is text on
# standard output and status 0.
# Usage: preview_test.sh petpeek-preview build/petpeek build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
# shellcheck source=tests/support/sample_reports.sh
. "${0%/*}/../support/sample_reports.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2") samples=$(absolute "$3")

# The preview and a petpeek-show beside it, as an install lays them out;
# the petpeek-show here notes each name it is started on, then runs the
# real one, which the build puts beside petpeek.
cp "$preview" "$scratch/bin/petpeek-preview"
cat > "$scratch/bin/petpeek-show" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$*" >> "$scratch/started"
exec "${petpeek%/*}/petpeek-show" "\$@"
WRAPPER
chmod +x "$scratch/bin/petpeek-show" "$scratch/bin/petpeek-preview"
cd "$scratch/files" || exit 1

# The preview's output, error text and status against petpeek's own on the
# same name; started with dash, whatever /bin/sh is. In "C", whose display
# form of every sample is the text that a pipe gets (in UTF-8 the graphics
# of art.d64 are drawn, which the terminal tests show).
same_as_petpeek() {
    LC_ALL=C dash "$scratch/bin/petpeek-preview" "$1" > "$scratch/out" 2> "$scratch/err"
    status=$?
    "$petpeek" "$1" > "$scratch/want.out" 2> "$scratch/want.err"
    want=$?
    cmp -s "$scratch/out" "$scratch/want.out" || fail "[$1]: standard output differs from petpeek's"
    cmp -s "$scratch/err" "$scratch/want.err" || fail "[$1]: standard error differs from petpeek's"
    [ "$status" -eq "$want" ] || fail "[$1]: status $status, petpeek gives $want"
}

declined() {
    rm -f "$scratch/started"
    dash "$scratch/bin/petpeek-preview" "$@" > "$scratch/out" 2> "$scratch/err"
    status=$?
    [ "$status" -ne 0 ] || fail "[$*]: declined with status 0"
    if [ -s "$scratch/out" ] || [ -s "$scratch/err" ]; then fail "[$*]: declined but printed something"; fi
    [ ! -e "$scratch/started" ] || fail "[$*]: petpeek was started for a declined name"
}

# The preview of a sample disk: petpeek-show's report of it and its files,
# where petpeek shows only a D64's directory.
same_as_report() {
    LC_ALL=C dash "$scratch/bin/petpeek-preview" "$1" > "$scratch/out" 2> "$scratch/err"
    status=$?
    "sample_${2}_report" > "$scratch/want.out"
    cmp -s "$scratch/out" "$scratch/want.out" || fail "[$1]: standard output differs from the disk's report"
    [ ! -s "$scratch/err" ] || fail "[$1]: wrote to standard error"
    [ "$status" -eq 0 ] || fail "[$1]: status $status"
}

# Every sample under its own name and under upper-case and PC64 variants.
for sample in "$samples"/*; do
    name=${sample##*/}
    # shellcheck disable=SC2018,SC2019 # the names are ASCII
    upper=$(printf '%s' "$name" | tr 'a-z' 'A-Z')
    cp "$sample" "$name"
    cp "$sample" "$upper"
    case $name in
    sample.d64 | sample.d81 | sample.lnx | sample.tap | sample.crt)
        same_as_report "$name" "${name#*.}"
        same_as_report "$upper" "${name#*.}" ;;
    c128.prg)
        same_as_report "$name" c128
        same_as_report "$upper" c128 ;;
    *)
        same_as_petpeek "$name"
        same_as_petpeek "$upper" ;;
    esac
done
for tail in p00 S01 u42 R99 P7A; do
    cp "$samples/hello.p00" "x.$tail"
done
for tail in p00 S01 u42 R99; do
    same_as_petpeek "x.$tail"
done

# Hostile names reach petpeek-show whole: each shows the disk's report, which
# is also proof that petpeek saw the real tail "d64".
newline='
'
# shellcheck disable=SC2016 # the dollar sign and backquotes are the name's own
for name in "-h.d64" "-f.d64" "-a.d64" "a b.d64" "it's \"x\".d64" '$HOME`id`.d64' \
        "new${newline}line.d64" " lead.d64" "*.d64" "\\back.d64"; do
    cp -- "$samples/sample.d64" "$name"
    rm -f "$scratch/started"
    dash "$scratch/bin/petpeek-preview" "$name" > "$scratch/out" 2> "$scratch/err"
    status=$?
    sample_d64_report > "$scratch/want.out"
    if ! cmp -s "$scratch/out" "$scratch/want.out" || [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then
        fail "[$name]: not the sample disk's report"
    fi
    [ "$(cat "$scratch/started")" = "--preview $name" ] || fail "[$name]: petpeek was started on another name"
done

# A name that claims a disk, a tape or a tune whose bytes are none: one
# line instead of the code, status 0, as a preview and as a textconv.
misfit() {
    name=$1
    shift
    printf '%s\n' "$*" > "$scratch/want"
    for form in "" --textconv; do
        # shellcheck disable=SC2086 # no option, or one
        dash "$scratch/bin/petpeek-preview" $form "$name" > "$scratch/out" 2> "$scratch/err"
        status=$?
        cmp -s "$scratch/out" "$scratch/want" || fail "[$form $name]: not the note: $(head -c 200 "$scratch/out")"
        [ ! -s "$scratch/err" ] || fail "[$form $name]: wrote to standard error"
        [ "$status" -eq 0 ] || fail "[$form $name]: status $status"
    done
}
# 43 tracks of 256-byte blocks, 819 blocks: no 1541 disk's size.
head -c 209664 /dev/zero > forty-three.d64
misfit forty-three.d64 "forty-three.d64: not a disk image: 209664 bytes, where a D64 image has" \
    "174848, 175531, 196608, 197376, 205312 or 206114; petpeek -f forty-three.d64 shows it as code"
printf 'C65 tape' > TAPE.T64
misfit TAPE.T64 'TAPE.T64: not a tape image: it does not start with "C64"; petpeek -f TAPE.T64 shows it as code'
printf 'PSIX tune' > "my tune.sid"
misfit "my tune.sid" "my tune.sid: not a tune: it starts with neither \"PSID\" nor \"RSID\";" \
    "petpeek -f 'my tune.sid' shows it as code"
# The same for a member of an archive, under its list line and its name;
# no file of its name is there for a command to open.
mkdir packed
cp forty-three.d64 TAPE.T64 packed/
(cd packed && bsdtar -cf ../misfits.tar forty-three.d64 TAPE.T64)
rm -r packed
{
    printf '%9s  %s\n' 209664 forty-three.d64 8 TAPE.T64
    printf '\nforty-three.d64:\n'
    printf '%s\n' "forty-three.d64: not a disk image: 209664 bytes, where a D64 image has 174848, 175531, 196608, 197376, 205312 or 206114; once it is unpacked, petpeek -f shows it as code"
    printf '\nTAPE.T64:\n'
    printf '%s\n' 'TAPE.T64: not a tape image: it does not start with "C64"; once it is unpacked, petpeek -f shows it as code'
} > "$scratch/want"
dash "$scratch/bin/petpeek-preview" misfits.tar > "$scratch/out" 2> "$scratch/err"
status=$?
cmp -s "$scratch/out" "$scratch/want" || fail "[misfits.tar]: not the notes: $(diff "$scratch/want" "$scratch/out")"
if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then fail "[misfits.tar]: status $status, $(cat "$scratch/err")"; fi
# Bytes that another viewer takes are shown by it, whatever the name.
printf '\001\010\007\010\012\000\231\000\000\000' > program.sid
same_as_petpeek program.sid

# The C64's view, alone, gzipped and in a zip, and for git: a program
# whose stored links were made for another address ($164C at $0801),
# which petpeek lists as nothing and a C64 as its line.
printf '\001\010\114\026\010\000\227\062\054\060\072\236\062\060\067\060\000\000\000\251' > relinked.prg
gzip -c relinked.prg > relinked.prg.gz
python3 -c 'import zipfile; zipfile.ZipFile("relinked.zip", "w").write("relinked.prg")'
[ -z "$("$petpeek" relinked.prg)" ] || fail "[relinked.prg]: petpeek lists the program"
c64_view() {
    what=$1 want=$2
    shift 2
    LC_ALL=C dash "$scratch/bin/petpeek-preview" "$@" > "$scratch/out" 2> "$scratch/err"
    status=$?
    printf '%s' "$want" | cmp -s - "$scratch/out" || fail "[$what]: not the C64's view: $(cat "$scratch/out")"
    if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then fail "[$what]: status $status, $(cat "$scratch/err")"; fi
}
listed='8 POKE2,0:SYS2070
'
c64_view relinked.prg "$listed" relinked.prg
c64_view relinked.prg.gz "$listed" relinked.prg.gz
c64_view relinked.zip "$(printf '%9s  %s\n\nrelinked.prg:\n%s' 20 relinked.prg "$listed")
" relinked.zip
c64_view "--textconv relinked.prg" "$listed" --textconv relinked.prg

# A claimed name that cannot be read: petpeek-show's error, which names
# it, and status 1.
dash "$scratch/bin/petpeek-preview" missing.d64 > "$scratch/out" 2> "$scratch/err"
status=$?
[ -s "$scratch/out" ] && fail "[missing.d64]: printed $(cat "$scratch/out")"
printf 'missing.d64: No such file or directory\n' | cmp -s - "$scratch/err" ||
    fail "[missing.d64]: standard error: $(cat "$scratch/err")"
[ "$status" -eq 1 ] || fail "[missing.d64]: status $status"
# What is no regular file is declined, and a FIFO that no one writes
# never holds the preview up.
mkdir "folder.sid"
declined "folder.sid"
mkfifo "fifo.prg"
start=$(date +%s)
declined "fifo.prg"
[ "$(($(date +%s) - start))" -lt 3 ] || fail "[fifo.prg]: the preview waited for a writer"

# Everything else is declined, existing or not, and petpeek never starts.
cp "$samples/sample.d64" "game.d64${newline}"
for name in notes.txt game.d64.bak game.d6 x.p0 x.p100 x.P7A d64 xd64 -f -a -x.txt "" \
        "game.d64${newline}" Makefile; do
    [ -e "$name" ] || [ -z "$name" ] || printf 'text\n' > "./$name"
    declined "$name"
done

# As git's textconv: petpeek's report or its error text on standard
# output, a note for a declined name, nothing on standard error, status 0.
textconv() {
    name=$1 want=$2
    dash "$scratch/bin/petpeek-preview" --textconv "$name" > "$scratch/out" 2> "$scratch/err"
    status=$?
    cmp -s "$scratch/out" "$want" || fail "[--textconv $name]: not as expected: $(head -c 200 "$scratch/out")"
    [ ! -s "$scratch/err" ] || fail "[--textconv $name]: wrote to standard error"
    [ "$status" -eq 0 ] || fail "[--textconv $name]: status $status"
}
: > empty.prg
for name in "new${newline}line.d64" -h.d64; do
    sample_d64_report > "$scratch/want"
    textconv "$name" "$scratch/want"
done
# Errors as text that names the file.
echo "empty.prg: the file is empty" > "$scratch/want"
textconv empty.prg "$scratch/want"
echo "missing.d64: No such file or directory" > "$scratch/want"
textconv missing.d64 "$scratch/want"
declined_line "${preview%/*}" > "$scratch/note"
textconv notes.txt "$scratch/note"
textconv folder.sid "$scratch/note"
textconv fifo.prg "$scratch/note"
textconv "game.d64${newline}" "$scratch/note"
# A malformed command line: one line on standard error, status 2, and
# petpeek-show is not started.
for args in "--textconv a.d64 b.d64" "" "a.d64 b.d64" "--textconv"; do
    rm -f "$scratch/started"
    # shellcheck disable=SC2086 # each case is a list of arguments
    dash "$scratch/bin/petpeek-preview" $args > "$scratch/out" 2> "$scratch/err"
    status=$?
    [ "$status" -eq 2 ] || fail "[$args]: status $status, not 2"
    [ -s "$scratch/out" ] && fail "[$args]: wrote to standard output"
    echo "petpeek-preview: one FILE, or --textconv FILE" | cmp -s - "$scratch/err" ||
        fail "[$args]: standard error: $(cat "$scratch/err")"
    [ ! -e "$scratch/started" ] || fail "[$args]: petpeek-show was started"
done
# The usage on standard output for -h and --help, status 0; --version the
# project's, as petpeek's usage gives it.
for option in -h --help; do
    dash "$scratch/bin/petpeek-preview" "$option" > "$scratch/out" 2> "$scratch/err"
    status=$?
    [ "$status" -eq 0 ] || fail "[$option]: status $status"
    [ -s "$scratch/err" ] && fail "[$option]: standard error: $(cat "$scratch/err")"
    grep -q -F -e "petpeek-preview --textconv FILE" "$scratch/out" || fail "[$option]: no usage"
done
version=$("$petpeek" -h 2>&1 | sed -n '1s/^petpeek \([^ ]*\) .*/\1/p')
dash "$scratch/bin/petpeek-preview" --version > "$scratch/out" 2> "$scratch/err"
status=$?
echo "petpeek-preview $version" | cmp -s - "$scratch/out" || fail "[--version]: $(cat "$scratch/out" "$scratch/err")"
[ "$status" -eq 0 ] || fail "[--version]: status $status"

[ "$failed" -eq 0 ] && echo "petpeek-preview: all cases passed"
exit "$failed"
