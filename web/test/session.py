"""What every browser test shares around its checks: the command line, a
scratch folder of its own, the files it hands the page, and the tally.

The scratch folder holds the files, the downloads, each browser's profile
and the home and XDG folders that a browser reads its set-up from, so that
nothing of the user's own (a profile, fontconfig's cache, a stray TMPDIR)
reaches the browser, and nothing is left behind when the test ends."""
import argparse
import os
import shutil
import sys
import tempfile

from checks import Checks, write_extra_files
from reports import write_files

# The status of a test that cannot run here; must match SKIP_RETURN_CODE
# in web/CMakeLists.txt.
SKIPPED = 77

# Where a browser looks for its set-up, and the folder of each inside the
# scratch folder's home.
HOME_FOLDERS = (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state"), ("XDG_RUNTIME_DIR", "run"),
                ("TMPDIR", "tmp"))
# Settings that would point a browser at another set-up, profile or display.
STRAY = ("XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "MOZ_", "CHROME_", "CHROMIUM_", "GOOGLE_", "FONTCONFIG_",
         "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")


class Scratch:
    """The test's own folder, ended with it."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="petpeek-browser-test-")
        self.files = self.folder("files")
        self.downloads = self.folder("downloads")
        home = self.folder("home")
        self.environment = {name: value for name, value in os.environ.items() if not name.startswith(STRAY)}
        for name, below in HOME_FOLDERS:
            path = os.path.join(home, below)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.environment[name] = path

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def profile(self, browser):
        """An empty profile folder for one start of a browser."""
        return tempfile.mkdtemp(prefix=f"{browser}-profile-", dir=self.root)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def arguments(*extra):
    parser = argparse.ArgumentParser()
    for option in ("page", "petpeek", "petpeek-show", "write-fixtures", "write-disks", "samples", *extra):
        parser.add_argument("--" + option, required=True)
    return parser.parse_args()


def run(title, body, args):
    """Writes the files into a scratch folder, runs body(checks, scratch)
    and says how it went; returns the test's exit status."""
    scratch = Scratch()
    try:
        write_files(scratch.files, args.write_fixtures, args.samples)
        write_extra_files(scratch.files)
        checks = Checks(None, args, scratch.files, scratch.downloads)
        body(checks, scratch)
    finally:
        scratch.remove()
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    print(f"{title}: every check passed")
    return 0


def main(title, body, *extra):
    sys.exit(run(title, body, arguments(*extra)))
