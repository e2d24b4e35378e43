#!/usr/bin/env python3
"""A benchmark, not a test: in headless Chromium, the time to the last
report for 300 small files against the same files through the native
petpeek in one shell loop; the time to a 40,000-line listing and to
scroll it; the time to the last panel of a zip of 2,000 members; the
longest task the page ran meanwhile; and JS heap and process memory on
the empty page, at the peak and after a refused 5 MiB run and a 300-file
run: at once, 30 s later and after a simulated memory shortage.
Usage: page_bench.py build-web/web/petpeek.html build-web/web/native"""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

# The page's drivers and builders are the browser tests' own.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "test"))
from browser import Chromium
from session import Scratch

# Small: the samples and fixtures below 16 KiB, every kind among them.
SMALL_LIMIT = 16384


def small_files(fixtures, samples, folder, count):
    """count files named NNN-NAME, cycling through the small fixtures and
    samples, so that every kind is among them."""
    sources = sorted(os.path.join(where, name) for where in (fixtures, samples) for name in os.listdir(where)
                     if os.path.isfile(os.path.join(where, name))
                     and os.path.getsize(os.path.join(where, name)) < SMALL_LIMIT)
    paths = []
    for n in range(count):
        source = sources[n % len(sources)]
        path = os.path.join(folder, f"{n:03d}-{os.path.basename(source)}")
        shutil.copyfile(source, path)
        paths.append(path)
    return paths


def process_memory(profile):
    """The memory of every process of this Chromium, in MB, as resident
    pages and as private memory (what Chromium's task manager calls the
    memory footprint: resident anonymous pages, which leaves out the
    program's own code and what the processes share)."""
    resident = private = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as command:
                if profile.encode() not in command.read():
                    continue
            with open(f"/proc/{pid}/status", encoding="ascii") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        resident += int(line.split()[1])
                    elif line.startswith(("RssAnon:", "VmSwap:")):
                        private += int(line.split()[1])
        except OSError:
            pass
    return resident / 1024, private / 1024


def processor_seconds(profile):
    """The processor time, user and system, that the processes of this
    Chromium have taken so far: its renderer, where the page's workers
    run as threads, and the rest."""
    ticks = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as command:
                if profile.encode() not in command.read():
                    continue
            with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
                # The fields after the command's name in parentheses, which
                # may hold blanks: utime and stime are the 14th and 15th.
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks / os.sysconf("SC_CLK_TCK")


def heap(browser):
    metrics = browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "JSHeapUsedSize") / 1e6


class Peak:
    """Samples process memory while a run goes on, and takes the processor
    time that it took."""

    def __init__(self, profile):
        self.profile = profile
        self.peak = 0
        self.processor = -processor_seconds(profile)
        self.running = True
        self.thread = threading.Thread(target=self.sample)
        self.thread.start()

    def sample(self):
        while self.running:
            self.peak = max(self.peak, process_memory(self.profile)[0])
            time.sleep(0.05)

    def stop(self):
        self.running = False
        self.thread.join()
        self.processor += processor_seconds(self.profile)
        return self.peak


def settled(browser):
    """Memory once the run is over, the workers gone and garbage collected."""
    time.sleep(1)
    browser.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    time.sleep(1)
    return (heap(browser), *process_memory(browser.driver.profile_folder))


def memory(what, now, empty):
    print(f"{what}: JS heap {now[0]:.1f} MB, processes {now[1]:.0f} MB resident ({now[1] - empty[1]:+.0f} MB "
          f"against the empty page), {now[2]:.0f} MB private ({now[2] - empty[2]:+.0f} MB)")


def memory_later(browser, empty, what):
    """Chromium keeps the heap pages of ended workers for reuse and hands
    them back on its own some seconds later, or at once when the system
    runs short: memory 30 s after the run, then after a simulated shortage."""
    time.sleep(28)
    memory(f"{what}, 30 s later", settled(browser), empty)
    browser.driver.execute_cdp_cmd("Memory.simulatePressureNotification", {"level": "critical"})
    memory(f"{what}, after a memory shortage", settled(browser), empty)


def open_page(browser, page):
    """Opens the page with an observer of its long tasks, which timed_run
    reads; gives the empty page's memory, as settled does."""
    browser.driver.execute_cdp_cmd("Performance.enable", {})
    browser.open("file://" + os.path.abspath(page))
    browser.js("window.longest = 0; new PerformanceObserver((list) => { for (const task of list.getEntries())"
               " window.longest = Math.max(window.longest, task.duration); })"
               ".observe({ type: 'longtask', buffered: true }); await new Promise((d) => setTimeout(d, 1500));")
    return settled(browser)


