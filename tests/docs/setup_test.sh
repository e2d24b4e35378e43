#!/bin/sh
# Runs scripts/setup-debian on a machine that lacks every package, as root,
# as a user with sudo and as a user without it, with stand-ins for id, dpkg,
# apt-get and sudo that log what they are asked; checks what it runs, what
# it says and its exit status.
# Usage: setup_test.sh scripts/setup-debian
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
setup=$(absolute "$1")
build_packages="cmake make g++ dpkg-dev libarchive-dev libpng-dev libsqlite3-dev nettle-dev zlib1g-dev"

# Each stand-in logs its name and arguments; dpkg knows no package.
stand_in() {
    printf '#!/bin/sh\necho "%s $*" >> "%s/log"\n%s\n' "$1" "$scratch" "$2" > "$scratch/bin/$1"
    chmod +x "$scratch/bin/$1"
}
stand_in dpkg 'exit 1'
stand_in apt-get 'exit 0'

# case: the user id, whether sudo is there, the log wanted, the error
# output wanted and the exit status wanted.
check() {
    user=$1 sudo=$2 want_log=$3 want_err=$4 want_status=$5
    rm -f "$scratch/log" "$scratch/bin/sudo"
    stand_in id "echo $user"
    [ "$sudo" = yes ] && stand_in sudo '"$@"'
    # Only the stand-ins are on PATH, so no real sudo or apt-get is found.
    PATH=$scratch/bin /bin/sh "$setup" > "$scratch/out" 2> "$scratch/err"
    status=$?
    grep -v -e "^dpkg " -e "^id " "$scratch/log" > "$scratch/asked"
    printf '%s' "$want_log" | cmp -s - "$scratch/asked" ||
        fail "uid $user, sudo $sudo: ran $(cat "$scratch/asked"), wanted $want_log"
    printf '%s' "$want_err" | cmp -s - "$scratch/err" ||
        fail "uid $user, sudo $sudo: said '$(cat "$scratch/err")', wanted '$want_err'"
    [ "$status" -eq "$want_status" ] || fail "uid $user, sudo $sudo: exit status $status, wanted $want_status"
    [ -s "$scratch/out" ] && [ "$want_status" -ne 0 ] && fail "uid $user, sudo $sudo: wrote '$(cat "$scratch/out")'"
}

install="install -y -q --no-install-recommends $build_packages"
check 0 no "apt-get update -q
apt-get $install
" "" 0
check 1000 yes "sudo apt-get update -q
apt-get update -q
sudo apt-get $install
apt-get $install
" "" 0
check 1000 no "" "$setup: not root, and there is no sudo; as root, run:
    apt-get update -q && apt-get install -y -q --no-install-recommends $build_packages
" 1

[ "$failed" -eq 0 ] && echo "setup-debian: as root, with sudo and without it"
exit "$failed"
