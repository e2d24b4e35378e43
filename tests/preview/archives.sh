# Sourced by the archive tests after scratch.sh: builds the archives in the
# current folder with Debian's zip and gzip from the samples in $samples.
# Hostile names and sizes are written over the headers of a real zip.
# shellcheck shell=sh disable=SC2154,SC2034 # names shared with the test

# Rewrites, in both the local and the central header of ZIP, a member's
# name OLD as NEW (the same length), or with "size" its stored unpacked
# size as NEW bytes; with "open" and a name, clears the member's
# encryption flag in the central header only.
patch_zip() {
    python3 - "$@" <<'PYTHON'
import os, struct, sys
path, old, new = (os.fsencode(a) for a in sys.argv[1:4])
data = bytearray(open(path, "rb").read())
def headers():
    for signature, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
        at = data.find(signature)
        while at >= 0:
            yield at, size_at, name_at
            at = data.find(signature, at + 1)
found = 0
for at, size_at, name_at in headers():
    length = struct.unpack_from("<H", data, at + name_at - (4 if name_at == 30 else 18))[0]
    name = bytes(data[at + name_at:at + name_at + length])
    if old == b"size":
        struct.pack_into("<I", data, at + size_at, int(new))
        found += 1
    elif old == b"open" and name == new:
        found += 1
        if name_at == 46:
            flags = struct.unpack_from("<H", data, at + 8)[0]
            struct.pack_into("<H", data, at + 8, flags & ~1)
    elif name == old:
        assert len(new) == len(old)
        data[at + name_at:at + name_at + length] = new
        found += 1
assert found >= 2, found
open(path, "wb").write(data)
PYTHON
}

cp "$samples/sample.d64" "$samples/hello.prg" "$samples/border.prg" .
printf 'Not a C64 file.\n' > readme.txt

# A collection as it travels: a disk and two programs, and a text.
zip -q games.zip sample.d64 hello.prg border.prg readme.txt
# The same as 7z, tar and gzipped tar, by bsdtar.
for format in 7zip:games.7z ustar:games.tar ustar:games.tar.gz; do
    name=${format#*:}
    case $name in *.gz) filter=--gzip ;; *) filter= ;; esac
    # shellcheck disable=SC2086 # no option, or one
    bsdtar --format "${format%%:*}" $filter -cf "$name" sample.d64 hello.prg border.prg readme.txt
done
# Nothing for petpeek in it.
zip -q texts.zip readme.txt
# A name marked UTF-8, and a member with ZIP64 sizes, as Python writes them.
python3 - <<'PYTHON'
import zipfile
data = open("hello.prg", "rb").read()
with zipfile.ZipFile("utf8.zip", "w") as archive:
    archive.writestr("h\u00e4ll.prg", data)
with zipfile.ZipFile("zip64.zip", "w") as archive:
    with archive.open("hello.prg", "w", force_zip64=True) as member:
        member.write(data)
PYTHON
# The name's bytes as Latin-1 under the UTF-8 mark: no name to show.
cp utf8.zip latin.zip
patch_zip latin.zip "$(printf 'h\303\244ll.prg')" "$(printf 'h\344xll.prg')"
# A tar of a.prg, b.prg and c.prg whose second header's checksum is
# broken: the first and the third member are still there.
cp hello.prg a.prg
cp border.prg b.prg
cp hello.prg c.prg
bsdtar --format ustar -cf damaged.tar a.prg b.prg c.prg
rm a.prg b.prg c.prg
python3 - <<'PYTHON'
data = bytearray(open("damaged.tar", "rb").read())
at = 1024 # after a.prg's header and its one block of data
assert data[at:at + 6] == b"b.prg\0"
data[at + 148] = ord("1") if data[at + 148] != ord("1") else ord("2")
open("damaged.tar", "wb").write(data)
PYTHON
# One level down: a zip inside, whose members follow it, and a gzipped program.
gzip -c hello.prg > hello.prg.gz
zip -q nested.zip games.zip hello.prg.gz readme.txt
rm hello.prg.gz
# Cut in the middle: no central directory.
head -c "$(($(wc -c < games.zip) / 2))" games.zip > cut.zip
# Each sample gzipped, under its own name and in upper case.
for sample in "$samples"/*; do
    name=${sample##*/}
    gzip -c "$sample" > "$name.gz"
    gzip -c "$sample" > "$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]').GZ"
done
# Not gzip data, and gzip data cut short.
cp readme.txt fake.d64.gz
head -c "$(($(wc -c < sample.d64.gz) / 2))" sample.d64.gz > short.d64.gz

# A bomb: 1 GiB of zeros, as a sparse file that takes no disk, packs to
# about 4 MiB. The liar says that it unpacks to 1000 bytes.
truncate -s 1G zeros.prg
zip -q -1 bomb.zip zeros.prg
rm zeros.prg
cp bomb.zip liar.zip
patch_zip liar.zip size 1000
# A gzipped one: 64 MiB of zeros.
head -c 67108864 /dev/zero | gzip -1 > zeros.prg.gz

