#!/bin/sh
# git with the guide's recipe: .gitattributes lines for the C64 names in
# both cases and petpeek-preview --textconv as the diff driver's textconv,
# for a user with no identity. git diff, log -p and show read as reports;
# an empty .prg and an upper-case .D64 leave git's status at 0. With an
# identity, the cache that the recipe leaves out holds one form of text
# in every locale.
# Usage: git_test.sh petpeek-preview build/petpeek
# shellcheck disable=SC2016 # dollar signs in quotes are the reports' own
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/scratch.sh"
preview=$(absolute "$1") petpeek=$(absolute "$2")
needs git
cp "$preview" "$petpeek" "${petpeek%/*}/petpeek-show" "$scratch/bin/"
PATH="$scratch/bin:$PATH" HOME="$scratch/home" GIT_CONFIG_NOSYSTEM=1 GIT_PAGER=cat LC_ALL=C
export PATH HOME GIT_CONFIG_NOSYSTEM GIT_PAGER LC_ALL
unset XDG_CONFIG_HOME GIT_DIR GIT_WORK_TREE
# A user with no name and no mail address: the home's git config only
# stops git from making one up from the host's name, as it cannot on a
# machine without a domain name (Debian's minbase among them).
mkdir -p "$HOME"
printf '[user]\n\tuseConfigOnly = true\n' > "$HOME/.gitconfig"
cd "$scratch/files" || exit 1

# A 35-track disk image from a short description: header name, ID and DOS
# type, then the entries of the one directory block (type, name, blocks),
# with the BAM's free count that a 1541 keeps for them: 664 less the
# blocks of the entries that are not scratched, taken from track 1 on.
disk() {
    python3 - "$@" <<'PYTHON'
import sys
out, name, ident, dos = sys.argv[1:5]
entries = sys.argv[5:]
image = bytearray(174848)
header, directory = 357 * 256, 358 * 256
fill = lambda text, width: text.encode() + b"\xa0" * (width - len(text))
image[header + 0x90:header + 0xA0] = fill(name, 16)
image[header + 0xA1:header + 0xA7] = b"\xa0" + ident.encode() + b"\xa0" + dos.encode()
image[directory:directory + 2] = bytes([0, 255])
for slot, entry in enumerate(entries):
    kind, file_name, blocks = entry.split(":")
    at = directory + 32 * slot
    image[at + 2] = int(kind, 16)
    image[at + 5:at + 21] = fill(file_name, 16)
    image[at + 30:at + 32] = int(blocks).to_bytes(2, "little")
used = sum(int(e.split(":")[2]) for e in entries if int(e.split(":")[0], 16) != 0)
for track in [t for t in range(1, 36) if t != 18]:
    sectors = 21 if track <= 17 else 19 if track <= 24 else 18 if track <= 30 else 17
    taken = min(used, sectors)
    used -= taken
    image[header + 4 * track] = sectors - taken
open(out, "wb").write(image)
PYTHON
}
# The worked example of the D64 lister: HELLO, README, GAME and the
# scratched OLD, 537 blocks free. The textconv shows the C64's view, which
# does not list OLD.
files='82:HELLO:5 81:README:2 C2:GAME:120 00:OLD:10'

# Runs git, which must exit 0; its output is left in $scratch/git.out.
git_ok() {
    git "$@" > "$scratch/git.out" 2> "$scratch/git.err" ||
        fail "[git $*]: status $?: $(head -c 300 "$scratch/git.err")"
}
# Every given line must stand whole in the last git output.
has_lines() {
    what=$1
    shift
    for line in "$@"; do
        grep -q -x -F -e "$line" "$scratch/git.out" || { fail "[$what]: no line: $line"; sed 's/^/    | /' "$scratch/git.out"; return; }
    done
}

# The repository's history is made by someone else; the user only reads it.
commit() { git_ok -c user.name=Tester -c user.email=tester@example.invalid commit -q "$@"; }
git_ok init -q repo
cd repo || exit 1
# The recipe, line for line as doc/guide.md and petpeek-preview(1) give it.
cat > .gitattributes <<'ATTRIBUTES'
*.[dD]64 diff=c64
*.[dD]71 diff=c64
*.[dD]8[012] diff=c64
*.[gG]64 diff=c64
*.[gG]71 diff=c64
*.[nN][iI][bB] diff=c64
*.[tT]64 diff=c64
*.[sS][iI][dD] diff=c64
*.[pP][rR][gG] diff=c64
*.[pPsSuUrR][0-9][0-9] diff=c64
ATTRIBUTES
git_ok config diff.c64.textconv 'petpeek-preview --textconv'

