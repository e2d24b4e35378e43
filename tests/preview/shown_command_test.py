#!/usr/bin/env python3
# The command that a preview's note shows runs as shown: typed into the
# real bash and zsh, it opens the very file, whatever bytes its name holds.
# Usage: shown_command_test.py build/petpeek build/petpeek-show
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Names that a shell takes apart or a screen would act on: ESC, a line
# end, a tab and a backslash, quotes, a leading dash, UTF-8 (beyond
# U+FFFF too), a Latin-1 byte that is no UTF-8, DEL, a C1 control
# written in UTF-8, and what a shell would expand.
NAMES = [
    b"a\x1b[2Jb.sid",
    b"a\nb.d64",
    b"x\ty\\z.t64",
    b"it's.sid",
    b"-f.sid",
    b"-it's \x1b.sid",
    "häll.sid".encode(),
    b"h\xe4ll.sid",
    b"c\xc2\x9b\x7f1.sid",
    "\U0001F600 $HOME `x` \"q\".sid".encode(),
]
NOTE = re.compile(rb"^.*; (petpeek -f .*) shows it as code\n$", re.S)


def main():
    petpeek, show = (os.path.abspath(path) for path in sys.argv[1:3])
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        bin_dir = os.path.join(scratch, "bin")
        files = os.path.join(scratch, "files")
        os.mkdir(bin_dir)
        os.mkdir(files)
        shutil.copy(petpeek, bin_dir)
        shutil.copy(show, bin_dir)
        for shell in ("bash", "zsh"):
            if not shutil.which(shell):
                failed.append(shell + " is not installed")
        for name in NAMES:
            # 500 zero bytes are no disk, tape or tune: the preview shows
            # the note, and its command must give what petpeek -f gives.
            with open(os.path.join(files, os.fsdecode(name)), "wb") as file:
                file.write(bytes(500))
        for locale in ("C.UTF-8", "C"):
            env = dict(os.environ, LC_ALL=locale, PATH=bin_dir + os.pathsep + os.environ["PATH"],
                       HOME=scratch)
            run = lambda argv: subprocess.run(argv, cwd=files, env=env, capture_output=True)
            for name in NAMES:
                case = "[%r, %s]" % (name, locale)
                want = run(["petpeek", "-f", name])
                note = run(["petpeek-show", "--preview", name]).stdout
                found = NOTE.match(note)
                if not found or note.count(b"\n") != 1:
                    failed.append("%s: no one-line note with a command: %r" % (case, note))
                    continue
                for shell in ("bash", "zsh"):
                    got = run([shell, "-c", found.group(1)])
                    if (got.stdout, got.stderr, got.returncode) != (want.stdout, want.stderr, want.returncode):
                        failed.append("%s: %s runs %r as %r" % (case, shell, found.group(1), got.stderr[:200]))
    for message in failed:
        print("FAIL: " + message)
    if not failed:
        print("shown commands: all cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
