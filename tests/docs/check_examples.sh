#!/bin/sh
# Checks that every example in the manual page and in the Markdown documents
# still shows what petpeek prints today for the sample files, and what
# petpeek-show (beside petpeek) gives a screen in C.UTF-8.
# Usage: check_examples.sh doc/petpeek.1 build/petpeek build/samples README.md doc/guide.md
set -u
manual=$1 petpeek=$2 samples=$3
shift 3
failed=0 checked=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Writes each "$ petpeek NAME" or "$ petpeek-show NAME" block of a file as
# SOURCE.N.PROGRAM.NAME. Markdown blocks are fenced with ```text; manual
# blocks sit between .EX and .EE.
split_examples() {
    awk -v out="$scratch/$2" -v start="$3" -v stop="$4" '
        $0 == start { inside = 1; first = 1; next }
        $0 == stop { inside = 0; file = ""; next }
        inside && first {
            # roff writes the dash of petpeek-show as \-.
            first = 0
            line = $0
            gsub(/\\-/, "-", line)
            split(line, word, " ")
            if (word[1] == "$" && (word[2] == "petpeek" || word[2] == "petpeek-show"))
                file = out "." (++n) "." word[2] "." word[3]
            next
        }
        inside && file != "" { print > file }
    ' "$1"
}
# The manual writes characters beyond ASCII as \[uXXXX], as groff reads them,
# the minus sign as \- and the backslash as \e.
unescape() {
    python3 -c 'import re, sys; sys.stdout.write(re.sub(r"\\\[u([0-9A-F]{4,6})\]", lambda m: chr(int(m.group(1), 16)), sys.stdin.read()).replace("\\-", "-").replace("\\e", "\\"))'
}
trim() {
    sed 's/ *$//' "$1" | awk '{ line[NR] = $0 } END { n = NR; while (n > 0 && line[n] == "") n--; for (i = 1; i <= n; i++) print line[i] }'
}

documents=0
for document; do
    documents=$((documents + 1))
    split_examples "$document" "markdown$documents" '```text' '```'
done
split_examples "$manual" manual '.EX' '.EE'

for expected in "$scratch"/*.*.*; do
    [ -e "$expected" ] || continue
    program_and_name=${expected#"$scratch"/*.*.}
    program=${program_and_name%%.*} name=${program_and_name#*.}
    checked=$((checked + 1))
    if [ "$program" = petpeek-show ]; then
        LC_ALL=C.UTF-8 "${petpeek%/*}/petpeek-show" "$samples/$name" >"$scratch/actual" 2>&1
    else
        "$petpeek" "$samples/$name" >"$scratch/actual" 2>&1
    fi
    case $expected in
    */manual.*)
        # roff drops trailing blanks and a closing empty line: compare the
        # manual without them.
        trim "$scratch/actual" >"$scratch/actual.trimmed"
        unescape <"$expected" >"$scratch/expected.unescaped"
        trim "$scratch/expected.unescaped" >"$scratch/expected.trimmed"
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
