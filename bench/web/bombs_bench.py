#!/usr/bin/env python3
"""A benchmark, not a test: the hostile images that once exhausted memory
or took minutes (bench/bombs_bench.sh runs them natively), each handed to
the web page in headless Chromium: the time to its last panel, the
processor time of Chromium's processes and their peak memory meanwhile,
beside the targets of a second and 64 MB and beside petpeek-show's own
figures for the same file in the same run. Exits 1 when the page misses
a target.
Usage: bombs_bench.py build-web/web/petpeek.html build-web/web/native [tapes in the zip, 28]"""
import os
import subprocess
import sys
import zipfile

# The page's drivers and builders are the browser tests' own.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "test"))
from browser import Chromium
from hostile_images import write_bombs, write_container_bombs
from page_bench import open_page, settled, timed_run
from session import Scratch

SECONDS, MEGABYTES = 1, 64


def native_run(petpeek_show, folder, name):
    """petpeek-show FILE: its processor time and its peak resident memory
    in MB, from GNU time as bench/bombs_bench.sh takes them (a child of
    this Python would count the Python's own pages until its exec)."""
    used = os.path.join(folder, "used")
    subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", used, os.path.abspath(petpeek_show), name], cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    with open(used, encoding="ascii") as figures:
        # GNU time puts a line on a non-zero status first.
        user, system, kilobytes = figures.read().split("\n")[-2].split()
    os.remove(used)
    return float(user) + float(system), int(kilobytes) / 1024


def verdict(seconds, megabytes):
    return "ok" if seconds < SECONDS and megabytes < MEGABYTES else "MISSED"


def main():
    page, native = sys.argv[1:3]
    tapes = int(sys.argv[3]) if len(sys.argv) > 3 else 28
    scratch = Scratch()
    try:
        return bench(page, native, tapes, scratch)
    finally:
        scratch.remove()


def bench(page, native, tapes, scratch):
    names = write_bombs(scratch.files, tapes) + write_container_bombs(scratch.files)
    # A panel for each file; a zip's own and one for each member.
    panels = {}
    for name in names:
        panels[name] = 1
        if name.endswith(".zip"):
            with zipfile.ZipFile(os.path.join(scratch.files, name)) as archive:
                panels[name] += len(archive.infolist())
    missed = False
    browser = Chromium(scratch)
    try:
        empty = open_page(browser, page)
        print(f"empty page: processes {empty[1]:.0f} MB resident; the page's memory below is the peak of all"
              f" Chromium's processes less what they held just before the file was handed over")
        for name in names:
            seconds, megabytes = native_run(os.path.join(native, "petpeek-show"), scratch.files, name)
            print(f"{'petpeek-show ' + name:<36} {seconds:6.2f} s of processor time {megabytes:5.0f} MB peak"
                  f"      target {SECONDS} s, {MEGABYTES} MB   {verdict(seconds, megabytes)}")
            browser.js("document.getElementById('clear').click();")
            before = settled(browser)
            wall, peak, used = timed_run(browser, [os.path.join(scratch.files, name)], panels[name])
            # The states alone: the panels' text is hundreds of MB for a zip.
            states = browser.js("return Array.from(document.querySelectorAll('#reports .panel'),"
                                " (panel) => panel.dataset.state)")
            shown, states = states, sorted(set(states))
            megabytes = peak - before[1]
            print(f"{'page ' + name:<36} {wall:6.2f} s to the last panel, {used:.2f} s of processor time,"
                  f" {megabytes:5.0f} MB above the {before[1]:.0f} MB before"
                  f"   target {SECONDS} s, {MEGABYTES} MB   {verdict(max(wall, used), megabytes)}"
                  f"   ({len(shown)} panels: {', '.join(states)})")
            missed |= verdict(max(wall, used), megabytes) != "ok"
    finally:
        browser.close()
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
