"""The page served over http from 127.0.0.1, its service worker keeping it,
then reloaded with the server gone."""
import functools
import http.server
import os
import threading
import urllib.error
import urllib.request


class Offline:
    """The page as an app, installed from a server of the test's own, and offline."""

    def offline(self, while_served=None):
        """Served over http from 127.0.0.1, the page has its service worker
        keep it; with the server gone, a reload still gives a working page."""
        self.step("served over http, installed, then offline")
        with Served(os.path.dirname(os.path.abspath(self.args.page))) as served:
            url = f"{served.url}/{os.path.basename(self.args.page)}"
            self.browser.open(url)
            kept = self.browser.js("""
                const registration = await navigator.serviceWorker.ready;
                for (let tries = 0; tries < 200 && !(await caches.match(location.href)); tries++)
                  await new Promise((done) => setTimeout(done, 50));
                return [registration.active.scriptURL, Boolean(await caches.match(location.href)),
                        Boolean(navigator.serviceWorker.controller)];""")
            self.check(kept[0].endswith("/petpeek-sw.js") and kept[1], f"the service worker keeps the page: {kept}")
            if while_served:
                while_served(url)
        try:
            urllib.request.urlopen(url, timeout=5)
            self.check(False, "the server still answers")
        except (urllib.error.URLError, OSError):
            pass
        self.browser.open(url)
        self.compare(["hello.prg", "hostile.sid"], [])
        title = self.browser.js("return [document.title, location.href]")
        self.check(title == ["petpeek: Commodore 64 files as plain text", url], f"the page offline: {title}")


class Served:
    """A folder served over http on 127.0.0.1, on a port of its own, in a
    thread of this test; it ends when the with block does."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass
