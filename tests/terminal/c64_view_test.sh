#!/bin/sh
# petpeek's pointer to petpeek-show on a real terminal that tmux keeps: one
# line on standard error after a BASIC listing that the stored links end
# early, and nothing of it through a pipe.
# Usage: c64_view_test.sh petpeek petpeek-show
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/pane.sh"
petpeek=$(absolute "$1")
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

finish "petpeek's pointer"