def timed_run(browser, paths, panels):
    """Hands the page the files in one change of its file input, as one
    choice in the file dialog does, and measures in the page itself from
    that change to the last finished panel; gives that time, the peak of
    process memory and the processor time meanwhile. WebDriver hands a
    long list of files to a file input in several goes, so they are taken
    from the folder picker, given their folder, first."""
    browser.js("document.getElementById('clear').click();")
    if len(paths) > 1:
        browser.hand_folder(os.path.dirname(paths[0]))
        field = "folder"
    else:
        browser.hand_files(paths)
        field = "files"
    while browser.js(f"return document.getElementById({field!r}).files.length") != len(paths):
        time.sleep(0.1)
    browser.js(f"window.benchFiles = Array.from(document.getElementById({field!r}).files);"
               "document.getElementById('clear').click();")
    settled(browser)
    sampled = Peak(browser.driver.profile_folder)
    seconds = browser.js(f"""
        const input = document.getElementById('files');
        const given = new DataTransfer();
        for (const file of window.benchFiles) given.items.add(file);
        window.longest = 0;
        const started = performance.now();
        input.files = given.files;
        input.dispatchEvent(new Event('change'));
        const finished = () => document.querySelectorAll('#reports .panel[data-milliseconds]').length;
        while (finished() < {panels}) await new Promise((done) => setTimeout(done, 5));
        return (performance.now() - started) / 1000;""")
    sampled.stop()
    longest = browser.js("const longest = window.longest; window.longest = 0; return longest;")
    print(f"  (longest task of the page in this run: {longest:.0f} ms)")
    return seconds, sampled.peak, sampled.processor


def main():
    page, native = sys.argv[1:3]
    scratch = Scratch()
    try:
        bench(page, native, scratch)
    finally:
        scratch.remove()


def bench(page, native, scratch):
    petpeek = os.path.join(native, "petpeek")
    samples = os.path.join(native, "samples")
    folder = scratch.root
    fixtures = scratch.folder("fixtures")
    subprocess.run([os.path.join(native, "tests", "write_fixtures"), fixtures], check=True)
    files = scratch.files
    paths = small_files(fixtures, samples, files, 300)
    with open(os.path.join(folder, "zeros-5m.bin"), "wb") as zeros:
        zeros.write(bytes(5 * 1024 * 1024))
    members = io.BytesIO()
    with zipfile.ZipFile(members, "w", zipfile.ZIP_DEFLATED) as archive:
        for n, path in enumerate(small_files(fixtures, samples, tempfile.mkdtemp(dir=folder), 2000)):
            archive.write(path, f"{n:04d}/{os.path.basename(path)}")
    with open(os.path.join(folder, "many.zip"), "wb") as archive:
        archive.write(members.getvalue())

    browser = Chromium(scratch)
    try:
        empty = open_page(browser, page)
        cores = browser.js("return navigator.hardwareConcurrency")
        print(f"cores: {os.cpu_count()}, navigator.hardwareConcurrency: {cores}")
        print(f"empty page: JS heap {empty[0]:.1f} MB, processes {empty[1]:.0f} MB resident, "
              f"{empty[2]:.0f} MB private")

        started = time.perf_counter()
        subprocess.run(["sh", "-c", 'for f in *; do "$0" "$f" >/dev/null 2>&1; done', os.path.abspath(petpeek)],
                       cwd=files, check=False)
        native = time.perf_counter() - started
        for attempt in range(3):
            seconds, peak, _ = timed_run(browser, paths, 300)
            print(f"300 small files: page {seconds:.2f} s, native loop {native:.2f} s, "
                  f"{seconds / native:.1f}x; peak processes {peak:.0f} MB")
        memory("after the 300-file run", settled(browser), empty)
        memory_later(browser, empty, "after the 300-file run")

        seconds, peak, _ = timed_run(browser, [os.path.join(folder, "zeros-5m.bin")], 1)
        refused = browser.js("return document.querySelector('#reports .message').textContent")
        print(f"refused 5 MiB run: {seconds:.2f} s, peak processes {peak:.0f} MB; {refused[:40]}...")
        memory("after the refused run", settled(browser), empty)
        memory_later(browser, empty, "after the refused run")

        # A long report: 64 KiB of code from $0801, 40,000 lines, and how
        # long scrolling it to the middle, the end and sideways takes.
        browser.choose_mode("address", "0x0801")
        seconds, peak, _ = timed_run(browser, [os.path.join(fixtures, "code-64k.bin")], 1)
        scrolling = browser.js("""
            const pre = document.querySelector('#reports .stdout');
            const frame = () => new Promise((done) => requestAnimationFrame(done));
            const times = [];
            for (const [top, left] of [[0.5, 0], [1, 0], [1, 1], [0, 1], [0.25, 0]]) {
              const started = performance.now();
              pre.scrollTop = top * pre.scrollHeight;
              pre.scrollLeft = left * pre.scrollWidth;
              await frame();
              await frame();
              times.push(performance.now() - started);
            }
            return [pre.textContent.split('\\n').length - 1, Math.max(...times)];""")
        print(f"64 KiB with -a 0x0801 ({scrolling[0]} lines): {seconds:.2f} s to the panel; "
              f"the slowest of five jumps while scrolling: {scrolling[1]:.0f} ms")
        browser.choose_mode("auto")

        # The zip's own panel, its member list, and its 2,000 members.
        seconds, peak, _ = timed_run(browser, [os.path.join(folder, "many.zip")], 2001)
        print(f"zip of 2,000 members: {seconds:.2f} s to the last panel, peak processes {peak:.0f} MB")
        browser.js("window.longest = 0; document.getElementById('clear').click();")
        time.sleep(0.5)
        print(f"Clear, with 2,000 panels: the longest task {browser.js('return window.longest'):.0f} ms")
        memory("after clearing", settled(browser), empty)
    finally:
        browser.close()


if __name__ == "__main__":
    main()
