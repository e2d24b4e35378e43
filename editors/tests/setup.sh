# Sourced by the editor tests: a fresh HOME in a scratch folder, the
# fixtures in files/, and the report each claimed fixture must show,
# worked out from its format, in want/; install_build puts the build
# below ~/.local.
# Usage from a test: . setup.sh build-or-package write_fixtures README.md
# shellcheck shell=sh disable=SC2034 # its variables are read by those tests
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build=$1 readme=$3
# The editors read their set-up from the scratch home, and nothing of the
# user's (the tests sourcing this are in editors/tests).
# shellcheck source=tests/support/hermetic.sh
. "${0%/*}/../../tests/support/hermetic.sh"
hermetic_environment "$scratch"
mkdir "$scratch/files" "$scratch/pristine" "$scratch/want" "$scratch/out"
"$2" "$scratch/files" && "$2" "$scratch/pristine" || exit 1
files=$scratch/files want=$scratch/want out=$scratch/out

# Runs an editor for at most 60 s. Once one run has timed out, every
# later run of the test fails at once with the same status, 124, without
# starting: an editor that hangs costs one wait, not one per case.
within_time() {
    if [ -e "$scratch/timed-out" ]; then
        echo "not run: an earlier run of the editor timed out" >&2
        return 124
    fi
    timeout 60 "$@"
    ran=$?
    [ "$ran" -ne 124 ] || : > "$scratch/timed-out"
    return "$ran"
}

# The build installed as the README's `--prefix ~/.local` install, its
# programs first on PATH.
install_build() {
    cmake --install "$build" --prefix "$HOME/.local" > /dev/null || exit 1
    PATH=$HOME/.local/bin:$PATH
}

# The indented lines of the README's editor section that begin with the
# given basic regular expression: what the user puts in the editor's
# start-up file.
readme_lines() {
    sed -n '/^## In vim, Neovim and Emacs/,/^## /p' "$readme" | sed -n "s|^    \\($1.*\\)|\\1|p"
}

# The worked examples (tests/support/worked_examples.cpp) and the stored
# fields (tests/support/stored_fields.cpp), in the display form of C.UTF-8:
# the free tape slot's name of zero bytes shows their control pictures. A
# blank after INX, ASL, ???, RTS and Play is part of the report.
cat > "$want/worked.prg" <<'WANT'
$C000  A2 00     LDX #$00
$C002  BD 00 10  LDA $1000,X
$C005  9D 00 04  STA $0400,X
$C008  E8        INX 
$C009  D0 F7     BNE $C002
$C00B  0A        ASL 
$C00C  6C FC FF  JMP ($FFFC)

$C00F  02        ??? 
$C010  60        RTS 

WANT
cat > "$want/worked-basic.prg" <<'WANT'
10 PRINT "HI"
20 GOTO 10
WANT
# petpeek-show gives the C64's view of the disk: the scratched OLD is not
# listed, and the free blocks are the BAM's count.
cat > "$want/WORKED.D64" <<'WANT'
0 "TEST DISK       " 01 2A
5    "HELLO"            PRG
2    "README"           SEQ
120  "GAME"             PRG<
537 BLOCKS FREE.
WANT
cat > "$want/worked.t64" <<'WANT'
Name: "DEMO TAPE               "
Filename            C64s     1541 Start/End
=============================================
HELLO               Normal   PRG  $0801-$0c00
␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀    Free     SCR  $0000-$0000
WANT
cat > "$want/worked.sid" <<'WANT'
Name:       Example Tune
Author:     A. Composer
Copyright:  Example Label

