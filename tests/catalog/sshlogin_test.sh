#!/bin/sh
# The manual page's recipe for a collection too big for one machine, run as
# written there: GNU parallel sends one update a folder over a real OpenSSH
# to two machines, brings each catalogue back and removes it there, and one
# merge folds the parts into a catalogue that find answers from.
#
# The two machines, pi4.local and attic.local, are Host aliases of the
# test's own ssh set-up (ssh -F, handed to parallel as PARALLEL_SSH, as a
# user's ~/.ssh/config would be) for one sshd of the test's own, on two
# ports of 127.0.0.1: each port is a machine with a home of its own, and
# the collection lies at the same path on both, as on a file server that
# each machine mounts. A machine where that sshd cannot run skips the test
# (status 77), saying why.
# Usage: sshlogin_test.sh build/petpeek-catalog doc/petpeek-catalog.1
set -u
# shellcheck source=tests/preview/scratch.sh
. "${0%/*}/../preview/scratch.sh"
catalog=$(absolute "$1") manual=$(absolute "$2")
needs parallel rsync ssh ssh-keygen pkill
sshd=$(command -v sshd || echo /usr/sbin/sshd)
skip() { printf 'SKIP: %s\n' "$1"; exit 77; }
# Installing openssh-server starts the machine's own ssh service, so the
# test set-up leaves it to the user (CI installs it).
[ -x "$sshd" ] || skip "sshd is not installed: apt-get install openssh-server runs this test (and starts the machine's ssh service)"

# sshd, and whatever its logins still run, ends with the test, whichever
# way the test ends.
sshd_pid=
stop_sshd() {
    [ -n "$sshd_pid" ] || return
    pkill -P "$sshd_pid" 2> /dev/null
    kill "$sshd_pid" 2> /dev/null
    wait "$sshd_pid" 2> /dev/null
    sshd_pid=
}
trap 'stop_sshd; end_scratch' EXIT
trap 'exit 1' HUP INT PIPE TERM

# The recipe: the lines of the block after the mark ".\" example: sshlogin"
# in the manual page, its roff escapes read as groff reads them; each "$ "
# starts a command, and a line ending in \ goes on in the next.
awk 'index($0, "example: sshlogin") { marked = 1; next }
     marked && $0 == ".nf" { inside = 1; next }
     inside && $0 == ".fi" { exit }
     inside { print }' "$manual" | sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g' > "$scratch/recipe"
awk -v out="$scratch/command" '/^\$ / { n++; $0 = substr($0, 3) } { print > (out "." n) }' "$scratch/recipe"
if [ ! -s "$scratch/command.2" ] || [ -e "$scratch/command.3" ]; then
    fail "no two commands in the block marked sshlogin in $manual"
    exit 1
fi
build_command=$(cat "$scratch/command.1") merge_command=$(cat "$scratch/command.2")
case $build_command in
*"parallel "*" /srv/c64/{} "*) ;;
*) fail "the first command of the recipe is no parallel run over /srv/c64/{}: $build_command"; exit 1 ;;
esac

# The collection, at the recipe's /srv/c64: BASIC programs at $0801, each
# line linked to the next (the link is the address of the next line), then
# the end link: 10 PRINT "ELITE" (0x99 is PRINT), 10 POKE53281,6,
# 10 POKE53280,0 and 10 POKE53280,1 (0x97 is POKE).
collection=$scratch/files/srv/c64
mkdir -p "$collection/games" "$collection/demos" "$collection/tunes"
printf '\001\010\017\010\012\000\231 "ELITE"\000\000\000' > "$collection/games/elite.prg"
printf '\001\010\016\010\012\000\22753281,6\000\000\000' > "$collection/games/screen.prg"
printf '\001\010\016\010\012\000\22753280,0\000\000\000' > "$collection/demos/border.prg"
printf '\001\010\016\010\012\000\22753280,1\000\000\000' > "$collection/tunes/player.prg"
build_command=$(printf '%s\n' "$build_command" | sed "s|/srv/c64/|$collection/|")

# petpeek-catalog as installed on every machine: in a bin folder on the
# PATH that ssh gives the commands it runs there. A command that ssh runs
# reads no profile, so that PATH is sshd's, set below; the PATH of this
# side has the same folder, for merge and find.
cp "$catalog" "$scratch/bin/"
PATH=$scratch/bin:$PATH LC_ALL=C.UTF-8
export PATH LC_ALL

# The machines' sshd: its own host key, configuration and authorised key,
# all in the scratch folder. Each port is a machine: a machine's sshd
# starts each command in the user's home, and the user's home here is this
# machine's, so each port's logins get a home of that machine's own.
keys=$scratch/ssh
mkdir "$keys" "$scratch/machines"
for machine in pi4 attic; do
    mkdir "$scratch/machines/$machine" "$scratch/machines/$machine/home" "$scratch/machines/$machine/tmp"
