#!/usr/bin/env python3
"""A benchmark, not a test: 300 small files in the web page, in headless
Chromium and in headless Firefox, against the same files through the native
petpeek in one shell loop, taken in turns in one run so that the machine's
load falls on all three alike. Prints the median of each and the page's
ratio to the loop in each browser; exits 1 when a ratio is above 1.5.
Usage: small_files_bench.py build-web/web/petpeek.html build-web/web/native [rounds]"""
import os
import statistics
import subprocess
import sys
import time

# The page's drivers and builders are the browser tests' own.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "test"))
from browser import Chromium
from firefox import Firefox
from page_bench import small_files
from session import Scratch

TARGET = 1.5

# From the change of the file input to the last finished panel, measured
# in the page; the files were handed to the input once before, as a user
# chooses them, and are given again, all in one change.
TIMED = """
const input = document.getElementById('files');
const given = new DataTransfer();
for (const file of window.benchFiles) given.items.add(file);
document.getElementById('clear').click();
await new Promise((done) => setTimeout(done, 500));
const started = performance.now();
input.files = given.files;
input.dispatchEvent(new Event('change'));
const finished = () => document.querySelectorAll('#reports .panel[data-milliseconds]').length;
while (finished() < window.benchFiles.length) await new Promise((done) => setTimeout(done, 5));
return (performance.now() - started) / 1000;"""


def native_loop(petpeek, folder):
    started = time.perf_counter()
    subprocess.run(["sh", "-c", 'for f in *; do "$0" "$f" >/dev/null 2>&1; done', os.path.abspath(petpeek)],
                   cwd=folder, check=False)
    return time.perf_counter() - started


def main():
    page, native = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    scratch = Scratch()
    try:
        fixtures = scratch.folder("fixtures")
        subprocess.run([os.path.join(native, "tests", "write_fixtures"), fixtures], check=True)
        paths = small_files(fixtures, os.path.join(native, "samples"), scratch.files, 300)
        browsers = {"Chromium": Chromium(scratch), "Firefox": Firefox(scratch)}
        times = {"native loop": [], **{name: [] for name in browsers}}
        try:
            for browser in browsers.values():
                browser.open("file://" + os.path.abspath(page))
                browser.hand_files(paths)
                while browser.js("return document.getElementById('files').files.length") != len(paths):
                    time.sleep(0.1)
                browser.js("window.benchFiles = Array.from(document.getElementById('files').files);")
                browser.js(TIMED)
            for _ in range(rounds):
                times["native loop"].append(native_loop(os.path.join(native, "petpeek"), scratch.files))
                for name, browser in browsers.items():
                    times[name].append(browser.js(TIMED))
        finally:
            for browser in browsers.values():
                browser.close()
    finally:
        scratch.remove()
    loop = statistics.median(times["native loop"])
    print(f"300 small files, the median of {rounds} turns ({os.cpu_count()} cores):")
    print(f"  native petpeek loop  {loop:.3f} s")
    missed = False
    for name in browsers:
        page_time = statistics.median(times[name])
        ratio = page_time / loop
        missed |= ratio > TARGET
        print(f"  page in {name:<9}    {page_time:.3f} s  {ratio:.2f}x the loop   target {TARGET}x"
              f"   (each turn: {', '.join(f'{t:.2f}' for t in times[name])})")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