# Names unzip must never follow or put on a screen raw: a way out of the
# folder, control bytes (ESC, BEL, a newline), a literal ^[ beside them,
# and two members of one name.
cp hello.prg slipslx.prg
zip -q slip.zip slipslx.prg
patch_zip slip.zip slipslx.prg ../../x.prg
cp hello.prg controlxxx.prg
cp border.prg 'x^[y.prg'
zip -q control.zip controlxxx.prg 'x^[y.prg'
patch_zip control.zip controlxxx.prg "$(printf 'a\033[2J\007\nbcd.prg')"
cp border.prg hellx.prg
zip -q twins.zip hello.prg hellx.prg
patch_zip twins.zip hellx.prg hello.prg

# Members that are no regular file, as tar keeps them: a symbolic and a
# hard link to hello.prg, a device, a FIFO and a folder under C64 names,
# and a link under another name; and a tar of one symbolic link alone.
python3 - <<'PYTHON'
import tarfile
def member(tar, name, kind, link=""):
    info = tarfile.TarInfo(name)
    info.type, info.linkname = kind, link
    tar.addfile(info)
with tarfile.open("kinds.tar", "w", format=tarfile.USTAR_FORMAT) as tar:
    tar.add("hello.prg")
    member(tar, "link.prg", tarfile.SYMTYPE, "hello.prg")
    member(tar, "hard.prg", tarfile.LNKTYPE, "hello.prg")
    member(tar, "tty.prg", tarfile.CHRTYPE)
    member(tar, "pipe.sid", tarfile.FIFOTYPE)
    member(tar, "games.d64", tarfile.DIRTYPE)
    member(tar, "notes", tarfile.SYMTYPE, "readme.txt")
with tarfile.open("link.tar", "w", format=tarfile.USTAR_FORMAT) as tar:
    member(tar, "link.prg", tarfile.SYMTYPE, "hello.prg")
PYTHON

# C1 controls in names: CSI (U+009B) in a name marked UTF-8, and as the
# one byte 0x9B in a name that is not marked.
python3 - <<'PYTHON'
import zipfile
data = open("hello.prg", "rb").read()
with zipfile.ZipFile("c1.zip", "w") as archive:
    archive.writestr("a\u009bb.prg", data)
    archive.writestr("cXd.prg", data)
zip = open("c1.zip", "rb").read()
assert zip.count(b"cXd.prg") == 2
open("c1.zip", "wb").write(zip.replace(b"cXd.prg", b"c\x9bd.prg"))
PYTHON

# A name of 305 bytes, shown cut to 255 and "...".
long=$(printf 'abcdefghi/%.0s' 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30)x.prg
mkdir -p "${long%/*}"
cp hello.prg "$long"
zip -q long.zip "$long"
rm -r abcdefghi

# One member locked with a password, one open.
zip -q -P secret locked.zip hello.prg
zip -q locked.zip border.prg
# The listing says open, the data's own header locks it.
cp locked.zip sly.zip
patch_zip sly.zip open hello.prg

# Five tunes of 15 MiB: four fit in the total, the fifth does not.
printf 'PSID' > tune.head
for n in 1 2 3 4 5; do
    { cat tune.head; head -c 15728636 /dev/zero; } > "tune$n.sid"
done
zip -q -1 tunes.zip tune1.sid tune2.sid tune3.sid tune4.sid tune5.sid
rm tune.head tune2.sid tune3.sid tune4.sid tune5.sid

# One member more than the count allows, with a C64 file and without.
mkdir many
(cd many && seq 1 1000 | sed 's/$/.txt/' | xargs touch && cp ../readme.txt ../hello.prg . &&
    zip -q ../many.zip ./*.txt && zip -q ../many-c64.zip ./[0-9]*.txt hello.prg)
rm -r many

# Every archive above, and for each what the preview shows ($scratch/want)
# and its status ($want_status): the member list in the documented form,
# a size in nine columns, two blanks and the name in the display form (its
# first 255 bytes and "..." when longer); then
# petpeek-show's report of each C64 member under its name, or why not.
# Names are shown in the UTF-8 form, or in the ASCII form when $LC_ALL is C.
archives="games.zip games.7z games.tar games.tar.gz utf8.zip latin.zip damaged.tar nested.zip zip64.zip texts.zip cut.zip fake.d64.gz short.d64.gz missing.d64.gz bomb.zip liar.zip
    zeros.prg.gz slip.zip control.zip long.zip twins.zip locked.zip sly.zip tunes.zip many.zip
    many-c64.zip kinds.tar link.tar c1.zip"
for sample in "$samples"/*; do
    name=${sample##*/}
    archives="$archives $name.gz $(printf '%s' "$name" | tr '[:lower:]' '[:upper:]').GZ"
