#!/usr/bin/env python3
"""The web page in headless Chromium, opened from file:// and handed files
through its file input: every panel must show exactly what the command-line
petpeek prints for the same file under the same name and options, on
standard output and standard error, with the same exit status."""
import argparse
import os
import shutil
import sys
import tempfile
import time

from browser import (By, WebDriverWait, choose_mode, finished_panels, hand_files, start_chromium,
                     stop_chromium)
from reports import differences, petpeek_says, write_files

failures = []


started = time.time()


def step(what):
    print(f"[{time.time() - started:5.1f} s] {what}", flush=True)


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def compare_panels(driver, petpeek, folder, names, options, unreadable=()):
    panels = finished_panels(driver, len(names))
    check([p["name"] for p in panels] == names, f"panels in the order of the files: {[p['name'] for p in panels]}")
    for panel in panels:
        for difference in differences(panel, petpeek, folder, options):
            check(False, difference)
        if panel["name"] in unreadable:
            check(panel["message"] == "The browser could not read this file.",
                  f"{panel['name']}: {panel['message']!r}")
    return panels


def wait_for_download(folder, name, timeout=30):
    path = os.path.join(folder, name)
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            with open(path, "rb") as saved:
                return saved.read()
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser()
    for option in ("page", "petpeek", "write-fixtures", "samples", "screenshot"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="petpeek-files-")
    downloads = tempfile.mkdtemp(prefix="petpeek-downloads-")
    write_files(folder, args.write_fixtures, args.samples)
    # Over 16 MiB of disassembly from 1 MiB of zero bytes; and a file over
    # the page's 256 MiB, sparse, so that nothing is written to disk.
    with open(os.path.join(folder, "zeros-1m.bin"), "wb") as zeros:
        zeros.write(bytes(1024 * 1024))
    with open(os.path.join(folder, "huge.d64"), "wb") as huge:
        huge.truncate(300 * 1024 * 1024)
    path = lambda name: os.path.join(folder, name)

    driver = start_chromium(downloads)
    try:
        driver.get("file://" + os.path.abspath(args.page))

        step("the samples")
        # The six samples, as the README's screenshot shows them.
        samples = sorted(os.listdir(args.samples))
        hand_files(driver, [path(n) for n in samples])
        compare_panels(driver, args.petpeek, folder, samples, [])
        driver.save_screenshot(args.screenshot)

        step("automatic mode")
        # Automatic mode: the samples, the worked examples, a broken file of
        # each kind, the empty file, the high bytes, the 64 KiB of code.
        everything = sorted(n for n in os.listdir(folder) if n not in ("zeros-1m.bin", "huge.d64"))
        hand_files(driver, [path(n) for n in everything])
        compare_panels(driver, args.petpeek, folder, everything, [])

        step("copy")
        # Copy puts the report on the clipboard as the text the panel shows.
        driver.execute_cdp_cmd("Browser.grantPermissions",
                               {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        panel = next(p for p in driver.find_elements(By.CSS_SELECTOR, "#reports .panel")
                     if p.find_element(By.TAG_NAME, "h2").text == "latin-1.sid")
        driver.execute_script("arguments[0].scrollIntoView()", panel)
        panel.find_element(By.CSS_SELECTOR, "button.copy").click()
        WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "notice").text)
        copied = driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, (e) => done(null));")
        check(copied == petpeek_says(args.petpeek, folder, [], "latin-1.sid")[0].decode("latin-1"),
              f"copied text: {copied!r}")

        step("save")
        # Saved reports hold the exact bytes; Latin-1 and a long listing.
        for name in ("latin-1.sid", "sample.d64"):
            panel = next(p for p in driver.find_elements(By.CSS_SELECTOR, "#reports .panel")
                         if p.find_element(By.TAG_NAME, "h2").text == name)
            driver.execute_script("arguments[0].scrollIntoView()", panel)
            panel.find_element(By.CSS_SELECTOR, "button.save").click()
            saved = wait_for_download(downloads, name + ".txt")
            check(saved == petpeek_says(args.petpeek, folder, [], name)[0], f"saved report of {name}")

        step("option modes")
        # The option modes, and a bad address ending the run as petpeek does.
        some = ["worked.prg", "WORKED.D64", "sample.sid", "empty.prg"]
        choose_mode(driver, "force")
        hand_files(driver, [path(n) for n in some])
        compare_panels(driver, args.petpeek, folder, some, ["-f"])
        choose_mode(driver, "address", "0x0801")
        hand_files(driver, [path("code-64k.bin")])
        compare_panels(driver, args.petpeek, folder, ["code-64k.bin"], ["-a", "0x0801"])
        for address in ("2049", "010", "-1", "12xyz", "0x7fffffff", "xyz", "", "0x", "-"):
            choose_mode(driver, "address", address)
            hand_files(driver, [path("hello.prg"), path("cut-off.prg"), path("empty.prg")])
            compare_panels(driver, args.petpeek, folder, ["hello.prg", "cut-off.prg", "empty.prg"],
                           ["-a", address])

        step("scrolling")
        # The 40,000-line listing scrolls to its end.
        choose_mode(driver, "address", "0x0801")
        hand_files(driver, [path("code-64k.bin")])
        finished_panels(driver, 1)
        scrolled = driver.execute_script("""
            const pre = document.querySelector('#reports .stdout');
            pre.scrollTop = pre.scrollHeight;
            return [pre.scrollTop, pre.scrollHeight, pre.clientHeight];""")
        check(scrolled[0] > 0 and scrolled[0] + scrolled[2] >= scrolled[1] - 1, f"listing scrolls: {scrolled}")

        step("unreadable file")
        # A file that vanished after it was chosen: the browser cannot read
        # it when the mode changes, and petpeek reports what it cannot open.
        choose_mode(driver, "auto")
        doomed = path("vanishing.prg")
        with open(doomed, "wb") as vanishing:
            vanishing.write(bytes([0x00, 0xC0, 0x60]))
        hand_files(driver, [doomed, path("hello.prg")])
        finished_panels(driver, 2)
        os.remove(doomed)
        choose_mode(driver, "force")
        compare_panels(driver, args.petpeek, folder, ["vanishing.prg", "hello.prg"], ["-f"],
                       unreadable=["vanishing.prg"])

        step("limits")
        # Too large to hold, and too long to show: clear messages, no hang.
        choose_mode(driver, "address", "0")
        hand_files(driver, [path("huge.d64"), path("zeros-1m.bin"), path("hello.prg")])
        panels = finished_panels(driver, 3)
        check("larger than the page can hold" in panels[0]["message"], f"huge file: {panels[0]['message']!r}")
        check("longer than the page can show" in panels[1]["message"], f"long report: {panels[1]['message']!r}")
        check(panels[2]["state"] == "done", "the file after them is still shown")

        step("console and policy")
        # Nothing the page does reaches the console as an error, and its
        # policy stops every connection, even to this machine.
        errors = [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        check(not errors, f"console errors: {errors}")
        blocked = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const seen = [];
            document.addEventListener('securitypolicyviolation', (e) => seen.push(e.effectiveDirective));
            const image = new Image();
            image.src = 'http://127.0.0.1:9/pixel.png';
            fetch('http://127.0.0.1:9/').catch(() => seen.push('fetch refused'));
            setTimeout(() => done(seen.sort()), 500);""")
        check(blocked == ["connect-src", "fetch refused", "img-src"], f"connections blocked: {blocked}")
    finally:
        stop_chromium(driver)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)

    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("web page: every panel matches petpeek")
    return 0


sys.exit(main())
