"""The steps that every check takes: handing files to the page, waiting for
its panels, comparing each with petpeek on the same file, Save's downloads."""
import os
import time

from reports import COUNT_FINISHED, READ_PANELS, differences


class Page:
    """The driver, the command line's programs, the files and the tally."""

    def __init__(self, browser, args, folder, downloads):
        self.browser = browser
        self.args = args
        self.folder = folder
        self.downloads = downloads
        self.failures = []
        self.started = time.time()

    def step(self, what):
        print(f"[{time.time() - self.started:5.1f} s] {what}", flush=True)

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what, flush=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def panels(self, count, timeout=60):
        deadline = time.time() + timeout
        while self.browser.js(COUNT_FINISHED) != [count, count]:
            if time.time() > deadline:
                raise TimeoutError(f"{count} panels did not finish: {self.browser.js(COUNT_FINISHED)}")
            time.sleep(0.03)
        return self.browser.js(READ_PANELS)

    def clear(self):
        self.browser.js("document.getElementById('clear').click();")

    def compare(self, names, options, labels=None, where=None):
        """Hands the files over on a cleared page and compares each panel
        with petpeek on the same file; labels are the expected headings,
        where the folder that holds the files (the page's files' if none)."""
        self.clear()
        self.browser.hand_files([os.path.join(where or self.folder, name) for name in names])
        panels = self.panels(len(names))
        labels = labels or names
        self.check([p["name"] for p in panels] == labels, f"panels {[p['name'] for p in panels]} for {labels}")
        for panel, name in zip(panels, names):
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, where or self.folder,
                                          options, name):
                self.check(False, difference)
        return panels

    def made_folder(self, prefix):
        """A new folder beside the page's files, PREFIX-<their folder's name>,
        for the files that a check builds; the check removes it at its end."""
        made = os.path.join(os.path.dirname(self.folder), f"{prefix}-{os.path.basename(self.folder)}")
        os.makedirs(made)
        return made

    def check_opened_file(self, image, at, label, folder, disk=None):
        """Clicks the button of the image's file at (from 0) in its panel
        (images.py): the panel it opens is headed label, is petpeek-show
        --entry N DISK's on the file in folder (DISK the image's own name if
        none, as for a disk in a zip), and shows that command."""
        disk = disk or image
        panel, command = self.open_image_file(image, at)
        self.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
        self.same_as_entry(panel, folder, disk, at + 1, label)
        self.check(command == f"petpeek-show --entry {at + 1} {disk}", f"the command of {label}: {command!r}")
        return panel

    def download(self, name, timeout=30):
        path = os.path.join(self.downloads, name)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(path) and not os.path.exists(path + ".crdownload") and \
                    not os.path.exists(path + ".part"):
                time.sleep(0.1)
                with open(path, "rb") as saved:
                    data = saved.read()
                os.remove(path)
                return data
            time.sleep(0.05)
        return None

    def click_in_panel(self, label, selector):
        self.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {label!r});
            panel.scrollIntoView();
            panel.querySelector({selector!r}).click();""")
