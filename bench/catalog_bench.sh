#!/bin/sh
# petpeek-catalog's targets, measured side by side in one run: update on
# one core and on four over a generated collection (DISKS disk images,
# default 2000, of three files each, which are catalogued too, and FILES
# other C64 files, default 20000, some in zips), against one petpeek-show
# per file on one core (which shows every file on a disk); a re-run on the
# unchanged tree, and how many files it opened; the most memory an update
# took; and find on a generated catalogue of ROWS files (default
# 1000000). Not part of the test suite: timings need a quiet machine.
# The update on four cores is set beside cat of every file of the tree
# (warm), and the re-run beside that of plocate's updatedb on the same
# tree. Needs taskset, strace, sqlite3, zip, GNU time and plocate, and a
# build with the tests (their write_disks makes the disks).
# Usage: bench/catalog_bench.sh build [disks] [files] [rows]
set -eu
case $1 in /*) build=$1 ;; *) build=$PWD/$1 ;; esac
disks=${2:-2000} files=${3:-20000} rows=${4:-1000000}
catalog=$build/petpeek-catalog show=$build/petpeek-show samples=$build/samples
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
collection=$scratch/collection
mkdir "$collection"

# The collection: links to the tests' disks (a D64, a D71 and a D81 of a
# BASIC program, a text and a program of four sectors each) and to the
# samples (no copy of their bytes), in folders of 200, and one zip of
# three files for every 20 others.
mkdir "$scratch/disks"
"$build/tests/write_disks" "$scratch/disks" > /dev/null
i=0
while [ "$i" -lt "$disks" ]; do
    box=$collection/disks$((i / 200))
    [ -d "$box" ] || mkdir "$box"
    case $((i % 3)) in
    0) ln "$scratch/disks/built.d64" "$box/disk$i.d64" ;;
    1) ln "$scratch/disks/built.d71" "$box/disk$i.d71" ;;
    2) ln "$scratch/disks/built.d81" "$box/disk$i.d81" ;;
    esac
    i=$((i + 1))
done
i=0
set -- hello.prg:prg border.prg:prg sample.sid:sid sample.t64:t64 hello.p00:p00
while [ "$i" -lt "$files" ]; do
    box=$collection/files$((i / 200))
    [ -d "$box" ] || mkdir "$box"
    if [ $((i % 20)) -eq 19 ]; then
        (cd "$samples" && zip -q "$box/pack$i.zip" hello.prg border.prg sample.sid)
    else
        eval "pair=\${$((i % 5 + 1))}"
        # shellcheck disable=SC2154 # set by the eval above
        ln "$samples/${pair%%:*}" "$box/file$i.${pair#*:}"
    fi
    i=$((i + 1))
done
count=$(find "$collection" -type f | wc -l)

now() { date +%s.%N; }
seconds() { echo "$1 $2" | awk '{ printf "%.3f", $2 - $1 }'; }
# The catalogue's bytes for each of its files, once it is closed.
per_record() { echo "$(stat -c %s "$1") $(sqlite3 "$1" 'SELECT count(*) FROM files')" | awk '{ printf "%d", $1 / $2 }'; }
# update on the given cores with as many workers, into a fresh catalogue.
update() {
    rm -f "$scratch/c.sqlite"
    start=$(now)
    taskset -c "$1" "$catalog" --catalogue "$scratch/c.sqlite" update --jobs "$2" "$collection" > "$scratch/summary"
    seconds "$start" "$(now)"
}
update 0-3 4 > /dev/null
one=$(update 0 1)
four=$(update 0-3 4)
echo "update, $count files: $one s on 1 core, $four s on 4 ($(echo "$one $four" | awk '{ printf "%.1f", $1 / $2 }') times as fast)"
echo "    $(cat "$scratch/summary")"
echo "    $(per_record "$scratch/c.sqlite") bytes a record"
# Every file read once, as the update on four cores reads them, warm.
read_all() { find "$collection" -type f -print0 | taskset -c 0-3 xargs -0 cat > /dev/null; }
read_all
start=$(now)
read_all
whole=$(seconds "$start" "$(now)")
echo "cat of every file on 4 cores: $whole s; update --jobs 4 takes $(echo "$four $whole" | awk '{ printf "%.1f", $1 / $2 }') times as long"
start=$(now)
find "$collection" -type f -exec taskset -c 0 "$show" {} \; > /dev/null 2>&1
echo "one petpeek-show per file on 1 core: $(seconds "$start" "$(now)") s"

start=$(now)
"$catalog" --catalogue "$scratch/c.sqlite" update "$collection" > "$scratch/summary"
echo "re-run on the unchanged tree: $(seconds "$start" "$(now)") s; $(cat "$scratch/summary")"
strace -f -qq -e trace=openat -o "$scratch/opens" "$catalog" --catalogue "$scratch/c.sqlite" update "$collection" > /dev/null
opened=$(grep -F "\"$collection/" "$scratch/opens" | grep -cv O_DIRECTORY || true)
echo "    files of the collection it opened: $opened"
# plocate's updatedb over the same tree, made once, then the re-run timed.
updatedb -l 0 -o "$scratch/plocate.db" -U "$collection"
start=$(now)
updatedb -l 0 -o "$scratch/plocate.db" -U "$collection"
located=$(seconds "$start" "$(now)")
start=$(now)
"$catalog" --catalogue "$scratch/c.sqlite" update "$collection" > /dev/null
again=$(seconds "$start" "$(now)")
echo "re-run beside updatedb's: $again s against $located s ($(echo "$again $located" | awk '{ printf "%.1f", $1 / $2 }') times)"

for jobs in 1 4; do
    rm -f "$scratch/c.sqlite"
    /usr/bin/time -f %M -o "$scratch/rss" "$catalog" --catalogue "$scratch/c.sqlite" update --jobs "$jobs" "$collection" > /dev/null
    echo "most memory during update with --jobs $jobs: $(awk '{ printf "%.1f", $1 / 1024 }' "$scratch/rss") MB"
done

# Catalogues of ROWS files, made by SQL through the program's own schema
# (an update of an empty folder makes it), with names, tune texts and
# BASIC lines that differ from row to row, and ten ELITEs. "collection":
# the kinds in about the shares of the collection above, a sixth of them
# tunes whose authors have made-up names, a third BASIC programs, a third
# files on disks; what each kind has no field for is empty. "worst": every
# row a tune of "Composer N" and a BASIC program, so that every trigram of
# a phrase such as "Composer 123" is in every row, and the search walks
# a million rows for each of them.
mkdir "$scratch/empty"
# The files go in in transactions of 2,000, as update commits them, so
# that the index is in as many pieces as an update leaves it.
make_catalogue() {
    rm -f "$scratch/$1.sqlite"
    "$catalog" --catalogue "$scratch/$1.sqlite" update "$scratch/empty" > /dev/null
    start=$(now)
    {
        echo "INSERT INTO scanned(path, size, mtime_ns, seen)
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
            SELECT CAST('/c64/box' || (i / 500) || '/file' || i || '.prg' AS BLOB), 1000 + i % 7000, i, 1 FROM n;"
        done=0
        while [ "$done" -lt "$rows" ]; do
            echo "BEGIN; $2 WHERE id > $done AND id <= $((done + 2000));
                INSERT INTO files_text(rowid, name, disk, disk_id, tune, author, released, basic, class, description)
                    SELECT id, name, disk, disk_id, tune, author, released, basic, class, description FROM files_indexed
                    WHERE id > $done AND id <= $((done + 2000));
                COMMIT;"
            done=$((done + 2000))
        done
    } | sqlite3 "$scratch/$1.sqlite"
    echo "catalogue \"$1\" of $rows files made in $(seconds "$start" "$(now)") s ($(du -m "$scratch/$1.sqlite" | cut -f1) MB, $(per_record "$scratch/$1.sqlite") bytes a record)"
}
make_catalogue collection "
INSERT INTO files(scanned_id, inner, kind, size, stored_name, name, name_ascii, type, blocks, load_address,
                  disk, disk_ascii, disk_id, tune, author, released, basic, sha1, crc32)
    SELECT id, CASE WHEN id % 6 >= 4 THEN CAST('GAME ' || id AS BLOB) ELSE CAST('' AS BLOB) END,
           CASE id % 6 WHEN 0 THEN 'sid' WHEN 3 THEN 'code' WHEN 5 THEN 'seq' ELSE 'basic' END, size,
           CASE WHEN id % 6 >= 4 OR id % ($rows / 10) = 0 THEN CAST('file' || id || '.prg' AS BLOB) ELSE X'' END,
           CASE WHEN id % ($rows / 10) = 0 THEN 'elite' ELSE CASE WHEN id % 6 >= 4 THEN 'GAME ' ELSE 'file' END END ||
               id || CASE WHEN id % 6 >= 4 THEN '' ELSE '.prg' END,
           CASE WHEN id % 6 >= 4 OR id % ($rows / 10) = 0 THEN 'file' || id || '.prg' ELSE '' END,
           CASE WHEN id % 6 >= 4 THEN 'PRG' ELSE '' END,
           CASE WHEN id % 6 >= 4 THEN 1 + id % 200 END, CASE WHEN id % 6 = 5 THEN NULL ELSE 2049 END,
           CASE WHEN id % 6 >= 4 THEN 'DISK ' || (id / 6) ELSE '' END, '',
           CASE WHEN id % 6 >= 4 THEN printf('%02X', id / 6 % 256) ELSE '' END,
           CASE WHEN id % 6 = 0 THEN 'Tune ' || (id % 9973) ELSE '' END,
           CASE WHEN id % 6 = 0 THEN
               rtrim(substr('Rob     Martin  Ben     Chris   Jeroen  Tim     Fred    Matt    ' ||
                            'Richard David   Paul    Steve   Ron     Neil    Mark    Jon     ', 1 + 8 * (id / 6 % 16), 8)) || ' ' ||
               substr('BarGalHubDalTelWayMorKenSonRatLinBerDurFoxHalMakNesPriRosSumTayVicWarYor', 1 + 3 * (id / 96 % 24), 3) ||
               lower(substr('BarGalHubDalTelWayMorKenSonRatLinBerDurFoxHalMakNesPriRosSumTayVicWarYor', 1 + 3 * (id / 2304 % 24), 3))
           ELSE '' END,
           CASE WHEN id % 6 = 0 THEN '19' || (80 + id % 20) || ' Tape Ltd' ELSE '' END,
           CASE WHEN id % 6 IN (1, 2, 4) THEN '10 POKE' || (53000 + id % 997) || ',' || (id % 16) || char(10) ||
               '20 PRINT \"GAME ' || printf('%X', id * 7919) || '\"' || char(10) ELSE '' END,
           randomblob(20), lower(hex(randomblob(4)))
    FROM scanned"
make_catalogue worst "
INSERT INTO files(scanned_id, inner, kind, size, stored_name, name, name_ascii, type, blocks, load_address,
                  disk, disk_ascii, disk_id, tune, author, released, basic, sha1, crc32)
    SELECT id, CAST('' AS BLOB), 'basic', size,
           CASE WHEN id % ($rows / 10) = 0 THEN CAST('file' || id || '.prg' AS BLOB) ELSE X'' END,
           CASE WHEN id % ($rows / 10) = 0 THEN 'elite' ELSE 'file' END || id || '.prg',
           CASE WHEN id % ($rows / 10) = 0 THEN 'file' || id || '.prg' ELSE '' END,
           '', NULL, 2049, '', '', '', 'Tune ' || (id % 9973), 'Composer ' || (id % 997),
           '19' || (80 + id % 20), '10 POKE' || (53000 + id % 997) || ',' || (id % 16) || char(10) ||
           '20 PRINT \"GAME ' || printf('%X', id * 7919) || '\"' || char(10),
           randomblob(20), lower(hex(randomblob(4)))
    FROM scanned"
# Warm, then the best of ten and the median: a person's search box runs
# on a catalogue in the page cache.
timed_find() {
    "$catalog" --catalogue "$scratch/$1.sqlite" find "$2" > /dev/null || true
    runs=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        start=$(now)
        "$catalog" --catalogue "$scratch/$1.sqlite" find "$2" > "$scratch/hits" || true
        runs="$runs $(echo "$start $(now)" | awk '{ printf "%.4f", $2 - $1 }')"
    done
    echo "$runs" | tr ' ' '\n' | sed '/^$/d' | sort -n |
        awk -v query="$2" -v where="$1" -v hits="$(wc -l < "$scratch/hits")" '{ t[NR] = $1 } END { printf "find %s in \"%s\": %d hits, best %.1f ms, median %.1f ms\n", query, where, hits, t[1] * 1000, t[int((NR + 1) / 2)] * 1000 }'
}
for catalogue in collection worst; do
    timed_find $catalogue 'name:elite'
    timed_find $catalogue 'basic:"GAME 2A"'
    timed_find $catalogue 'file123456'
done
timed_find collection 'author:"Martin Galway"'
timed_find collection 'author:Galway'
timed_find collection 'tune:"Tune 123"'
timed_find worst 'author:"Composer 123"'
timed_find collection 'ELI*'
timed_find collection 'R-TYPE'
timed_find collection 'file12345?.prg'
timed_find collection 'x'
# How long the first line of a long answer takes to come, and the whole.
for query in file 'basic:POKE'; do
    "$catalog" --catalogue "$scratch/collection.sqlite" find "$query" > /dev/null
    start=$(now)
    "$catalog" --catalogue "$scratch/collection.sqlite" find "$query" | head -n 1 > /dev/null
    first=$(seconds "$start" "$(now)")
    start=$(now)
    hits=$("$catalog" --catalogue "$scratch/collection.sqlite" find "$query" | wc -l)
    echo "find $query in \"collection\": $hits hits, the first line in $first s, all in $(seconds "$start" "$(now)") s"
done
