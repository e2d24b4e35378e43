#!/bin/sh
# The web page on the hostile images of bench/bombs_bench.sh, in headless
# Chromium, beside petpeek-show on the same files in one run
# (bench/web/bombs_bench.py): the time to the last panel, processor time and
# peak memory against a second and 64 MB; fails when one is missed. Not
# part of the test suite: timings need a quiet machine. Needs what the
# browser tests need.
# Usage: bench/page_bombs_bench.sh build-web [tapes in the zip, 28]
set -eu
build=$(cd "${1:-build-web}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
# Debian's python3-selenium belongs to Debian's own python3.
exec /usr/bin/python3 "$source/bench/web/bombs_bench.py" "$build/web/petpeek.html" "$build/web/native" "${2:-28}"
