#!/bin/sh
# petpeek-show's C64 view through a pipe and on a real terminal that tmux
# keeps: BASIC relinked as LOAD does, a disk's free blocks from its BAM and
# no scratched entry. And petpeek's pointer to it on the terminal: one line
# on standard error after a BASIC listing that the stored links end early,
# and nothing of it through a pipe; and one after the disassembly of a
# disk image that petpeek's detection does not know and petpeek-show lists.
# Usage: c64_view_test.sh petpeek petpeek-show write_fixtures
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1") show=$(absolute "$2")
# Of the fixtures (tests/support/write_fixtures.cpp), view.d64: a disk
# named VIEW, ID VW, DOS type 2A, whose BAM counts 21 free sectors on
# track 1, 20 on track 2 and 17 on track 18 (which a C64 does not count),
# with a scratched entry OLD of 10 blocks and then NEW, a PRG of 3.
"$3" "$scratch/files" || exit 1
cd "$scratch/files" || exit 1

# Programs from compact descriptions: each line is its link, number and
# text bytes and a zero, laid out at $0801 after the load address.
python3 - <<'PYTHON'
def program(lines, links=None):
    out, address = bytearray(b"\x01\x08"), 0x0801
    for i, (number, text) in enumerate(lines):
        length = 5 + len(text)
        link = links[i] if links else address + length
        out += link.to_bytes(2, "little") + number.to_bytes(2, "little") + text + b"\x00"
        address += length
    return out + b"\x00\x00"
# An 87-byte line, which the stored view stops at; the C64 lists it.
open("long line.prg", "wb").write(program([(1, b"A"), (2, b"A" * 82), (3, b"B")]))
# Links made for another address: the stored view lists nothing.
open("it's.prg", "wb").write(bytes.fromhex("01 08 4C 16 08 00 97 32 2C 30 3A 9E 32 30 37 30 00 00 00 A9"))
# A SYS stub whose link is one byte long: the same lines, no pointer.
open("stub.prg", "wb").write(bytes.fromhex("01 08 0C 08 0A 00 9E 32 30 36 31 00 00 00 4C"))
# The worked example: well formed.
open("good.prg", "wb").write(program([(10, b'\x99 "HI"'), (20, b"\x89 10")]))
PYTHON

# What a C64 lists for each, worked out from the bytes.
c64_view() {
    echo "1 A"
    printf '2 %s\n' "$(printf '%082d' 0 | tr 0 A)"
    echo "3 B"
    echo "8 POKE2,0:SYS2070"
    echo "10 SYS2061"
    echo '10 PRINT "HI"'
    echo '20 GOTO 10'
    # view.d64: NEW alone, and 21 + 20 blocks free.
    echo '0 "VIEW            " VW 2A'
    echo '3    "NEW"              PRG'
    echo '41 BLOCKS FREE.'
}

# petpeek-show through a pipe, in UTF-8 and in C: the C64's view, nothing
# on standard error, status 0.
for locale in C.UTF-8 C; do
    : > "$scratch/err"
    for file in "long line.prg" "it's.prg" stub.prg good.prg view.d64; do
        LC_ALL=$locale "$show" "$file" 2>> "$scratch/err" || fail "[$locale, $file] status $?"
    done > "$scratch/out"
    c64_view | cmp -s - "$scratch/out" || fail "[petpeek-show through a pipe in $locale]: $(c64_view | diff - "$scratch/out")"
    [ -s "$scratch/err" ] && fail "[petpeek-show through a pipe in $locale] standard error: $(cat "$scratch/err")"
done

# petpeek-show on the terminal: the same view, and no pointer.
cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
for file in "long line.prg" "it's.prg" stub.prg good.prg view.d64; do
    LC_ALL=C.UTF-8 "$show" "\$file"
done
echo END
RUN
run_in_pane "sh $scratch/run.sh"
{ c64_view; echo END; } > "$scratch/want"
expect_screen "petpeek-show on the terminal"

pointer() {
    printf 'petpeek: the stored line links end this listing early; petpeek-show %s lists it as a C64 does\n' "$1"
}

# On the terminal: the listing, then the pointer with the name quoted as
# a shell reads it, for the two programs cut short only.
cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
for file in "long line.prg" "it's.prg" stub.prg good.prg; do
    LC_ALL=C.UTF-8 "$petpeek" "\$file"
done
echo END
RUN
run_in_pane "sh $scratch/run.sh"
{
    echo "1 A"
    pointer "'long line.prg'"
    pointer "'it'\\''s.prg'"
    printf '%s\n' "10 SYS2061{\$00}"
    echo '10 PRINT "HI"'
    echo '20 GOTO 10'
    echo END
} > "$scratch/want"
expect_screen "petpeek on the terminal"

