#!/usr/bin/env python3
"""The web page in headless Firefox, opened from file:// and driven over
WebDriver BiDi, which Firefox speaks itself, through the same checks as in
Chromium: every panel must show what petpeek-show prints in a UTF-8 locale
for the same file and options, Save and Save all give petpeek's bytes, and
nothing may reach the console as an error."""
import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import websocket

from checks import Checks, png_pixels, write_extra_files
from reports import write_files


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def plain(value):
    """A BiDi remote value as plain Python data."""
    kind = value["type"]
    if kind == "array":
        return [plain(item) for item in value["value"]]
    if kind == "object":
        return {key: plain(item) for key, item in value["value"]}
    if kind in ("null", "undefined"):
        return None
    return value.get("value")


class Firefox:
    def __init__(self, downloads, colours="light"):
        self.colours = colours
        program = os.environ.get("PETPEEK_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
        if not program:
            raise SystemExit("no firefox-esr or firefox on PATH; set PETPEEK_FIREFOX")
        self.profile = tempfile.mkdtemp(prefix="petpeek-firefox-")
        # Downloads go to the test's folder without a question.
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            for name, value in (("browser.download.dir", downloads), ("browser.download.folderList", 2),
                                ("browser.download.useDownloadDir", True),
                                ("browser.download.always_ask_before_handling_new_types", False),
                                ("browser.download.alwaysOpenPanel", False),
                                # The page's colour scheme: 0 dark, 1 light.
                                ("layout.css.prefers-color-scheme.content-override",
                                 0 if colours == "dark" else 1)):
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        port = free_port()
        self.process = subprocess.Popen(
            [program, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", str(port), "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while True:
            try:
                # Firefox refuses connections that name a web origin.
                self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session",
                                                          suppress_origin=True, timeout=120)
                break
            except (OSError, websocket.WebSocketException):
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.last_id = 0
        self.console_errors = []
        self.command("session.new", {"capabilities": {}})
        self.command("session.subscribe", {"events": ["log.entryAdded"]})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]

    def command(self, method, params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "log.entryAdded" and message["params"].get("level") == "error":
                self.console_errors.append(message["params"].get("text"))
            if message.get("id") == self.last_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('message')}")
                return message["result"]

    def js(self, body):
        result = self.command("script.evaluate", {
            "expression": f"(async () => {{ {body}\n}})()", "target": {"context": self.context},
            "awaitPromise": True})
        if result["type"] != "success":
            raise RuntimeError(result)
        return plain(result["result"])

    def open(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def element(self, element_id):
        found = self.command("script.evaluate", {
            "expression": f"document.getElementById({json.dumps(element_id)})",
            "target": {"context": self.context}, "awaitPromise": False})
        return {"sharedId": found["result"]["sharedId"]}

    def hand_files(self, paths, field="files"):
        self.command("input.setFiles", {"context": self.context, "element": self.element(field), "files": paths})

    def hand_folder(self, path):
        self.hand_files([path], "folder")

    def choose_mode(self, mode, address=None):
        script = ""
        if address is not None:
            script += ("const field = document.getElementById('address'); field.value = "
                       + json.dumps(address) + "; field.dispatchEvent(new Event('change'));")
        script += f"document.querySelector('input[value=\"{mode}\"]').click();"
        self.js(script)

    def keys(self, names):
        actions = []
        for name in names:
            key = KEYS[name]
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.command("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def width(self, pixels, height=800):
        self.command("browsingContext.setViewport", {"context": self.context, "viewport":
                     None if pixels is None else {"width": pixels, "height": height}})

    def screenshot(self, left, top, width, height, keep=None):
        """What the viewport shows in the box, as getBoundingClientRect gives it."""
        shot = self.command("browsingContext.captureScreenshot", {"context": self.context, "clip": {
            "type": "box", "x": left, "y": top, "width": width, "height": height}})
        data = base64.b64decode(shot["data"])
        if keep:
            with open(keep, "wb") as file:
                file.write(data)
        return png_pixels(data)

    def scheme(self, name):
        """The scheme this Firefox was started with: BiDi cannot change it."""
        return name == self.colours

    def close(self):
        try:
            self.command("session.end", {})
        except (OSError, RuntimeError, websocket.WebSocketException):
            pass
        self.process.terminate()
        self.process.wait(30)
        shutil.rmtree(self.profile, ignore_errors=True)


# The WebDriver key values of the keys that the checks press.
KEYS = {"PageDown": "\uE00F", "PageUp": "\uE00E", "ArrowUp": "\uE013", "ArrowDown": "\uE015",
        "Home": "\uE011", "End": "\uE010", "Enter": "\uE007", "Tab": "\uE004"}


def main():
    parser = argparse.ArgumentParser()
    for option in ("page", "petpeek", "petpeek-show", "write-fixtures", "samples", "axe"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    with open(args.axe, encoding="utf-8") as axe:
        args.axe_source = axe.read()
    folder = tempfile.mkdtemp(prefix="petpeek-files-")
    downloads = tempfile.mkdtemp(prefix="petpeek-downloads-")
    write_files(folder, args.write_fixtures, args.samples)
    write_extra_files(folder)
    checks = Checks(None, args, folder, downloads)
    tree = None
    try:
        checks.browser = firefox = Firefox(downloads)
        try:
            firefox.width(1280)
            firefox.open("file://" + os.path.abspath(args.page))
            checks.every_file()
            checks.common()
            tree = checks.make_tree()
            checks.folder_drop(tree)
            checks.zips()
            checks.audit()
            checks.limits()
            checks.progress_and_cancel()
            checks.phone_layout()
            checks.offline()
            checks.check(not firefox.console_errors, f"console errors: {firefox.console_errors}")
        finally:
            firefox.close()
        # Dark mode needs a Firefox started in it, for the audit alone.
        checks.browser = firefox = Firefox(downloads, "dark")
        try:
            firefox.open("file://" + os.path.abspath(args.page))
            checks.audit()
        finally:
            firefox.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
        if tree:
            shutil.rmtree(tree, ignore_errors=True)
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    print("web page in Firefox: every check passed")
    return 0


sys.exit(main())
