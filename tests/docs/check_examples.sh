#!/bin/sh
# Checks that every example in the README and the manual page still shows
# what petpeek prints today for the sample files.
# Usage: check_examples.sh README.md doc/petpeek.1 build/petpeek build/samples
set -u
readme=$1 manual=$2 petpeek=$3 samples=$4
failed=0 checked=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Writes each "$ petpeek NAME" block of a file as NAME.N.expected.
# README blocks are fenced with ```text; manual blocks sit between .EX and .EE.
split_examples() {
    awk -v out="$scratch/$2" -v start="$3" -v stop="$4" '
        $0 == start { inside = 1; first = 1; next }
        $0 == stop { inside = 0; file = ""; next }
        inside && first { first = 0; if ($1 == "$" && $2 == "petpeek") file = out "." (++n) "." $3; next }
        inside && file != "" { print > file }
    ' "$1"
}
trim() {
    sed 's/ *$//' "$1" | awk '{ line[NR] = $0 } END { n = NR; while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }'
}

split_examples "$readme" readme '```text' '```'
split_examples "$manual" manual '.EX' '.EE'

for expected in "$scratch"/*.*.*; do
    [ -e "$expected" ] || continue
    name=${expected#"$scratch"/*.*.}
    checked=$((checked + 1))
    "$petpeek" "$samples/$name" >"$scratch/actual" 2>&1
    case $expected in
    */manual.*)
        # roff drops trailing blanks and a closing empty line: compare the
        # manual without them.
        trim "$scratch/actual" >"$scratch/actual.trimmed"
        trim "$expected" >"$scratch/expected.trimmed"
        cmp -s "$scratch/actual.trimmed" "$scratch/expected.trimmed" ;;
    *)
        cmp -s "$scratch/actual" "$expected" ;;
    esac || {
        echo "stale example for $name in ${expected##*/}:"
        diff "$expected" "$scratch/actual"
        failed=1
    }
done
echo "$checked examples checked"
[ "$checked" -gt 0 ] || { echo "no examples found"; exit 1; }
exit $failed
