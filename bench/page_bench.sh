#!/bin/sh
# The web page on 300 small files, in headless Chromium and Firefox, beside
# the native petpeek in one shell loop over the same files, in turns in one
# run (bench/web/small_files_bench.py); fails when the page takes more than
# 1.5 times the loop in either browser. Not part of the test suite:
# timings need a quiet machine. Needs what the browser tests need.
# Usage: bench/page_bench.sh build-web [rounds]
set -eu
build=$(cd "${1:-build-web}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
# Debian's python3-selenium belongs to Debian's own python3.
exec /usr/bin/python3 "$source/bench/web/small_files_bench.py" "$build/web/petpeek.html" "$build/web/native" \
    "${2:-5}"
