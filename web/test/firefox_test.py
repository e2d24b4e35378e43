#!/usr/bin/env python3
"""The web page in headless Firefox, opened from file:// and handed files
through its file input over WebDriver BiDi, which Firefox speaks itself:
every panel must show what the command-line petpeek prints for the same
file and options, and nothing may reach the console as an error."""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import websocket

from reports import COUNT_FINISHED, READ_PANELS, differences, write_files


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
    def __init__(self):
        program = os.environ.get("PETPEEK_FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
        if not program:
            raise SystemExit("no firefox-esr or firefox on PATH; set PETPEEK_FIREFOX")
        self.profile = tempfile.mkdtemp(prefix="petpeek-firefox-")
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

    def run(self, body):
        result = self.command("script.evaluate", {
            "expression": f"(() => {{ {body} }})()", "target": {"context": self.context},
            "awaitPromise": False})
        if result["type"] != "success":
            raise RuntimeError(result)
        return result["result"]

    def open(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def hand_files(self, paths):
        field = self.run("return document.getElementById('files');")
        self.command("input.setFiles", {"context": self.context, "element": {"sharedId": field["sharedId"]},
                                        "files": paths})

    def choose_mode(self, mode, address=None):
        script = ""
        if address is not None:
            script += ("const field = document.getElementById('address'); field.value = "
                       + json.dumps(address) + "; field.dispatchEvent(new Event('change'));")
        script += f"document.querySelector('input[value=\"{mode}\"]').click();"
        self.run(script)

    def finished_panels(self, count, timeout=120):
        deadline = time.time() + timeout
        while plain(self.run(COUNT_FINISHED)) != [count, count]:
            if time.time() > deadline:
                raise TimeoutError(f"{count} panels did not finish")
            time.sleep(0.05)
        return plain(self.run(READ_PANELS))

    def close(self):
        try:
            self.command("session.end", {})
        except (OSError, RuntimeError, websocket.WebSocketException):
            pass
        self.process.terminate()
        self.process.wait(30)
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    for option in ("page", "petpeek", "write-fixtures", "samples"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="petpeek-files-")
    write_files(folder, args.write_fixtures, args.samples)
    path = lambda name: os.path.join(folder, name)
    failures = []
    firefox = Firefox()
    try:
        firefox.open("file://" + os.path.abspath(args.page))
        runs = [("auto", None, sorted(os.listdir(folder))),
                ("force", None, ["worked.prg", "sample.sid", "empty.prg"]),
                ("address", "0x0801", ["code-64k.bin", "hello.prg"]),
                ("address", "xyz", ["sample.d64"])]
        for mode, address, names in runs:
            firefox.choose_mode(mode, address)
            firefox.hand_files([path(name) for name in names])
            options = {"auto": [], "force": ["-f"], "address": ["-a", address]}[mode]
            panels = firefox.finished_panels(len(names))
            if [panel["name"] for panel in panels] != names:
                failures.append(f"panels {[panel['name'] for panel in panels]} for files {names}")
            for panel in panels:
                failures += differences(panel, args.petpeek, folder, options)
        if firefox.console_errors:
            failures.append(f"console errors: {firefox.console_errors}")
    finally:
        firefox.close()
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("web page in Firefox: every panel matches petpeek")
    return 0


sys.exit(main())
