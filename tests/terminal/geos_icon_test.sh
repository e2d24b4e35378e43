#!/bin/sh
# A GEOS file's report on a real terminal that tmux keeps: its info block,
# and its icon in half blocks in a UTF-8 locale, in "#" and "." in C.
# Usage: geos_icon_test.sh petpeek-show write_disks
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
show=$(absolute "$1")
# Of the disks (tests/support/write_disks.cpp), geos.d64: APPLICATION, a
# sequential application of 600 bytes whose icon is a full first and last
# line, and a pixel in every even column between.
"$2" "$scratch/files" || exit 1

# The report, worked out from the info block, with the icon's lines given.
report() {
    printf '%s\n' "APPLICATION:" "GEOS type:   application" "Structure:   sequential, 600 bytes" \
        "Class:       Built App   V1.0" "Author:      Petpeek Tests" "Description: An application"
    first=true
    while IFS= read -r line; do
        if $first; then
            printf 'Icon:        %s\n' "$line"
            first=false
        else
            printf '             %s\n' "$line"
        fi
    done
    echo END
}

# Two pixel lines a text line: the first line over the second, whose even
# columns are set (full and upper half blocks); then nine pairs of the
# middle lines (full blocks and blanks, the pane's line without its last
# blank); then the last line alone (upper half blocks).
half_blocks() {
    i=0
    line="" middle=""
    while [ "$i" -lt 12 ]; do
        line="$line█▀"
        middle="$middle█ "
        i=$((i + 1))
    done
    echo "$line"
    i=0
    while [ "$i" -lt 9 ]; do
        echo "${middle% }"
        i=$((i + 1))
    done
    echo "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"
}
pixels() {
    echo "########################"
    i=0
    while [ "$i" -lt 19 ]; do
        echo "#.#.#.#.#.#.#.#.#.#.#.#."
        i=$((i + 1))
    done
    echo "########################"
}

for locale in C.UTF-8 C; do
    cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
LC_ALL=$locale "$show" geos.d64 application
echo END
RUN
    run_in_pane "sh $scratch/run.sh"
    if [ "$locale" = C ]; then
        pixels | report > "$scratch/want"
    else
        half_blocks | report > "$scratch/want"
    fi
    expect_screen "petpeek-show on the terminal in $locale"
done

finish "a GEOS file's report"