done
for key in host_key user_key; do
    ssh-keygen -q -t ed25519 -N '' -C "petpeek-test-$key" -f "$keys/$key" || { fail "ssh-keygen failed"; exit 1; }
done
cp "$keys/user_key.pub" "$keys/authorized_keys"
# A command that a machine runs gets the PATH that a user who installed
# petpeek-catalog there has, the machine's HOME and TMPDIR (where
# parallel's side of each job keeps its script), and that home as its
# folder; $SSH_ORIGINAL_COMMAND is what the client asked for, run by the
# user's own shell (from the passwd entry), as sshd would run it.
machine() {
    cat << EOF
Match LocalPort $1
    SetEnv "HOME=$scratch/machines/$2/home" "TMPDIR=$scratch/machines/$2/tmp" "PATH=$scratch/bin:/usr/local/bin:/usr/bin:/bin"
    ForceCommand cd "\$HOME" && eval "\$SSH_ORIGINAL_COMMAND"
EOF
}
write_configuration() {
    # StrictModes would refuse keys below the scratch folder, whose /tmp
    # others may write in; no PAM, so that the machine's own login set-up
    # stays out, nor a user's own ~/.ssh/rc or environment. parallel first logs
    # in to each machine as many times at once as it has cores, both
    # machines here to the one sshd: MaxStartups lets them all in at once.
    cat > "$keys/sshd_config" << EOF
ListenAddress 127.0.0.1:$pi4_port
ListenAddress 127.0.0.1:$attic_port
HostKey $keys/host_key
PidFile none
AuthorizedKeysFile $keys/authorized_keys
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PermitUserRC no
PermitUserEnvironment no
PermitTTY no
AllowAgentForwarding no
AllowTcpForwarding no
X11Forwarding no
PrintMotd no
MaxStartups 1000
$(machine "$pi4_port" pi4)
$(machine "$attic_port" attic)
EOF
    # What a user's ~/.ssh/config says of the two machines, with nothing
    # from the user's ~/.ssh or agent: ssh takes ~ from the passwd entry,
    # not from HOME.
    cat > "$keys/config" << EOF
Host pi4.local
    Port $pi4_port
Host attic.local
    Port $attic_port
Host *
    HostName 127.0.0.1
    IdentityFile $keys/user_key
    IdentitiesOnly yes
    IdentityAgent none
    UserKnownHostsFile $keys/known_hosts
    GlobalKnownHostsFile /dev/null
    StrictHostKeyChecking yes
    CheckHostIP no
    BatchMode yes
    ControlPath none
    LogLevel ERROR
EOF
    for port in "$pi4_port" "$attic_port"; do
        printf '[127.0.0.1]:%s %s\n' "$port" "$(cut -d' ' -f1,2 "$keys/host_key.pub")"
    done > "$keys/known_hosts"
}

