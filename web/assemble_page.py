#!/usr/bin/env python3
"""Assembles the self-contained web page: the template with its style (after
the @font-face rules of its font), its script (the page's modules joined in
the order given), the two engines (Emscripten's JavaScript of each, then the
worker's code) and their wasm, in base64, its icon and its web-app manifest
as data: addresses, put inline, and a Content-Security-Policy that admits exactly that script and style by
their hashes and forbids every connection."""
import argparse
import base64
import hashlib
import json
import sys
from urllib.parse import quote


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def in_base64(path):
    with open(path, "rb") as binary:
        return base64.b64encode(binary.read()).decode()


def data_address(kind, text):
    return f"data:{kind},{quote(text, safe='')}"


def manifest(icon):
    """What an installed app is called and shows. With no start_url of its
    own, the app starts at the page's own address, wherever it is served;
    the service worker beside the page keeps it for offline use."""
    return json.dumps({
        "name": "petpeek: Commodore 64 files as plain text",
        "short_name": "petpeek",
        "description": "The petpeek command-line program's reports for Commodore 64 files, made on this computer.",
        "display": "standalone",
        "background_color": "#ffffff",
        "theme_color": "#352879",
        "icons": [{"src": icon, "sizes": "any", "type": "image/svg+xml", "purpose": "any"}],
    }, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description="Assembles web/petpeek.html.")
    for option in ("template", "style", "font", "worker", "icon", "engine", "wasm", "archive-engine",
                   "archive-wasm", "out"):
        parser.add_argument("--" + option, required=True)
    # The page's modules (web/page/*.js), in the order they run: one
    # script, in which each module's names are the others' too.
    parser.add_argument("--scripts", nargs="+", required=True)
    args = parser.parse_args()
    icon = data_address("image/svg+xml", read(args.icon))
    wasm, archive_wasm = (in_base64(path) for path in (args.wasm, args.archive_wasm))
    style = read(args.font) + read(args.style)
    script = "'use strict';\n" + "\n".join(read(module) for module in args.scripts)
    engine = read(args.engine) + "\n" + read(args.archive_engine) + "\n" + read(args.worker)
    for name, text, closing in (("style", style, "</style"), ("script", script, "</script"),
                                ("engine", engine, "</script")):
        if closing in text.lower():
            sys.exit(f"assemble_page.py: the {name} holds {closing}, which would end it early")
    # No connection of any kind (default-src 'none'); the one inline script
    # and style by hash; the font inline in the style; wasm compiled from
    # the embedded bytes; the workers started from a blob that the page
    # makes itself, and the service worker from beside the page when it is
    # served; the icon and the manifest from data: addresses, which reach
    # no network.
    policy = "; ".join([
        "default-src 'none'",
        f"script-src {digest(script)} 'wasm-unsafe-eval'",
        f"style-src {digest(style)}",
        "font-src data:",
        "worker-src blob: 'self'",
        "img-src data:",
        "manifest-src data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    html = read(args.template)
    for placeholder, value in (("@CSP@", policy), ("@ICON@", icon),
                               ("@MANIFEST@", data_address("application/manifest+json", manifest(icon))),
                               ("@STYLE@", style), ("@ENGINE@", engine), ("@SCRIPT@", script), ("@WASM@", wasm),
                               ("@ARCHIVE_WASM@", archive_wasm)):
        if html.count(placeholder) != 1:
            sys.exit(f"assemble_page.py: the template must hold {placeholder} once")
        html = html.replace(placeholder, value)
    with open(args.out, "w", encoding="utf-8") as target:
        target.write(html)


main()
