#!/bin/sh
# Checks that petpeek(1)'s FILES section names every file that an install
# into /usr lays down (as the .deb does), but the manual pages themselves.
# A file counts as named when its whole path stands in the section, or a
# folder above it does and the rest of its path stands there too.
# Usage: check_manual_files.sh build-folder doc/petpeek.1
set -eu
build=$1 manual=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root/staged cmake --install "$build" --prefix /usr >/dev/null
# The section's source with groff's escaped hyphens made plain.
sed -n '/^\.SH FILES/,/^\.SH /p' "$manual" | sed 's/\\-/-/g' > "$root/section"
(cd "$root/staged" && find . -type f | sed 's|^[.]||' | grep -v '^/usr/share/man/' | LC_ALL=C sort) > "$root/files"
[ -s "$root/files" ] || { echo "the install into $root/staged holds no files"; exit 1; }
missing=$(awk '
    NR == FNR { section = section $0 "\n"; next }
    {
        if (index(section, $0)) next
        for (cut = length($0) - 1; cut > 1; cut--) {
            if (substr($0, cut, 1) != "/") continue
            folder = substr($0, 1, cut); rest = substr($0, cut + 1)
            if (index(section, folder "\n") && index(section, rest)) next
        }
        print
    }' "$root/section" "$root/files")
if [ -n "$missing" ]; then
    printf 'petpeek(1) FILES does not name:\n%s\n' "$missing"
    exit 1
fi
echo "petpeek(1) FILES names all $(wc -l < "$root/files") installed files"