# As root, sshd shuts each login's unauthenticated half into /run/sshd,
# which Debian's ssh service makes when it starts. Where there is none,
# this sshd alone gets one, on a tmpfs over /run in a mount namespace of
# its own; nothing of the machine's own /run changes.
in_namespace=
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
    case $scratch in /run/*) skip "as root with no /run/sshd, the scratch folder must not be below /run" ;; esac
    unshare --mount --propagation private true 2> /dev/null ||
        skip "as root, sshd needs /run/sshd, which is missing, and there is no mount namespace to make it in"
    in_namespace=namespace
fi
# shellcheck disable=SC2016 # for the shell in the namespace
start_sshd() {
    if [ -n "$in_namespace" ]; then
        exec unshare --mount --propagation private sh -c \
            'mount -t tmpfs -o mode=0755 petpeek-test /run && mkdir /run/sshd && exec "$0" "$@"' "$@"
    else
        exec "$@"
    fi
}
# Two free ports: taken at random until sshd listens on both.
attempts=0
while :; do
    attempts=$((attempts + 1))
    [ "$attempts" -le 20 ] || skip "sshd found no two free ports on 127.0.0.1 in 20 tries: $(tail -n 3 "$scratch/sshd.log")"
    pi4_port=$((20000 + $(od -An -N2 -tu2 /dev/urandom) % 40000))
    attic_port=$((pi4_port + 1))
    write_configuration
    (start_sshd "$sshd" -t -f "$keys/sshd_config") > "$scratch/sshd.log" 2>&1 ||
        { fail "sshd rejects the test's configuration: $(cat "$scratch/sshd.log")"; exit 1; }
    (start_sshd "$sshd" -D -e -f "$keys/sshd_config") > "$scratch/sshd.log" 2>&1 &
    sshd_pid=$!
    tries=0
    while [ "$(grep -c '^Server listening on ' "$scratch/sshd.log")" -lt 2 ] &&
        ! grep -q 'Bind to port' "$scratch/sshd.log" && kill -0 "$sshd_pid" 2> /dev/null &&
        [ "$tries" -lt "$wait_tries" ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ "$(grep -c '^Server listening on ' "$scratch/sshd.log")" -eq 2 ] && break
    stop_sshd
    grep -q 'Bind to port' "$scratch/sshd.log" || skip "sshd does not run here: $(tail -n 3 "$scratch/sshd.log")"
done
PARALLEL_SSH="ssh -F $keys/config"
export PARALLEL_SSH
for host in pi4.local attic.local; do
    login=$($PARALLEL_SSH "$host" pwd 2>&1)
    case $login in
    "$scratch/machines/${host%.local}/home") ;;
    *)
        grep -q 'account is locked' "$scratch/sshd.log" &&
            skip "sshd refuses $(id -un), whose account is locked (without PAM, sshd takes a locked password for a locked account)"
        fail "ssh $host: $login; sshd says: $(tail -n 5 "$scratch/sshd.log")"
        exit 1
        ;;
    esac
done

# The recipe's first command, from a folder of this machine's own, with the
# collection where the recipe has /srv/c64: each folder's update says what
# it added, in the order the jobs ended.
here=$scratch/files/here
mkdir "$here"
(cd "$here" && sh -c "$build_command") > "$scratch/build.out" 2> "$scratch/build.err"
status=$?
[ "$status" -eq 0 ] || fail "parallel exited with $status: $(head -c 500 "$scratch/build.err")"
[ -s "$scratch/build.err" ] && fail "parallel wrote on standard error: $(head -c 500 "$scratch/build.err")"
printf '%s\n' "1 added, 0 changed, 0 dropped, 0 unchanged" "1 added, 0 changed, 0 dropped, 0 unchanged" \
    "2 added, 0 changed, 0 dropped, 0 unchanged" > "$scratch/build.want"
sort "$scratch/build.out" | cmp -s "$scratch/build.want" - ||
    fail "the updates said: $(cat "$scratch/build.out"), wanted (in any order): $(cat "$scratch/build.want")"

# Every catalogue came back, whole (no WAL beside it), and --cleanup left
# nothing on either machine, whose homes held the catalogues.
(cd "$here" && ls -A) > "$scratch/here.files"
printf '%s\n' part-demos.sqlite part-games.sqlite part-tunes.sqlite | cmp -s - "$scratch/here.files" ||
    fail "this machine's folder holds: $(cat "$scratch/here.files")"
for machine in pi4 attic; do
    left=$(cd "$scratch/machines/$machine" && find home tmp -mindepth 1)
    [ -z "$left" ] || fail "$machine.local still holds: $left"
done

# The second command folds the three parts into this machine's catalogue,
# in the order the shell lists them, and says how many files each brought.
(cd "$here" && sh -c "$merge_command") > "$scratch/merge.out" 2> "$scratch/merge.err" ||
    fail "merge failed: $(cat "$scratch/merge.err")"
[ -s "$scratch/merge.err" ] && fail "merge wrote on standard error: $(cat "$scratch/merge.err")"
printf '%s\n' "part-demos.sqlite: 1 files merged" "part-games.sqlite: 2 files merged" \
    "part-tunes.sqlite: 1 files merged" | cmp -s - "$scratch/merge.out" ||
    fail "merge said: $(cat "$scratch/merge.out")"

# One question across the parts: which programs poke 53280, and which one
# is called ELITE; where each is, its kind and its name, by path.
petpeek-catalog find 'basic:POKE53280 OR ELITE' > "$scratch/find.out" 2> "$scratch/find.err" ||
    fail "find failed: $(cat "$scratch/find.err")"
printf '%s\tbasic\t%s\n' "$collection/demos/border.prg" border.prg "$collection/games/elite.prg" elite.prg \
    "$collection/tunes/player.prg" player.prg | cmp -s - "$scratch/find.out" ||
    fail "find answered: $(cat "$scratch/find.out")"
# Nothing beside the merged catalogue, and the parts as they came back.
(cd "$XDG_DATA_HOME/petpeek" && ls -A) > "$scratch/catalogue.files"
[ "$(cat "$scratch/catalogue.files")" = catalogue.sqlite ] ||
    fail "the catalogue's folder holds: $(cat "$scratch/catalogue.files")"
(cd "$here" && ls -A) | cmp -s "$scratch/here.files" - || fail "merge left files beside the parts: $(cd "$here" && ls -A)"

[ "$failed" -eq 0 ] && echo "sshlogin: the manual page's recipe on two machines over ssh, merged and found"
exit "$failed"
