#!/bin/sh
# Installs a build into a scratch prefix and checks that the program and
# its manual page land in the usual places and that the program runs.
# Usage: check_install.sh build-folder sample-file
set -eu
build=$1 sample=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/petpeek" || { echo "no bin/petpeek"; exit 1; }
test -f "$prefix/share/man/man1/petpeek.1" || { echo "no share/man/man1/petpeek.1"; exit 1; }
"$prefix/bin/petpeek" "$sample" >/dev/null
echo "installed into $prefix: bin/petpeek, share/man/man1/petpeek.1"
