#!/bin/sh
# petpeek-show --bytes on a terminal that tmux keeps: it refuses to pour a
# file's bytes onto the screen, and says what to do instead.
# Usage: bytes_tty_test.sh PETPEEK_SHOW WRITE_DISKS
set -u
# shellcheck source=tests/terminal/pane.sh
. "${0%/*}/../terminal/pane.sh"
show=$(absolute "$1")
needs tmux
"$2" "$scratch/files" || fail "write_disks failed"
run_in_pane "cd '$scratch/files' && '$show' --bytes built.d64 basic; echo status=\$?; echo END"
cat > "$scratch/want" <<'TEXT'
petpeek-show: --bytes writes a file's bytes: send them to a file or a pipe
status=1
END
TEXT
expect_screen "--bytes on a terminal"
finish bytes_tty_test