# Through a pipe, with standard error still on the terminal: the listing
# alone, as it always was.
# shellcheck disable=SC2016 # the dollar signs are sed's text
sed 's/"\$file"$/"$file" | cat/' "$scratch/run.sh" > "$scratch/piped.sh"
run_in_pane "sh $scratch/piped.sh"
printf '1 A\n10 SYS2061@\n10 PRINT "HI"\n20 GOTO 10\nEND\n' > "$scratch/want"
expect_screen "petpeek through a pipe"

# Both outputs into files: nothing on standard error.
for file in "long line.prg" "it's.prg"; do
    "$petpeek" "$file" > "$scratch/out" 2> "$scratch/err" || fail "[$file] status $?"
    [ -s "$scratch/err" ] && fail "[$file] through a pipe, standard error: $(cat "$scratch/err")"
done

# Disk images that petpeek-show lists and petpeek disassembles, each named
# as its drive's images are and of the size worked out from its zones
# (blocks of 256 bytes; a D71 and a D81 may add one error byte a block):
# 1571 1366 blocks, 1581 3200, 8050 2083, 8250 4166, a 1541 of 42 tracks
# 802. Zero bytes, so that the disassembly's lines are known: BRK at
# $0000 on, from the image's third byte.
disk_pointer() {
    printf 'petpeek: this %s disk image is disassembled; petpeek-show %s shows its directory and files\n' "$1" "$2"
}
# The last count lines of the disassembly at $0000 of the bytes of a zero
# image from its third byte, up to its size.
last_brk_lines() { # size count
    awk -v size="$1" -v count="$2" 'BEGIN { for (a = size - 2 - count; a < size - 2; a++) printf "$%04X  00        BRK\n", a }'
}
# A run of petpeek on the terminal, with its standard output through the
# pipe given after it, if any; the arguments as a shell reads them, in the
# locale $run_locale.
run_locale=C.UTF-8
run_petpeek_in_pane() { # arguments [pipe]
    cat > "$scratch/run.sh" <<RUN
cd "$scratch/files" || exit 1
LC_ALL=$run_locale "$petpeek" $1 ${2:+| $2}
echo END
RUN
    run_in_pane "sh $scratch/run.sh"
}
# The name as the pointer quotes it is the run's word too, unless a word
# that sh reads is given after it.
disk_case() { # file blocks block-size drive quoted-name [word]
    dd if=/dev/zero of="$1" bs="$3" count="$2" 2> /dev/null || fail "[$1] dd failed"
    size=$(($2 * $3))
    # On the terminal: the disassembly, then the pointer, with the name
    # quoted as a shell reads it; the pane's 60 rows show the last 57
    # lines of the disassembly above it.
    run_petpeek_in_pane "${6:-$5}"
    { last_brk_lines "$size" 57; disk_pointer "$4" "$5"; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 on the terminal"
    # Through a pipe, with standard error on the terminal: no pointer.
    run_petpeek_in_pane "${6:-$5}" cat
    { last_brk_lines "$size" 58; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 through a pipe"
    # Into files: every line as it always was, nothing on standard error.
    "$petpeek" "$1" > "$scratch/out" 2> "$scratch/err" || fail "[$1] status $?"
    last_brk_lines "$size" $((size - 2)) | sed 's/$/ /' | cmp -s - "$scratch/out" ||
        fail "[$1] the disassembly into a file is not all BRK lines"
    [ -s "$scratch/err" ] && fail "[$1] into a file, standard error: $(cat "$scratch/err")"
}
disk_case games.d71 1366 256 1571 games.d71
disk_case "it's.d81" 3200 256 1581 "'it'\\''s.d81'"
disk_case ERRORS.D81 3200 257 1581 ERRORS.D81
disk_case x.D80 2083 256 8050 x.D80
disk_case x.d82 4166 256 8250 x.d82
disk_case long.d64 802 256 1541 long.d64
# A name of UTF-8 letters in single quotes on a UTF-8 terminal; on a
# terminal of ASCII, in the quotes of bash and zsh that spell each byte
# past ASCII, so that the command runs as shown.
disk_case "Gü.d81" 3200 256 1581 "'Gü.d81'"
run_locale=C
disk_case "Gü.d81" 3200 256 1581 "\$'G\\xc3\\xbc.d81'" "'Gü.d81'"
run_locale=C.UTF-8

# A G64, a G71 and a NIB, each its signature and zero bytes, whatever its
# name: petpeek disassembles it from the address of its first two bytes
# ("GC" $4347, "MN" $4E4D), and its last lines are BRK; on the terminal
# the pointer follows, through a pipe it does not.
brk_lines_from() { # load-address size count
    awk -v base="$1" -v size="$2" -v count="$3" \
        'BEGIN { for (a = size - 2 - count; a < size - 2; a++) printf "$%04X  00        BRK\n", base + a }'
}
gcr_case() { # file signature load-address size kind
    { printf '%s' "$2"; dd if=/dev/zero bs=1 count=$(($4 - ${#2})) 2> /dev/null; } > "$1"
    run_petpeek_in_pane "$1"
    { brk_lines_from "$3" "$4" 57; printf 'petpeek: this %s disk image is disassembled; petpeek-show %s shows its directory, files and track map\n' \
        "$5" "$1"; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 on the terminal"
    run_petpeek_in_pane "$1" cat
    { brk_lines_from "$3" "$4" 58; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 through a pipe"
}
gcr_case original.g64 GCR-1541 17223 4000 G64
gcr_case side.G71 GCR-1571 17223 4000 G71
gcr_case reads.bin MNIB-1541-RAW 20045 9000 NIB

# Programs of other machines' BASIC, by their load address: a C128's at
# $1C01 and a VIC-20's at $1201, zero bytes after it, so that the
# disassembly is BRK from the load address on; the pointer names the
# machine and says that petpeek-show lists it.
basic_case() { # file load-address-bytes address what
    { printf '%b' "$2"; dd if=/dev/zero bs=1 count=10 2> /dev/null; } > "$1"
    run_petpeek_in_pane "$1"
    {
        awk -v from="$3" 'BEGIN { for (a = from; a < from + 10; a++) printf "$%04X  00        BRK\n", a }'
        printf 'petpeek: this %s is disassembled; petpeek-show %s lists it\n' "$4" "$1"
        echo END
    } > "$scratch/want"
    expect_screen "petpeek $1 on the terminal"
}
basic_case c128.prg '\001\034' 7169 "C128 BASIC 7.0 program"
basic_case vic.prg '\001\022' 4609 "VIC-20 BASIC program"

# A Koala Painter picture (load address $6000, 10,003 bytes), which
# petpeek disassembles as before and petpeek-show shows as a picture: the
# last 57 lines of BRK from $6000, then the pointer.
{ printf '\000\140'; dd if=/dev/zero bs=10001 count=1 2> /dev/null; } > pic.koa
run_petpeek_in_pane pic.koa
{
    awk 'BEGIN { for (a = 24576 + 10001 - 57; a < 24576 + 10001; a++) printf "$%04X  00        BRK\n", a }'
    echo "petpeek: this Koala Painter picture is disassembled; petpeek-show pic.koa shows it as a picture"
    echo END
} > "$scratch/want"
expect_screen "petpeek pic.koa on the terminal"

# No pointer where petpeek-show shows the file as petpeek does, or where
# the user asked for the disassembly: a .d81 of another size, and -f and
# -a on disks that the pointer names.
dd if=/dev/zero of=odd.d81 bs=256 count=3201 2> /dev/null || fail "[odd.d81] dd failed"
no_pointer() { # arguments size-as-from-the-third-byte
    run_petpeek_in_pane "$1"
    { last_brk_lines "$2" 58; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 without a pointer"
}
no_pointer odd.d81 $((3201 * 256))
no_pointer "-f games.d71" $((1366 * 256))
# -a disassembles from the first byte: two lines more at the end.
no_pointer "-a 0 x.D80" $((2083 * 256 + 2))

# The last count lines of such a disassembly, from address base on.
brk_lines_from() { # base size count
    awk -v base="$1" -v size="$2" -v count="$3" \
        'BEGIN { for (a = size - 2 - count; a < size - 2; a++) printf "$%04X  00        BRK\n", base + a }'
}
# A TAP tape and a cartridge, by their signatures: the signature, then
# zero bytes, which petpeek disassembles from the address that the first
# two bytes make ("C6", $3643), with the pointer after them on a terminal.
kind_case() { # file signature what shows
    { printf '%s' "$2"; dd if=/dev/zero bs=1000 count=2 2> /dev/null; } > "$1"
    size=$((${#2} + 2000))
    run_petpeek_in_pane "$1"
    { brk_lines_from 13891 "$size" 57
      printf 'petpeek: this %s is disassembled; petpeek-show %s %s\n' "$3" "$1" "$4"; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 on the terminal"
    run_petpeek_in_pane "$1" cat
    { brk_lines_from 13891 "$size" 58; echo END; } > "$scratch/want"
    expect_screen "petpeek $1 through a pipe"
}
kind_case tape.tap C64-TAPE-RAW "TAP tape image" "lists its files as LOAD finds them"
kind_case game.bin "C64 CARTRIDGE   " "C64 cartridge image" "shows its header, CHIP packets and start code"

finish "petpeek's pointer"
