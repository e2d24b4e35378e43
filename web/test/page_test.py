#!/usr/bin/env python3
"""The web page in headless Chromium, opened from file:// and handed files,
folders and zips as a user would: every panel must show what petpeek-show
prints in a UTF-8 locale for the same file and options, and Copy, Save and
Save all must give petpeek's exact bytes. Chromium alone also checks the
clipboard, a dropped folder, the console and the page's policy."""
import os

from browser import Chromium
from reports import petpeek_says
import session


def checks_in_chromium(checks, scratch):
    checks.browser = browser = Chromium(scratch)
    folder = checks.folder
    try:
        browser.open("file://" + os.path.abspath(checks.args.page))
        checks.step("the samples")
        checks.compare(sorted(os.listdir(checks.args.samples)), [])
        browser.driver.save_screenshot(checks.args.screenshot)
        checks.every_file()

        checks.step("copy")
        # Copy puts the report on the clipboard as the panel shows it, in
        # the display form of a UTF-8 terminal: no byte of it can act.
        browser.driver.execute_cdp_cmd("Browser.grantPermissions",
                                       {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        # Only a document that has the focus may use the clipboard, and a
        # headless window need not give it the focus: Debian 12's
        # Chromium 150 refuses readText with "Document is not focused".
        # The page is made to act as a focused window does, the one a
        # person presses Copy in, whichever Chromium this is; and only for
        # this step, so that every other check sees the page as before.
        browser.driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
        try:
            checks.check(browser.js("return document.hasFocus()"), "the page has the focus for the clipboard")
            checks.compare(["hostile.sid", "latin-1.sid", "empty.prg"], [])
            for name in ("hostile.sid", "latin-1.sid", "empty.prg"):
                browser.js("await navigator.clipboard.writeText(''); document.getElementById('notice').textContent = '';")
                checks.click_in_panel(name, "button.copy")
                copied = browser.js("""
                    while (!document.getElementById('notice').textContent.startsWith('Copied'))
                      await new Promise((done) => setTimeout(done, 20));
                    return await navigator.clipboard.readText();""")
                # The C64's view as petpeek-show shows it, and petpeek's own
                # error text, which the page keeps.
                shown = petpeek_says(checks.args.petpeek_show, folder, [], name, dict(os.environ, LC_ALL="C.UTF-8"))
                said = petpeek_says(checks.args.petpeek, folder, [], name)
                checks.check(copied == shown[0].decode("utf-8") + said[1].decode("latin-1"),
                             f"copied text of {name}: {copied!r}")
                checks.check(not any(ord(c) < 32 and c != "\n" or 0x7F <= ord(c) < 0xA0 for c in copied),
                             f"a control character in the copied text of {name}: {copied!r}")
        finally:
            browser.driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": False})

        checks.common()
        tree = checks.make_tree()
        checks.folder_picker(tree)

        checks.folder_drop(tree)
        checks.step("files dropped from the desktop")
        checks.clear()
        browser.drop_files([os.path.join(folder, "hello.prg"), os.path.join(folder, "sample.sid")])
        panels = checks.panels(2)
        checks.check([p["name"] for p in panels] == ["hello.prg", "sample.sid"],
                     f"dropped files: {[p['name'] for p in panels]}")

        checks.zips()
        checks.focus_ring()
        checks.limits()
        checks.progress_and_cancel()
        checks.phone_layout(os.path.join(os.path.dirname(checks.args.screenshot), "phone-screenshot.png"))
        checks.step("the choosers' names")
        def accessible_name(field):
            cdp = browser.driver.execute_cdp_cmd
            found = cdp("Runtime.evaluate", {"expression": f"document.getElementById('{field}')"})["result"]
            node = cdp("DOM.describeNode", {"objectId": found["objectId"]})["node"]["backendNodeId"]
            tree = cdp("Accessibility.getPartialAXTree", {"backendNodeId": node, "fetchRelatives": False})
            return tree["nodes"][0]["name"]["value"]
        names = [accessible_name(field) for field in ("files", "folder")]
        checks.check(names == ["Choose files", "Choose a folder"], f"the choosers' accessible names: {names}")

        # With one core the page has one worker, which holds two files at a
        # time and is ended after 32: every file, and the limits, whose
        # refused files end the worker under the file behind them.
        checks.step("one worker, two files at a time")
        browser.driver.execute_cdp_cmd("Emulation.setHardwareConcurrencyOverride", {"hardwareConcurrency": 1})
        browser.open("file://" + os.path.abspath(checks.args.page))
        checks.check(browser.js("return navigator.hardwareConcurrency") == 1, "the page sees one core")
        checks.every_file()
        checks.limits()

        checks.step("console and policy")
        errors = [entry["message"] for entry in browser.driver.get_log("browser") if entry["level"] == "SEVERE"]
        checks.check(not errors, f"console errors: {errors}")

        # Over http the page is an app that Chromium can install, and it
        # opens offline.
        def installable(url):
            manifest = browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
            checks.check(manifest.get("url", "").startswith("data:application/manifest+json,")
                         and not manifest.get("errors"), f"the manifest: {manifest.get('errors')}")
            errors = browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
            checks.check(not errors, f"installability errors: {errors}")
        checks.offline(installable)
        errors = [entry["message"] for entry in browser.driver.get_log("browser") if entry["level"] == "SEVERE"]
        checks.check(not errors, f"console errors over http and offline: {errors}")
        blocked = browser.js("""
            const seen = [];
            document.addEventListener('securitypolicyviolation', (e) => seen.push(e.effectiveDirective));
            const image = new Image();
            image.src = 'http://127.0.0.1:9/pixel.png';
            fetch('http://127.0.0.1:9/').catch(() => seen.push('fetch refused'));
            await new Promise((done) => setTimeout(done, 500));
            return seen.sort();""")
        checks.check(blocked == ["connect-src", "fetch refused", "img-src"], f"connections blocked: {blocked}")
    finally:
        browser.close()


session.main("web page in Chromium", checks_in_chromium, "screenshot")
