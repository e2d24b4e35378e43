"""The file list and the keyboard: the path from the list to a panel, the
filter, adding and Clear, and the focus ring as the browser draws it."""
import io
import os
import zipfile

from reports import COUNT_FINISHED, petpeek_says


class FileList:
    """The list of the chosen files, and moving through the page by the keyboard."""

    def keyboard(self):
        self.step("the keyboard path from the file list to a panel")
        names = sorted(n for n in os.listdir(self.folder) if n not in ("code-64k.bin",))[:25]
        self.compare(names, [])
        self.browser.js("document.querySelector('#file-list a[tabindex=\"0\"]').focus();")
        # Two pages down and three back up: file 18 of the list (index 17).
        self.browser.keys(["PageDown", "PageDown", "ArrowUp", "ArrowUp", "ArrowUp", "Enter"])
        landed = self.browser.js("""
            const active = document.activeElement;
            const panel = active.closest('.panel');
            const box = panel ? panel.getBoundingClientRect() : null;
            return [active.tagName, panel ? panel.querySelector('h2').textContent : null,
                    box ? box.top < window.innerHeight && box.bottom > 0 : false];""")
        self.check(landed == ["H2", names[17], True], f"Enter on file 18 of the list goes to its panel: {landed}")
        tab_stops = self.browser.js("return document.querySelectorAll('#file-list a[tabindex=\"0\"]').length")
        self.check(tab_stops == 1, f"the file list is one tab stop: {tab_stops}")

    def filter(self):
        self.step("the filter")
        names = ["sample.d64", "WORKED.D64", "worked.sid", "hello.prg", "looping.d64"]
        self.compare(names, [])
        for typed, wanted in (("d64", ["sample.d64", "WORKED.D64", "looping.d64"]), ("psid", ["worked.sid"]),
                              ("HELLO", ["hello.prg"]), ("", names)):
            shown = self.browser.js(f"""
                const field = document.getElementById('filter');
                field.value = {typed!r};
                field.dispatchEvent(new Event('input'));
                return [Array.from(document.querySelectorAll('#reports .panel:not([hidden]) h2'), (h) => h.textContent),
                        Array.from(document.querySelectorAll('#file-list li:not([hidden]) a'), (a) => a.textContent)];""")
            self.check(shown == [wanted, wanted], f"filter {typed!r}: {shown}")
            # The count, the files' own numbers, and the Save all button.
            told = self.browser.js("""return [document.getElementById('filter-count').textContent,
                Array.from(document.querySelectorAll('#file-list li:not([hidden])'), (li) => li.value),
                document.getElementById('save-all').textContent]""")
            numbers = [names.index(name) + 1 for name in wanted]
            self.check(told == ([f"{len(wanted)} of {len(names)} shown", numbers, f"Save the {len(wanted)} shown"]
                                if typed else ["", numbers, "Save all"]), f"filter {typed!r}: {told}")
        # Save all saves what the filter shows.
        self.browser.js("""const field = document.getElementById('filter');
            field.value = 'd64';
            field.dispatchEvent(new Event('input'));
            document.getElementById('save-all').click();""")
        saved = self.download("petpeek-reports.zip")
        with zipfile.ZipFile(io.BytesIO(saved or b"")) as archive:
            wanted = ["sample.d64", "WORKED.D64", "looping.d64"]
            self.check(sorted(archive.namelist()) == sorted(n + ".txt" for n in wanted),
                       f"Save all of the filtered list: {archive.namelist()}")
            # The C64's view, as petpeek-show gives it: these disks' names
            # are ASCII, the same in every form.
            for name in wanted:
                out, err, _ = petpeek_says(self.args.petpeek_show, self.folder, [], name, dict(os.environ, LC_ALL="C"))
                self.check(archive.read(name + ".txt") == out + err, f"Save all of the filtered list: {name}")
        self.browser.js("""const field = document.getElementById('filter');
            field.value = '';
            field.dispatchEvent(new Event('input'));""")

    def adding_and_clearing(self):
        self.step("adding and clearing")
        self.clear()
        self.browser.hand_files([self.path("hello.prg")])
        self.panels(1)
        self.browser.hand_files([self.path("sample.sid"), self.path("sample.t64")])
        panels = self.panels(3)
        self.check([p["name"] for p in panels] == ["hello.prg", "sample.sid", "sample.t64"],
                   f"a second choice adds panels: {[p['name'] for p in panels]}")
        self.clear()
        self.check(self.browser.js(COUNT_FINISHED) == [0, 0], "Clear removes every panel")

    def tab_to(self, start, test):
        """Presses Tab from the element with the id start until the focused
        element passes the test (a JavaScript expression on `active`)."""
        self.browser.js(f"scrollTo(0, 0); document.getElementById({start!r}).focus();")
        for _ in range(30):
            self.browser.keys(["Tab"])
            if self.browser.js(f"const active = document.activeElement; return Boolean({test});"):
                return True
        return False

    def ring_sides(self):
        """Which sides of the focused element show the focus ring in what
        the browser draws: on each side, somewhere from 6 pixels outside
        its edge to 4 inside."""
        box = self.browser.js("""
            const box = document.activeElement.getBoundingClientRect();
            return [Math.round(box.left), Math.round(box.top), Math.floor(box.width), Math.floor(box.height)];""")
        margin = 6
        left, top, box_width, box_height = box[0] - margin, box[1] - margin, box[2] + 2 * margin, box[3] + 2 * margin
        width, height, pixel = self.browser.screenshot(left, top, box_width, box_height)
        accent = (0x1A, 0x5F, 0xD0)
        near = lambda x, y: all(abs(a - b) < 40 for a, b in zip(pixel(x, y), accent))
        band = range(0, margin + 4)
        return {"left": any(near(d, height // 2) for d in band),
                "right": any(near(width - 1 - d, height // 2) for d in band),
                "top": any(near(width // 2, d) for d in band),
                "bottom": any(near(width // 2, height - 1 - d) for d in band)}

    def focus_ring(self):
        """The focus ring of a report and of a name in the file list,
        reached with the keyboard, shows on all four sides in what the
        browser draws. (Firefox gives keys sent over BiDi no
        :focus-visible, so only Chromium runs this.)"""
        self.step("the focus ring around a report and a name in the list")
        names = sorted(n for n in os.listdir(self.folder) if n not in ("code-64k.bin",))[:12]
        self.compare(names, [])
        self.check(self.tab_to("files", "active.className === 'stdout'"), "Tab from the file picker reaches a report")
        sides = self.ring_sides()
        self.check(all(sides.values()), f"the focus ring of the report on every side: {sides}")
        # A name with names above and below it, whose rows paint only
        # inside their own boxes.
        self.check(self.tab_to("filter", "active.closest('#file-list')"), "Tab from the filter reaches the file list")
        self.browser.keys(["ArrowDown", "ArrowDown", "ArrowDown"])
        sides = self.ring_sides()
        self.check(all(sides.values()), f"the focus ring of the fourth name in the list on every side: {sides}")