done
listed() { printf '%9s  %s\n' "$(wc -c < "$1")" "${2:-$1}"; }
shown() { printf '\n%s:\n' "${2:-$1}"; "$show" "$1" 2>&1; }
refused() { printf '\n%s:\nnot shown: %s\n' "$1" "$2"; }
expect() {
    want_status=1
    case $1 in
        games.zip | games.7z | games.tar | games.tar.gz)
            listed sample.d64; listed hello.prg; listed border.prg; listed readme.txt
            shown sample.d64; shown hello.prg; shown border.prg
            want_status=0
            ;;
        utf8.zip)
            name=häll.prg
            [ "${LC_ALL:-}" != C ] || name='h?ll.prg'
            listed hello.prg "$name"; shown hello.prg "$name"
            want_status=0
            ;;
        latin.zip) listed hello.prg '[member 1]'; refused '[member 1]' "its name cannot be read" ;;
        damaged.tar)
            listed hello.prg a.prg; printf '%9s  %s\n' '?' '[member 2]'; listed hello.prg c.prg
            shown hello.prg a.prg; refused '[member 2]' damaged; shown hello.prg c.prg
            ;;
        nested.zip)
            listed games.zip
            for member in sample.d64 hello.prg border.prg readme.txt; do listed "$member" "games.zip/$member"; done
            printf '%9s  %s\n' "$(gzip -c hello.prg | wc -c)" hello.prg.gz; listed readme.txt
            for member in sample.d64 hello.prg border.prg; do shown "$member" "games.zip/$member"; done
            shown hello.prg hello.prg.gz
            want_status=0
            ;;
        zip64.zip) listed hello.prg; shown hello.prg; want_status=0 ;;
        texts.zip | many.zip) ;;
        cut.zip) printf '%s: not shown: damaged, truncated or not an archive of its kind\n' "$1" ;;
        fake.d64.gz | short.d64.gz) printf '%s: not gzip data, or damaged\n' "$1" ;;
        missing.d64.gz) printf '%s: cannot be read\n' "$1" ;;
        zeros.prg.gz) printf '%s: not shown: it unpacks to more than 16 MiB\n' "$1" ;;
        *.gz | *.GZ)
            inner=${1%.*}
            "$show" "$samples/$(printf '%s' "$inner" | tr '[:upper:]' '[:lower:]')" 2>&1
            want_status=0
            ;;
        bomb.zip | liar.zip)
            size=$((1 << 30))
            [ "$1" = bomb.zip ] || size=1000
            printf '%9s  %s\n' "$size" zeros.prg
            refused zeros.prg "it unpacks to more than 16 MiB"
            ;;
        slip.zip) listed hello.prg ../../x.prg; refused ../../x.prg "its path leads out of the folder it would unpack to" ;;
        control.zip)
            control='a␛[2J␇␊bcd.prg'
            [ "${LC_ALL:-}" != C ] || control='a?[2J??bcd.prg'
            listed hello.prg "$control"; listed border.prg 'x^[y.prg'
            shown hello.prg "$control"; shown border.prg 'x^[y.prg'
            want_status=0
            ;;
        long.zip)
            listed hello.prg "$(printf '%.255s' "$long")..."
            shown hello.prg "$(printf '%.255s' "$long")..."
            want_status=0
            ;;
        twins.zip)
            listed hello.prg; listed border.prg hello.prg
            refused hello.prg "another member has the same name"
            refused hello.prg "another member has the same name"
            ;;
        locked.zip) listed hello.prg; listed border.prg; refused hello.prg encrypted; shown border.prg ;;
        sly.zip)
            listed hello.prg; listed border.prg
            refused hello.prg encrypted; shown border.prg
            ;;
        tunes.zip)
            for n in 1 2 3 4 5; do listed tune1.sid "tune$n.sid"; done
            for n in 1 2 3 4; do shown tune1.sid "tune$n.sid"; done
            refused tune5.sid "the members shown unpack to more than 64 MiB in all"
            ;;
        many-c64.zip) printf '%s: not shown: more than 1000 members\n' "$1" ;;
        kinds.tar)
            listed hello.prg
            for member in link.prg hard.prg tty.prg pipe.sid games.d64/ notes; do printf '%9s  %s\n' 0 "$member"; done
            shown hello.prg
            refused link.prg 'a symbolic link'; refused hard.prg 'a hard link to another member'
            refused tty.prg 'a device'; refused pipe.sid 'a FIFO'; refused games.d64/ 'a folder'
            ;;
        link.tar) printf '%9s  %s\n' 0 link.prg; refused link.prg 'a symbolic link' ;;
        c1.zip)
            # One mark for the control, whether it came as UTF-8 or as a byte.
            mark=$(printf '\357\277\275')
            [ "${LC_ALL:-}" != C ] || mark='?'
            listed hello.prg "a${mark}b.prg"; listed hello.prg "c${mark}d.prg"
            shown hello.prg "a${mark}b.prg"; shown hello.prg "c${mark}d.prg"
            want_status=0
            ;;
        *) printf 'no such case: %s\n' "$1" ;;
    esac > "$scratch/want"
}
