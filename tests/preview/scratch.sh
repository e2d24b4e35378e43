# Sourced by the preview tests: absolute paths, failure reports, and a
# scratch folder with bin/, home/ and files/ that goes away at the end.
absolute() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
fail() { printf 'FAIL: %s\n' "$1"; failed=1; }
# shellcheck disable=SC2034 # read by the test that sources this
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/home" "$scratch/files"
