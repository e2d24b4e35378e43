#!/bin/sh
# petpeek-preview on zip archives and gzipped C64 files, under dash: what
# it shows and its status, bombs stopped at the limit at once with little
# disk, and no file written anywhere, also when a signal ends it in the
# middle of a run.
# Usage: archive_test.sh petpeek-preview build/petpeek-show build/samples
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") show=$(absolute "$2") samples=$(absolute "$3") tests=$(absolute "${0%/*}")
cp "$preview" "$scratch/bin/petpeek-preview"
cp "$show" "$scratch/bin/"
mkdir "$scratch/tmp"
cd "$scratch/files" || exit 1
# shellcheck source=tests/preview/archives.sh
. "$tests/archives.sh"
# Only the preview's private folders come here.
TMPDIR=$scratch/tmp
export TMPDIR

# Nothing left in TMPDIR, and no file made or removed beside the archives.
clean_after() {
    [ -z "$(ls -A "$TMPDIR")" ] || fail "[$1]: left in TMPDIR: $(ls -A "$TMPDIR")"
    changed=$(find "$scratch/files" "$scratch/bin" "$scratch/home" -newer "$scratch/marker")
    [ -z "$changed" ] || fail "[$1]: files changed outside the private folder: $changed"
}

# The preview's output, error text and status against those worked out.
shows() {
    expect "$1"
    touch "$scratch/marker"
    dash "$scratch/bin/petpeek-preview" "$1" > "$scratch/out" 2> "$scratch/err"
    status=$?
    cmp -s "$scratch/out" "$scratch/want" ||
        fail "[$1]: output not as expected: $(diff "$scratch/want" "$scratch/out" | head -20)"
    [ ! -s "$scratch/err" ] || fail "[$1]: error output: $(head -c 300 "$scratch/err")"
    [ "$status" -eq "$want_status" ] || fail "[$1]: status $status instead of $want_status"
    clean_after "$1"
}

# petpeek-show itself, with the bytes on standard input under the name,
# as editors hand them, gives the same; a file past 16 MiB is refused.
# What the preview shows as the one line of a file refused as a whole is
# petpeek-show's error, on standard error.
from_stdin() {
    expect "$1"
    [ -e "$1" ] || return 0
    [ "$(wc -c < "$1")" -le 16777216 ] || printf '%s: not shown: it is more than 16 MiB\n' "$1" > "$scratch/want"
    : > "$scratch/want-err"
    if [ "$want_status" -eq 1 ] && [ "$(wc -l < "$scratch/want")" -eq 1 ] &&
        [ "$(head -c $((${#1} + 2)) "$scratch/want")" = "$1: " ]; then
        mv "$scratch/want" "$scratch/want-err"
        : > "$scratch/want"
    fi
    # shellcheck disable=SC2094 # the name is the bytes' name only
    "$scratch/bin/petpeek-show" --stdin "$1" < "$1" > "$scratch/out" 2> "$scratch/err"
    status=$?
    cmp -s "$scratch/out" "$scratch/want" ||
        fail "[--stdin $1]: output not as expected: $(diff "$scratch/want" "$scratch/out" | head -20)"
    cmp -s "$scratch/err" "$scratch/want-err" ||
        fail "[--stdin $1]: error output not as expected: $(diff "$scratch/want-err" "$scratch/err" | head -20)"
    [ "$status" -eq "$want_status" ] || fail "[--stdin $1]: status $status instead of $want_status"
}

for locale in C.UTF-8 C; do
    LC_ALL=$locale
    export LC_ALL
    for archive in $archives; do
        shows "$archive"
        from_stdin "$archive"
    done
done

# A 7z that fuzzing found, whose header asks libarchive for about 3 TB: the
# allocation fails, as it does in any build, and the archive is damaged.
# Under AddressSanitizer such an allocation returns null the same way.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1
export ASAN_OPTIONS
printf '%s' 'N3q8ryccAAPzfXVzkwAAAAAAAAAhAAAAAAAACP9eWvcAAGL/t/tLqSzYeXTIdbjapVN0hm2SzxCNeptU8P///GjwAAAAgTMHrg/Q
PBb8nz9HQWKyFbs93o3t94WToadnPXCLSAL/VUx/Pq7CL1Cv5RmF2TplFLaUJEUdLvdyrdvZW14cwQKijp8HmnC9zuHxf/i0/wK3Ys/6
PH2ILW3GY8fORBkkcp/ODYIiEhJz//7i7AAXBiMBCXAABwsBAAEjA//++qL//3/4DICaCgGQ1y+jAAAAAAAAAAAAAAAAAAAA' |
    base64 -d > huge-header.7z
printf 'huge-header.7z: not shown: damaged, truncated or not an archive of its kind\n' > "$scratch/want"
touch "$scratch/marker"
dash "$scratch/bin/petpeek-preview" huge-header.7z > "$scratch/out" 2> "$scratch/err"
status=$?
cmp -s "$scratch/out" "$scratch/want" || fail "[huge-header.7z]: $(head -c 300 "$scratch/out")"
# AddressSanitizer says so on standard error, where the real program is silent.
grep -v '^==[0-9]*==WARNING: AddressSanitizer failed to allocate' "$scratch/err" > "$scratch/said"
if [ "$status" -ne 1 ] || [ -s "$scratch/said" ]; then fail "[huge-header.7z]: status $status, $(cat "$scratch/said")"; fi
rm huge-header.7z

# Bombs: stopped at the limit, and no file the preview writes grows past
# 20 MiB, or the shell's file size limit ends it. How soon they stop is
# measured in bench/archive_bench.sh.
for archive in bomb.zip liar.zip zeros.prg.gz; do
    (ulimit -f 40960 && shows "$archive"; exit "$failed") || failed=1
done
# The way out of the folder was not taken.
if [ -e "$scratch/x.prg" ] || [ -e "$scratch/files/x.prg" ]; then
    fail "[slip.zip]: wrote x.prg"
fi

# Members near the limit are read one at a time: the four tunes of
# tunes.zip that are shown take 60 MiB together, one 15 MiB; the
# preview, petpeek-show on the file and on standard input each peak under
# 40 MiB. AddressSanitizer keeps freed memory in quarantine, which would
# count every member again.
ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=0
LC_ALL=C.UTF-8
expect tunes.zip
for way in preview show stdin; do
    case $way in
        preview) set -- dash "$scratch/bin/petpeek-preview" tunes.zip ;;
        show) set -- "$scratch/bin/petpeek-show" tunes.zip ;;
        stdin) set -- "$scratch/bin/petpeek-show" --stdin tunes.zip ;;
    esac
    /usr/bin/time -f %M -o "$scratch/rss" "$@" < tunes.zip > "$scratch/out" 2> "$scratch/err"
    cmp -s "$scratch/out" "$scratch/want" ||
        fail "[tunes.zip, $way]: output not as expected: $(diff "$scratch/want" "$scratch/out" | head -5)"
    [ ! -s "$scratch/err" ] || fail "[tunes.zip, $way]: error output: $(head -c 300 "$scratch/err")"
    rss=$(tail -n 1 "$scratch/rss")
    [ "$rss" -lt 40960 ] || fail "[tunes.zip, $way]: $rss KiB at its peak"
done

# Cut by the bound, with a member past the limits: the note's command
# shows all the rest, and the note says that no command shows that one.
python3 -c 'open("rts.prg", "wb").write(b"\x00\xc0" + b"\x60" * 65534)'
for n in 1 2 3; do cp rts.prg "rts$n.prg"; done
for n in 2 3 4 5; do cp tune1.sid "tune$n.sid"; done
zip -q -1 past.zip rts1.prg rts2.prg rts3.prg tune1.sid tune2.sid tune3.sid tune4.sid tune5.sid
rm rts.prg rts1.prg rts2.prg rts3.prg tune2.sid tune3.sid tune4.sid tune5.sid
dash "$scratch/bin/petpeek-preview" past.zip > "$scratch/out" 2>&1
# Each program disassembles to some 1.4 MB, so the cut falls in the
# third, with the five tunes after it.
note="[the rest of rts3.prg's report and 5 more members are left out here; petpeek-show past.zip shows all of it"
note="$note but the 1 member past the limits, which no command shows]"
[ "$(tail -n 1 "$scratch/out")" = "$note" ] || fail "[past.zip]: the note is $(tail -n 1 "$scratch/out")"
rm past.zip

# A signal in the middle of a run, while the report waits for a reader
# that has read its first bytes and no more: TERM or even KILL ends the
# preview at once, with nothing left behind, since nothing was unpacked
# to disk.
head -c 8388608 /dev/zero > big.prg
gzip -1 -c big.prg > big.prg.gz
zip -q -1 big.zip big.prg
rm big.prg
for archive in big.prg.gz big.zip; do
    for signal in TERM KILL; do
        mkfifo "$scratch/stuck"
        exec 3<> "$scratch/stuck"
        touch "$scratch/marker"
        dash "$scratch/bin/petpeek-preview" "$archive" > "$scratch/stuck" 2>&1 &
        pid=$!
        # The first bytes of the report: the member is unpacked and shown.
        head -c 16 <&3 > /dev/null
        sleep 0.2
        kill -"$signal" "$pid"
        wait "$pid"
        status=$?
        want=143
        [ "$signal" = TERM ] || want=137
        [ "$status" -eq "$want" ] || fail "[$archive]: status $status after $signal"
        ! kill -0 "$pid" 2> /dev/null || fail "[$archive]: still running after $signal"
        clean_after "$archive after $signal"
        exec 3<&-
        rm "$scratch/stuck"
    done
done

[ "$failed" -eq 0 ] && echo "archives: all cases passed"
exit "$failed"