Songs  Default Init  Play 
==========================
3      1       $1000 $1003
WANT
printf 'HELLO 1\n' > "$want/WORKED.P00"
# In the UTF-8 form: control pictures for C0 bytes and DEL, U+FFFD for the
# 8-bit CSI, Latin-1 as it reads, the shifted space as a no-break space.
cat > "$want/hostile.sid" <<'WANT'
Name:       ␛]0;PWNED␇␛[2J␛[31m
Author:     ␛[5m�31mX␡
Copyright:  ␛]52;c;UFdORUQ=␇␛

Songs  Default Init  Play 
==========================
1      1       $1000 $1003
WANT
cat > "$want/schoene.sid" <<WANT
Name:       Schöne Grüße
Author:     Chris Hülsbeck
Copyright:  1989 A$(printf '\302\240')B

Songs  Default Init  Play 
==========================
3      2       \$1000 \$1003
WANT
# A tune whose name, on the report's first line, is a modeline for vim
# and a -*- line for Emacs, written over the worked tune's name.
cp "$files/worked.sid" "$files/settings.sid"
settings='-*- fill-column: 3 -*- vi:ts=3:'
printf '%s' "$settings" | dd of="$files/settings.sid" bs=1 seek=22 conv=notrunc 2> /dev/null
cp "$files/settings.sid" "$scratch/pristine/"
sed "1s/.*/Name:       $settings/" "$want/worked.sid" > "$want/settings.sid"
printf '%s/missing.d64: No such file or directory\n[exit status 1]\n' "$files" > "$want/missing.d64"
# A name that a shell would take apart, opening the worked disk.
odd_name="it's \$(touch injected) \"x\".D64"
cp "$files/WORKED.D64" "$files/$odd_name"
cp "$want/WORKED.D64" "$want/odd-name"
# A disk's name on 43 tracks, which no 1541 disk has: a line of note.
head -c 209664 /dev/zero > "$files/big.d64"
cp "$files/big.d64" "$scratch/pristine/"
printf '%s: not a disk image: 209664 bytes, where a D64 image has 174848, 175531, 196608, 197376, 205312 or 206114;%s\n' \
    "$files/big.d64" " petpeek -f $files/big.d64 shows it as code" > "$want/big.d64"
# A program whose stored links were made for another address ($164C at
# $0801): petpeek lists nothing, the editors show what a C64 lists.
printf '\001\010\114\026\010\000\227\062\054\060\072\236\062\060\067\060\000\000\000\251' > "$files/relinked.prg"
cp "$files/relinked.prg" "$scratch/pristine/"
printf '8 POKE2,0:SYS2070\n' > "$want/relinked.prg"
claimed="worked.prg worked-basic.prg WORKED.D64 worked.t64 worked.sid WORKED.P00 hostile.sid schoene.sid settings.sid
    missing.d64 big.d64 relinked.prg"

# A 1581 disk with a BASIC program and a text: its directory, then each
# file's report under its name. Blocks are (track - 1) * 40 + sector.
python3 - "$files/disk.d81" <<'PYTHON'
import sys
image = bytearray(819200)
block = lambda track, sector: ((track - 1) * 40 + sector) * 256
header, directory = block(40, 0), block(40, 3)
image[header + 0x04:header + 0x1B] = b"EDITOR DISK".ljust(16, b"\xa0") + b"\xa0\xa0ED\xa03D"
image[block(40, 1) + 0x10] = 38  # track 1: 38 sectors free
for slot, (kind, name, track, sector, data) in enumerate([
        (0x82, b"HELLO", 1, 0, bytes.fromhex("01080C080A0099202248492200 0000")),
        (0x81, b"NOTES", 1, 1, b"HELLO\rWORLD\r")]):
    at = directory + 32 * slot
    image[at + 2:at + 5] = bytes([kind, track, sector])
    image[at + 5:at + 21] = name.ljust(16, b"\xa0")
    image[at + 30] = 1
    image[block(track, sector):block(track, sector) + 2 + len(data)] = bytes([0, len(data) + 1]) + data
open(sys.argv[1], "wb").write(image)
PYTHON
cp "$files/disk.d81" "$scratch/pristine/"
cat > "$want/disk.d81" <<'WANT'
0 "EDITOR DISK     " ED 3D
1    "HELLO"            PRG
1    "NOTES"            SEQ
38 BLOCKS FREE.

HELLO:
10 PRINT "HI"

NOTES:
HELLO
WORLD
WANT
claimed="$claimed disk.d81"

# The buffer's text holds no control byte but the newline, and no C1
# control in UTF-8.
no_control_byte() {
    ! LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177]')" "$1" &&
        ! LC_ALL=C grep -q "$(printf '\302[\200-\237]')" "$1"
}

# Every fixture still holds the bytes it was written with.
files_unchanged() {
    for file in "$scratch/pristine"/*; do
        cmp -s "$file" "$files/${file##*/}" || fail "$1: ${file##*/} was changed"
    done
    cmp -s "$scratch/pristine/WORKED.D64" "$files/$odd_name" || fail "$1: [$odd_name] was changed"
    [ ! -e "$files/missing.d64" ] || fail "$1: missing.d64 was written"
    [ ! -e "$files/injected" ] || fail "$1: a file name was run as a command"
}

# In the vim or Neovim that the test's start function runs, :help of the
# plug-in's tags lands on each tag in the help file given.
help_opens() {
    for tag in petpeek :PetpeekReport g:petpeek_show_program; do
        rm -f "$out/help"
        # shellcheck disable=SC2016 # $PROBE_OUT is vim's to expand
        PROBE_OUT=$out start -c "help $tag" -c 'call writefile([bufname("%"), getline(".")], $PROBE_OUT . "/help")' \
            -c 'qall!' > "$scratch/log" 2>&1
        { read -r opened && read -r line; } < "$out/help" 2> /dev/null || opened="nothing: $(cat "$scratch/log")" line=
        [ "$opened" = "$1" ] || fail "[:help $tag]: opened $opened"
        case $line in *"*$tag*"*) ;; *) fail "[:help $tag]: at [$line]" ;; esac
    done
}
