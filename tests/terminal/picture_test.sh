#!/bin/sh
# Pictures on a real terminal that tmux keeps: petpeek-show draws each in
# half blocks, in 24-bit colour where COLORTERM says so and the nearest of
# 256 otherwise, in a narrow and a wide pane, every cell's colours checked
# against the picture's pixels (tests/terminal/picture_screen.py); through
# a pipe the one line. A picture whose name holds ESC changes no title.
# Through a pipe, a picture in a zip or a .gz names its place, whose --png
# is the file's own.
# Usage: picture_test.sh petpeek-show write_pictures
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
show=$(absolute "$1")
checker="python3 $(absolute "${0%/*}/picture_screen.py")"
"$2" "$scratch/files" || exit 1
# The picture's lines, as the test's fixtures lay them out:
# patterned_picture's background 6 and border 14.
koala_line="Koala Painter picture: 160x200 multicolour, background blue (6), border not stored"
art_line="Art Studio picture: 320x200 hires, background not stored, border light blue (14)"

# One drawing in a pane of the given columns and colour setting, its
# capture with colours checked cell by cell.
drawn() { # file columns COLORTERM mode heading
    cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
COLORTERM=$3 LC_ALL=C.UTF-8 "$show" "$1"
echo END
RUN
    pane_columns=$2 pane_lines=110 run_in_pane "sh $scratch/run.sh"
    pane capture-pane -p -e -J -S 0 > "$scratch/capture"
    $checker "$scratch/files/$1" "$scratch/capture" "$2" "$4" "$5" > "$scratch/problems" ||
        fail "[$1 in $2 columns, COLORTERM=$3] $(head -5 "$scratch/problems")"
    title=$(pane display-message -p '#{pane_title}')
    [ "$title" = KEEP ] || fail "[$1] the pane's title became: $title"
}

drawn koala.koa 80 truecolor rgb "$koala_line"
drawn koala.koa 330 24bit rgb "$koala_line"
drawn koala.koa 120 "" 256 "$koala_line"
drawn art-studio.art 57 truecolor rgb "$art_line"
drawn art-studio.art 320 "" 256 "$art_line"

# A name that would set the title, drawn: the name is not written at all;
# through a pipe its shell word shows the escape as \x1b.
esc_name=$(printf 'pic\033]0;PWNED\007.koa')
cp "$scratch/files/koala.koa" "$scratch/files/$esc_name"
cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
COLORTERM=truecolor LC_ALL=C.UTF-8 "$show" ./pic*.koa
echo END
RUN
pane_columns=100 pane_lines=110 run_in_pane "sh $scratch/run.sh"
pane capture-pane -p -e -J -S 0 > "$scratch/capture"
$checker "$scratch/files/$esc_name" "$scratch/capture" 100 rgb "$koala_line" > "$scratch/problems" ||
    fail "[the name with ESC, drawn] $(head -5 "$scratch/problems")"
title=$(pane display-message -p '#{pane_title}')
[ "$title" = KEEP ] || fail "[the name with ESC, drawn] the pane's title became: $title"

cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
LC_ALL=C.UTF-8 "$show" ./pic*.koa | cat
echo END
RUN
run_in_pane "sh $scratch/run.sh"
word="\$'./pic\\x1b]0;PWNED\\x07.koa'"
{
    printf '%s; petpeek-show %s draws it on a terminal, petpeek-show --png %s > picture.png writes it as PNG\n' \
        "$koala_line" "$word" "$word"
    echo END
} | fold -w 120 > "$scratch/want"
expect_screen "the name with ESC, through a pipe"

# A picture in a zip and in a gzipped file: its line names its place,
# and --png of the place gives the file's own PNG.
needs zip gzip
(cd "$scratch/files" && zip -q set.zip koala.koa && gzip -c koala.koa > koala.koa.gz) || fail "zip or gzip failed"
(
    cd "$scratch/files" || exit 1
    LC_ALL=C.UTF-8 "$show" set.zip | tail -n 1
    LC_ALL=C.UTF-8 "$show" koala.koa.gz
) > "$scratch/got"
for place in set.zip::koala.koa koala.koa.gz::koala.koa; do
    printf '%s; petpeek-show %s draws it on a terminal, petpeek-show --png %s > picture.png writes it as PNG\n' \
        "$koala_line" "$place" "$place"
done > "$scratch/want"
cmp -s "$scratch/got" "$scratch/want" || fail "[a picture in a zip and a .gz] $(diff "$scratch/want" "$scratch/got")"
(cd "$scratch/files" && "$show" --png koala.koa > "$scratch/own.png") || fail "--png koala.koa failed"
for place in set.zip::koala.koa koala.koa.gz::koala.koa; do
    (cd "$scratch/files" && "$show" --png "$place" > "$scratch/place.png") || fail "--png $place failed"
    cmp -s "$scratch/own.png" "$scratch/place.png" || fail "--png $place differs from the file's own PNG"
done

# --png refuses the terminal, as --bytes does.
cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
"$show" --png koala.koa
echo "status \$?"
echo END
RUN
run_in_pane "sh $scratch/run.sh"
printf '%s\n' "petpeek-show: --png writes a picture as PNG: send it to a file or a pipe" "status 1" END > "$scratch/want"
expect_screen "--png on the terminal"

finish "pictures on a terminal"
