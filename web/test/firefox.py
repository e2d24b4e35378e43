"""Starts headless Firefox for the page's tests and drives it over
WebDriver BiDi, which Firefox speaks itself, with Python's websocket
client (Debian's python3-websocket): the driver that the shared checks
use, as browser.py's is for Chromium."""
import base64
import json
import os
import shutil
import socket
import subprocess
import time

import websocket

from screenshots import png_pixels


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
    """Firefox with an empty profile in the test's scratch folder (see
    session.py), started in the given colour scheme."""

    # Enter sent over WebDriver BiDi reaches a focused button as a keydown
    # but does not click it (a link it follows), so the checks click.
    presses_buttons = False

    def __init__(self, scratch, colours="light"):
        self.colours = colours
        downloads = scratch.downloads
        program = os.environ.get("PETPEEK_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
        if not program:
            raise SystemExit("no firefox-esr or firefox on PATH; set PETPEEK_FIREFOX")
        self.profile = scratch.profile("firefox")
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
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=scratch.environment)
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
