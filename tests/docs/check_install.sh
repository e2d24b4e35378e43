#!/bin/sh
# Installs a build into a scratch prefix and checks that the program, its
# manual page and its license land in the usual places and that both the
# program and the manual page work from there.
# Usage: check_install.sh build-folder sample-file
set -eu
build=$1 sample=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/petpeek" || { echo "no bin/petpeek"; exit 1; }
for file in share/man/man1/petpeek.1.gz share/doc/petpeek/copyright share/doc/petpeek/changelog.gz; do
    test -f "$prefix/$file" || { echo "no $file"; exit 1; }
done
"$prefix/bin/petpeek" "$sample" >/dev/null
gzip -dc "$prefix/share/man/man1/petpeek.1.gz" | grep -q '^\.TH PETPEEK 1' || { echo "manual page does not unpack"; exit 1; }
echo "installed into $prefix: bin/petpeek, share/man/man1/petpeek.1.gz, share/doc/petpeek"