# A disk committed, then a file added to it.
# shellcheck disable=SC2086 # one word per entry
disk games.d64 "TEST DISK" 01 2A $files
git_ok add .gitattributes games.d64
commit -m "A disk"
# shellcheck disable=SC2086
disk games.d64 "TEST DISK" 01 2A $files 82:NEWFILE:1
git_ok diff
has_lines "git diff" ' 120  "GAME"             PRG<' '+1    "NEWFILE"          PRG' \
    '-537 BLOCKS FREE.' '+536 BLOCKS FREE.'
grep -q '^Binary files' "$scratch/git.out" && fail "[git diff]: binary"
grep -q 'OLD' "$scratch/git.out" && fail "[git diff]: the scratched OLD is listed"
commit -a -m "NEWFILE added"
git_ok log -p
has_lines "git log -p" '+0 "TEST DISK       " 01 2A' '+120  "GAME"             PRG<' '+537 BLOCKS FREE.' \
    '+1    "NEWFILE"          PRG' '-537 BLOCKS FREE.' '+536 BLOCKS FREE.'
git_ok show
has_lines "git show" '+1    "NEWFILE"          PRG' '-537 BLOCKS FREE.' '+536 BLOCKS FREE.'

# An empty .prg and an upper-case .D64: the empty file's text is
# petpeek-show's error for it, which names it, and git goes on.
: > empty.prg
echo "empty.prg: the file is empty" > "$scratch/empty.out"
# shellcheck disable=SC2086
disk GAMES2.D64 "SECOND" 02 2A $files
git_ok add empty.prg GAMES2.D64
commit -m "Two more"
# shellcheck disable=SC2086
disk GAMES2.D64 "SECOND" 02 2A 82:HELLO:5
echo 'not empty now' > empty.prg
git_ok diff
has_lines "git diff, empty and upper case" "-$(cat "$scratch/empty.out")" \
    '-2    "README"           SEQ' '-537 BLOCKS FREE.' '+659 BLOCKS FREE.'
git_ok show HEAD
has_lines "git show, empty and upper case" "+$(cat "$scratch/empty.out")" '+0 "SECOND          " 02 2A'

# A program whose stored links were made for another address ($164C at
# $0801): petpeek lists nothing, the textconv what a C64 lists.
printf '\001\010\114\026\010\000\227\062\054\060\072\236\062\060\067\060\000\000\000\251' > relinked.prg
git_ok add relinked.prg
commit -m "A program with foreign links"
git_ok show
has_lines "git show, foreign links" '+8 POKE2,0:SYS2070'

# Why the recipe leaves the cache out: it is kept as notes commits, which
# a user without an identity cannot make.
git -c diff.c64.cachetextconv=true log -p > /dev/null 2> "$scratch/git.err"
status=$?
if [ "$status" -ne 128 ] || ! grep -q 'identity unknown' "$scratch/git.err"; then
    fail "[git log -p, cached, no identity]: status $status, not git's refusal to commit the cache"
fi

# With an identity and the cache on, as the guide offers, the text that
# git keeps is the same whatever locale converted it first: a Latin-1
# tune name, first under C, then in UTF-8, then under C again, reads the
# same from the cache each time.
git_ok config user.name Tester
git_ok config user.email tester@example.invalid
git_ok config diff.c64.cachetextconv true
python3 - <<'PYTHON'
header = bytearray(0x7C)
header[0:8] = b"PSID\x00\x02\x00\x7c"
header[0x0E:0x12] = b"\x00\x01\x00\x01"
header[0x16:0x16 + 12] = "Sch\u00f6ne Gr\u00fc\u00dfe".encode("latin-1")
open("tune.sid", "wb").write(bytes(header) + b"\x00\x10\x60")
PYTHON
git_ok add tune.sid
commit -m "A tune"
for locale in C C.UTF-8 C; do
    LC_ALL=$locale git_ok show HEAD
    has_lines "git show under $locale" '+Name:       Schöne Grüße'
done
git_ok for-each-ref refs/notes/textconv/c64
[ -s "$scratch/git.out" ] || fail "cachetextconv: no cache of converted texts"

[ "$failed" -eq 0 ] && echo "git: all cases passed"
exit "$failed"
