#!/usr/bin/env python3
"""A benchmark, not a test: in headless Chromium, the time from handing the
page a file to the finished panel (run, text placed, panel laid out), as
the page itself measures it, for a 64 KiB file shown with -a 0x0801 and for
a D64 image; the median of several runs of each.
Usage: page_bench.py petpeek.html fixtures-folder samples-folder [runs]"""
import os
import statistics
import sys
import tempfile

from browser import choose_mode, finished_panels, hand_files, start_chromium, stop_chromium


def main():
    page, fixtures, samples = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    cases = [("64 KiB file, -a 0x0801", os.path.join(fixtures, "code-64k.bin"), "0x0801"),
             ("D64 image, automatic", os.path.join(samples, "sample.d64"), None),
             ("D64 image, -f", os.path.join(samples, "sample.d64"), "force")]
    driver = start_chromium(tempfile.mkdtemp())
    try:
        driver.get("file://" + os.path.abspath(page))
        for label, path, mode in cases:
            if mode == "force":
                choose_mode(driver, "force")
            elif mode:
                choose_mode(driver, "address", mode)
            else:
                choose_mode(driver, "auto")
            times = []
            for _ in range(runs):
                hand_files(driver, [path])
                panel = finished_panels(driver, 1)[0]
                lines = panel["stdout"].count("\n")
                times.append(panel["milliseconds"])
            print(f"{label}: median {statistics.median(times):.0f} ms, "
                  f"best {min(times)} ms, worst {max(times)} ms, {lines} lines")
    finally:
        stop_chromium(driver)


main()
