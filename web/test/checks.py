"""The checks that the page must pass in every browser, written once against
a small driver (Chromium under Selenium, Firefox over WebDriver BiDi): the
files, folders and zips a user hands it, what each panel shows, what Save
and Save all give, the keyboard path, the filter, the layout at phone
width, progress and Cancel, the page served over http and then offline,
the PETSCII glyphs in the page's font, and axe-core's audit."""
import base64
import functools
import hashlib
import http.server
import io
import os
import re
import shlex
import shutil
import struct
import subprocess
import threading
import time
import urllib.error
import urllib.request
import zipfile
import zlib

from hostile_images import write_bombs
from reports import COUNT_FINISHED, READ_PANELS, differences, petpeek_says


# Every character beyond ASCII in the reports, drawn in the reports' font
# on a canvas: each must leave ink (the no-break space aside) and differ
# from what the browser draws for a character that no font has, its box.
GLYPHS_NOT_BOXES = """
const pre = document.querySelector('#reports .panel .stdout');
const font = '32px ' + getComputedStyle(pre).fontFamily;
const characters = new Set();
for (const shown of document.querySelectorAll('#reports .panel .stdout'))
  for (const character of shown.textContent) if (character.codePointAt(0) > 0x7e) characters.add(character);
await document.fonts.load(font, Array.from(characters).join(''));
const canvas = new OffscreenCanvas(48, 48);
const context = canvas.getContext('2d', { willReadFrequently: true });
const drawn = (character) => {
  context.clearRect(0, 0, 48, 48);
  context.font = font;
  context.fillStyle = '#000';
  context.fillText(character, 4, 36);
  return context.getImageData(0, 0, 48, 48).data.filter((value, at) => at % 4 === 3).join(',');
};
const box = drawn(String.fromCodePoint(0x10fffd));
const blank = drawn(' ');
return Array.from(characters).filter((character) => {
  const ink = drawn(character);
  return ink === box || (ink === blank && character !== '\\u00a0');
}).map((character) => 'U+' + character.codePointAt(0).toString(16).toUpperCase());
"""


# Every character beyond ASCII that the reports show.
SHOWN_CHARACTERS = """
const characters = new Set();
for (const shown of document.querySelectorAll('#reports .panel .stdout'))
  for (const character of shown.textContent) if (character.codePointAt(0) > 0x7e) characters.add(character);
return Array.from(characters);
"""


def embedded_characters(page):
    """The characters of the fonts that the page carries in its style."""
    from fontTools.ttLib import TTFont
    with open(page, encoding="utf-8") as html:
        fonts = re.findall(r"url\(data:font/otf;base64,([A-Za-z0-9+/=]+)\)", html.read())
    characters = set()
    for font in fonts:
        characters.update(chr(point) for point in TTFont(io.BytesIO(base64.b64decode(font))).getBestCmap())
    return characters


class Checks:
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
        with petpeek on the same file; labels are the expected headings."""
        self.clear()
        self.browser.hand_files([self.path(name) for name in names])
        panels = self.panels(len(names))
        labels = labels or names
        self.check([p["name"] for p in panels] == labels, f"panels {[p['name'] for p in panels]} for {labels}")
        for panel, name in zip(panels, names):
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, where or self.folder,
                                          options, name):
                self.check(False, difference)
        return panels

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

    def axe(self, what):
        found = self.browser.js("""
            const result = await axe.run(document, { resultTypes: ['violations'] });
            return result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));""")
        self.check(found == [], f"axe-core, {what}: {found}")

    # The checks, in the order they run.

    def every_file(self):
        self.step("every sample and fixture, in the display form")
        everything = sorted(os.listdir(self.folder))
        self.compare(everything, [])
        errors = sum(petpeek_says(self.args.petpeek, self.folder, [], name)[2] != 0 for name in everything)
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check(told == f"{len(everything)} reports ready, {errors} error{'' if errors == 1 else 's'}",
                   f"the announcement of the finished run: {told!r}")

    def petscii(self):
        self.step("PETSCII drawn with glyphs, not boxes, in both character sets")
        names = ["art.d64", "petscii-art.d64", "petscii-art.prg"]
        panels = {p["name"]: p for p in self.compare(names, [])}
        self.check("\u2502\u2597\u2596\u259d\u2598\u259a\u2583\u2582\U0001fb82\U0001fb83\U0001fb7f\U0001fb8f"
                   in panels["art.d64"]["stdout"], "the blocks of art.d64")
        self.check('PRINT "{CLR}{RED}\u2660HELLO"' in panels["petscii-art.prg"]["stdout"], "the listing's names")
        boxes = self.browser.js(GLYPHS_NOT_BOXES)
        self.check(boxes == [], f"glyphs drawn as boxes: {boxes}")
        # The page's own font has them all, whatever fonts the machine has.
        carried = embedded_characters(self.args.page)
        self.check(len(carried) > 150, f"the page carries a font of {len(carried)} characters")
        every_file = set(self.browser.js(SHOWN_CHARACTERS))
        self.compare(sorted(os.listdir(self.folder)), [])
        every_file |= set(self.browser.js(SHOWN_CHARACTERS))
        missing = sorted(f"U+{ord(c):04X}" for c in every_file - carried)
        self.check(not missing, f"characters that the page's font lacks: {missing}")
        self.compare(names, [])
        self.browser.js("document.getElementById('lower-upper').click();")
        panels = {p["name"]: p for p in self.panels(len(names))}
        self.check('0 "iS c64          " ar 2a' in panels["petscii-art.d64"]["stdout"], "the lower and upper case set")
        self.check('PRINT "{CLR}{RED}Ahello"' in panels["petscii-art.prg"]["stdout"], "a shifted A in that set")
        self.check("\U0001fb96\U0001fb96" in panels["petscii-art.d64"]["stdout"], "its checker board fill")
        boxes = self.browser.js(GLYPHS_NOT_BOXES)
        self.check(boxes == [], f"glyphs drawn as boxes in the lower and upper case set: {boxes}")
        missing = sorted(f"U+{ord(c):04X}" for c in set(self.browser.js(SHOWN_CHARACTERS)) - carried)
        self.check(not missing, f"characters of the lower and upper case set that the page's font lacks: {missing}")
        self.browser.js("document.getElementById('lower-upper').click();")
        self.panels(len(names))

    def marks(self):
        self.step("the hostile and the Latin-1 tune: marks shown, Save exact")
        panels = {p["name"]: p for p in self.compare(["hostile.sid", "schoene.sid", "line-break.sid"], [])}
        self.check("\u241b]0;PWNED\u2407\u241b[2J" in panels["hostile.sid"]["stdout"]
                   and "\ufffd31mX\u2421" in panels["hostile.sid"]["stdout"], "the marks of the hostile tune")
        self.check("Sch\u00f6ne Gr\u00fc\u00dfe" in panels["schoene.sid"]["stdout"], "the Latin-1 tune's name")
        self.check("Line\u240aBreak" in panels["line-break.sid"]["stdout"], "a stored line feed shown as its mark")
        for name in ("hostile.sid", "schoene.sid", "line-break.sid"):
            self.click_in_panel(name, "button.save")
            saved = self.download(name + ".txt")
            self.check(saved == petpeek_says(self.args.petpeek, self.folder, [], name)[0], f"saved report of {name}")

    def option_names(self):
        self.step("names that look like options, and names a shell must quote")
        names = ["-h", "-a", "-f", "it's $HOME & more.prg", "new\nline.prg", "\x1b[31mred.prg"]
        for name in names:
            with open(self.path(name), "wb") as file:
                file.write(bytes([0x00, 0xC0, 0xA9, 0x01, 0x60]))
        self.clear()
        self.browser.hand_files([self.path(name) for name in names])
        panels = self.panels(len(names))
        commands = self.browser.js("return Array.from(document.querySelectorAll('#reports .command'),"
                                   " (c) => c.textContent)")
        notes = self.browser.js("return Array.from(document.querySelectorAll('#reports .command-note'),"
                                " (c) => c.textContent)")
        # A control character in a name is quoted for bash and zsh, which
        # the panel says beside the command.
        self.check(commands[4:] == ["petpeek-show $'new\\nline.prg'", "petpeek-show $'\\x1b[31mred.prg'"],
                   f"commands for names with control characters: {commands[4:]}")
        self.check([bool(note) for note in notes] == [False] * 4 + [True] * 2 and "bash and zsh" in notes[4],
                   f"notes beside the commands: {notes}")
        for panel, name, command in zip(panels, names, commands):
            argument = "./" + name if name.startswith("-") else name
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, self.folder, [],
                                          argument):
                self.check(False, difference)
            # The shown command, run by a real POSIX shell (by bash and zsh
            # where the note says so), prints the report.
            path = os.path.dirname(os.path.abspath(self.args.petpeek)) + ":/usr/bin:/bin"
            for shell in (["bash", "-c"], ["zsh", "-fc"]) if "\n" in name or "\x1b" in name else (["sh", "-c"],):
                run = subprocess.run([*shell, command], cwd=self.folder, capture_output=True, env={"PATH": path})
                self.check(run.returncode == 0 and run.stdout == petpeek_says(self.args.petpeek, self.folder, [],
                                                                               argument)[0],
                           f"the shown command {command!r} gives the report in {shell[0]}")
        for name in names:
            os.remove(self.path(name))

    def save_all(self):
        self.step("Save all")
        names = ["hostile.sid", "sample.d64", "worked.prg", "empty.prg", "load-only.prg"]
        self.compare(names, [])
        self.browser.js("document.getElementById('save-all').click();")
        saved = self.download("petpeek-reports.zip")
        self.check(saved is not None, "Save all gave an archive")
        if saved:
            with zipfile.ZipFile(io.BytesIO(saved)) as archive:
                self.check(sorted(archive.namelist()) == sorted(n + ".txt" for n in names),
                           f"Save all members: {archive.namelist()}")
                for name in names:
                    # A disk's report is petpeek-show's, its files after its
                    # directory; this disk's is plain ASCII in any locale.
                    if name.endswith(".d64"):
                        out, err, _ = petpeek_says(self.args.petpeek_show, self.folder, [], name,
                                                   dict(os.environ, LC_ALL="C"))
                    else:
                        out, err, _ = petpeek_says(self.args.petpeek, self.folder, [], name)
                    self.check(archive.read(name + ".txt") == out + err, f"Save all: {name}")
        message = self.browser.js("""return Array.from(document.querySelectorAll('#reports .panel'))
            .find((p) => p.querySelector('h2').textContent === 'load-only.prg').querySelector('.message').textContent""")
        self.check(message == "petpeek printed nothing for this file (exit status 0).", f"empty report: {message!r}")
        message = self.browser.js("""return Array.from(document.querySelectorAll('#reports .panel'))
            .find((p) => p.querySelector('h2').textContent === 'empty.prg').querySelector('.message').textContent""")
        self.check(message == "The file is empty: petpeek has nothing to show.", f"an empty file: {message!r}")

    def option_modes(self):
        self.step("option modes")
        for mode, address, names in (("force", None, ["worked.prg", "WORKED.D64", "sample.sid", "empty.prg"]),
                                     ("address", "0x0801", ["code-64k.bin"]),
                                     ("address", "-1", ["hello.prg", "cut-off.prg"]),
                                     ("address", "xyz", ["hello.prg", "empty.prg"])):
            self.browser.choose_mode(mode, address)
            options = ["-f"] if mode == "force" else ["-a", address]
            panels = self.compare(names, options)
            if address == "xyz":
                self.check(all(p["message"].startswith("The address is not a number") for p in panels),
                           f"a bad address in plain words: {[p['message'] for p in panels]}")
        self.browser.choose_mode("auto")

    def wide_lines(self):
        self.step("long lines at 375 px, scrolled into view")
        self.browser.width(375)
        self.compare(["long-line.prg", "worked.t64"], [])
        for name in ("long-line.prg", "worked.t64"):
            out = petpeek_says(self.args.petpeek, self.folder, [], name)[0].decode("latin-1")
            longest = max(out.split("\n"), key=len)
            seen = self.browser.js(f"""
                const pre = Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {name!r}).querySelector('.stdout');
                pre.scrollIntoView();
                pre.scrollLeft = pre.scrollWidth;
                await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
                const text = pre.textContent;
                const line = {longest!r};
                const end = text.indexOf(line) + line.length;
                let node = null, offset = end - 1;
                for (const block of pre.querySelectorAll('.block')) {{
                  const length = block.firstChild.length;
                  if (offset < length) {{ node = block.firstChild; break; }}
                  offset -= length;
                }}
                const range = document.createRange();
                range.setStart(node, offset);
                range.setEnd(node, offset + 1);
                const box = range.getBoundingClientRect();
                const frame = pre.getBoundingClientRect();
                const x = box.left + box.width / 2, y = box.top + box.height / 2;
                const inside = x > frame.left && x < frame.left + pre.clientWidth && y > frame.top
                  && y < frame.top + pre.clientHeight;
                // What is drawn at the character's place is its block.
                const hit = document.elementFromPoint(x, y);
                const read = hit === node.parentElement ? node.data[offset] : null;
                return {{ inside, read, scrolled: pre.scrollLeft > 0, width: window.innerWidth }};""")
            self.check(seen["inside"] and seen["scrolled"] and seen["read"] and seen["read"].endswith(longest[-1]),
                       f"{name}: the end of its longest line {longest[-12:]!r} is scrolled into view: {seen}")
        self.browser.width(None)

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

    def unreadable(self):
        """A chosen file that is gone when its run comes, here when the mode
        changes, gets the browser's note and petpeek's words for a file it
        cannot open."""
        self.step("a chosen file that can no longer be read")
        shutil.copyfile(self.path("hello.prg"), self.path("gone.prg"))
        self.compare(["gone.prg"], [])
        os.remove(self.path("gone.prg"))
        self.browser.choose_mode("force")
        panel = self.panels(1)[0]
        self.check(panel["message"] == "Not found: the browser could not read this file; it may have been moved or"
                   " deleted since it was chosen.", f"the note: {panel['message']!r}")
        for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, self.folder, ["-f"],
                                      "gone.prg"):
            self.check(False, difference)
        self.browser.choose_mode("auto")

    def c64_view(self):
        """The page shows what a C64 shows, as petpeek-show does: a program
        relinked as LOAD does (its stored links made for another address,
        which petpeek stops at), a disk's free blocks from its BAM and no
        scratched entry. The expected reports are worked out by hand."""
        self.step("the C64's view: BASIC relinked, blocks free from the BAM")
        program = bytes.fromhex("01 08 4C 16 08 00 97 32 2C 30 3A 9E 32 30 37 30 00 00 00 A9")
        with open(self.path("relinked.prg"), "wb") as file:
            file.write(program)
        # view.d64 is write_fixtures' (tests/support/write_fixtures.cpp):
        # VIEW, ID VW, DOS type 2A; its BAM counts 21 free sectors on track
        # 1, 20 on track 2 and 17 on track 18, which are not counted; a
        # scratched entry OLD of 10 blocks, then NEW, a PRG of 3.
        panels = self.compare(["relinked.prg", "view.d64"], [])
        wanted = ["8 POKE2,0:SYS2070\n", '0 "VIEW            " VW 2A\n3    "NEW"              PRG\n41 BLOCKS FREE.\n']
        for panel, want in zip(panels, wanted):
            self.check(panel["stdout"] == want, f"{panel['name']} in the C64's view: {panel['stdout']!r}")
        os.remove(self.path("relinked.prg"))

    def common(self):
        """The checks that both browsers run alike, once the files are in."""
        self.c64_view()
        self.petscii()
        self.marks()
        self.option_names()
        self.save_all()
        self.option_modes()
        self.wide_lines()
        self.keyboard()
        self.filter()
        self.adding_and_clearing()
        self.unreadable()
        self.hostile_archives()
        self.bombs()
        self.disk_files()
        self.geos_files()
        self.tapes_and_zipped_disks()

    def disk_files(self):
        """Disks built by write_disks: each panel shows the directory and
        every file's report as petpeek-show does; each file's button, by a
        click or by the keyboard, opens a panel of its own with the report
        of petpeek-show DISK NAME, and its Save gives the bytes of
        petpeek-show --bytes DISK NAME under NAME.prg or NAME.seq."""
        self.step("a disk's files opened, their reports and their bytes")
        disks = os.path.join(os.path.dirname(self.folder), "disks-" + os.path.basename(self.folder))
        os.makedirs(disks)
        subprocess.run([self.args.write_disks, disks], check=True)
        names = ["built.d64", "built.d81"]
        files = [("BASIC", "BASIC.prg"), ("TEXT", "TEXT.seq"), ("CODE", "CODE.prg")]
        self.clear()
        self.browser.hand_files([os.path.join(disks, name) for name in names])
        for panel, name in zip(self.panels(len(names)), names):
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, disks, [], name):
                self.check(False, difference)
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        opened = len(names)
        for disk in names:
            buttons = self.browser.js(f"""
                const panel = Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {disk!r});
                return Array.from(panel.querySelectorAll('.disk-files button'), (b) => b.textContent);""")
            self.check(buttons == [name for name, _ in files], f"the buttons of {disk}'s files: {buttons}")
            for at, (name, saved_as) in enumerate(files):
                # The first by the keyboard where the driver can, the rest
                # by a click.
                by_keys = at == 0 and self.browser.presses_buttons
                press = "button.focus();" if by_keys else "button.click();"
                self.browser.js(f"""
                    const panel = Array.from(document.querySelectorAll('#reports .panel'))
                      .find((p) => p.querySelector('h2').textContent === {disk!r});
                    const button = panel.querySelectorAll('.disk-files button')[{at}];
                    button.scrollIntoView();
                    {press}""")
                if by_keys:
                    self.browser.keys(["Enter"])
                opened += 1
                panel = self.panels(opened)[-1]
                label = f"{disk}: {name}"
                self.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
                focused = self.browser.js("return document.activeElement.textContent")
                self.check(focused == label, f"the focus on opening {label}: {focused!r}")
                shown, err, status = petpeek_says(self.args.petpeek_show, disks, [disk], name, utf8)
                self.check(panel["state"] == "done" and panel["stdout"] == shown.decode("utf-8")
                           and panel["stderr"] == err.decode("utf-8") and panel["status"] == status,
                           f"the report of {label}: {panel}")
                command = self.browser.js(f"""
                    return Array.from(document.querySelectorAll('#reports .panel'))
                      .find((p) => p.querySelector('h2').textContent === {label!r})
                      .querySelector('.command').textContent;""")
                self.check(command == f"petpeek-show --entry {at + 1} {disk}", f"the command of {label}: {command!r}")
                self.click_in_panel(label, "button.save")
                saved = self.download(saved_as)
                wanted = petpeek_says(self.args.petpeek_show, disks, ["--bytes", disk], name)[0]
                self.check(saved == wanted, f"the saved bytes of {label}: {saved and saved[:40]!r}")
            # A button of a file already open goes to its panel.
            self.browser.js(f"""
                Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {disk!r})
                  .querySelector('.disk-files button').click();""")
            count = self.browser.js("return document.querySelectorAll('#reports .panel').length")
            focused = self.browser.js("return document.activeElement.textContent")
            self.check(count == opened and focused == f"{disk}: BASIC", f"opened again: {count} panels, {focused!r}")
        # Save all holds each file's bytes under its disk's name.
        self.browser.js("document.getElementById('save-all').click();")
        saved = self.download("petpeek-reports.zip")
        self.check(saved is not None, "Save all gave an archive with the disks' files")
        if saved:
            with zipfile.ZipFile(io.BytesIO(saved)) as archive:
                wanted = [f"{disk}.txt" for disk in names] + [f"{disk}/{file}" for disk in names for _, file in files]
                self.check(sorted(archive.namelist()) == sorted(wanted), f"Save all members: {archive.namelist()}")
                out = petpeek_says(self.args.petpeek_show, disks, ["--bytes", "built.d81"], "CODE")[0]
                self.check(out and archive.read("built.d81/CODE.prg") == out, "Save all: built.d81/CODE.prg")

    def geos_files(self):
        """The GEOS disk that write_disks builds: its panel shows what
        petpeek-show prints, the icons in half blocks that the page's font
        draws; each file's Save gives the Convert form that petpeek-show
        --bytes writes, as NAME.cvt."""
        self.step("a GEOS disk: info blocks, icons drawn, the Convert form saved")
        disks = os.path.join(os.path.dirname(self.folder), "geos-" + os.path.basename(self.folder))
        os.makedirs(disks)
        subprocess.run([self.args.write_disks, disks], check=True)
        self.clear()
        self.browser.hand_files([os.path.join(disks, "geos.d64")])
        panel = self.panels(1)[0]
        for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, disks, [], "geos.d64"):
            self.check(False, difference)
        # The application's icon: a full first line over a pixel in every
        # even column.
        self.check("Icon:        " + "\u2588\u2580" * 12 + "\n" in panel["stdout"], "the icon in half blocks")
        missing = sorted(f"U+{ord(c):04X}" for c in set(self.browser.js(SHOWN_CHARACTERS))
                         - embedded_characters(self.args.page))
        self.check(not missing, f"characters of the icons that the page's font lacks: {missing}")
        boxes = self.browser.js(GLYPHS_NOT_BOXES)
        self.check(boxes == [], f"the icons' blocks drawn as boxes: {boxes}")
        for at, name in enumerate(["APPLICATION", "DOCUMENT"]):
            self.browser.js(f"""
                const panel = Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === 'geos.d64');
                panel.querySelectorAll('.disk-files button')[{at}].click();""")
            label = f"geos.d64: {name}"
            opened = self.panels(2 + at)[-1]
            self.check(opened["name"] == label, f"the panel opened for {label}: {opened['name']!r}")
            self.click_in_panel(label, "button.save")
            saved = self.download(f"{name}.cvt")
            wanted = petpeek_says(self.args.petpeek_show, disks, ["--bytes", "geos.d64"], name)[0]
            self.check(saved == wanted and saved[30:58] == b"PRG formatted GEOS file V1.0",
                       f"the saved Convert form of {label}: {saved and saved[:60]!r}")

    # The list's kind of each file, by its label.
    LISTED_KINDS = """
        return Object.fromEntries(Array.from(document.querySelectorAll('#file-list li'),
          (item) => [item.querySelector('a').textContent, item.querySelector('.kind').textContent]));"""

    def open_image_file(self, image, at):
        """Clicks the button of the image's file at (from 0) and gives the
        file's panel once it has finished, and its shown command."""
        count = self.browser.js("return document.querySelectorAll('#reports .panel').length")
        self.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {image!r});
            const button = panel.querySelectorAll('.disk-files button')[{at}];
            button.scrollIntoView();
            button.click();""")
        panel = self.panels(count + 1)[-1]
        command = self.browser.js("""
            const panels = document.querySelectorAll('#reports .panel');
            return panels[panels.length - 1].querySelector('.command').textContent;""")
        return panel, command

    def image_buttons(self, image):
        return self.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {image!r});
            return panel && Array.from(panel.querySelectorAll('.disk-files button'), (b) => b.textContent);""")

    def same_as_entry(self, panel, folder, image, number, label):
        """The panel of file number (from 1) against petpeek-show --entry N
        IMAGE in a UTF-8 locale, byte for byte, with its status."""
        shown, err, status = petpeek_says(self.args.petpeek_show, folder, ["--entry", str(number)], image,
                                          dict(os.environ, LC_ALL="C.UTF-8"))
        self.check(panel["state"] == "done" and panel["stdout"] == shown.decode("utf-8")
                   and panel["stderr"] == err.decode("utf-8") and panel["status"] == status,
                   f"the report of {label}: {panel} for {shown[:200]!r}")

    def tapes_and_zipped_disks(self):
        """A tape's files open as a disk's do, each panel petpeek-show
        --entry N TAPE; disks of each drive are listed under their own
        kinds, from the disk reader, handed as they are and inside a zip,
        whose members run under their own names, so that each panel is
        petpeek-show's on the extracted file."""
        self.step("a tape's files, and disks of each drive alone and in a zip, and their kinds")
        made = os.path.join(os.path.dirname(self.folder), "tapes-" + os.path.basename(self.folder))
        os.makedirs(made)
        subprocess.run([self.args.write_disks, made], check=True)
        with open(os.path.join(made, "built.t64"), "wb") as file:
            file.write(tape_image(b"BUILT TAPE", [(b"HI", 0x0801, bytes.fromhex("0B 08 0A 00 99 20 22 48 49 22 00 00 00")),
                                                  (b"CODE", 0xC000, bytes.fromhex("A9008D20D0A2FF60"))]))
        # Empty D80 and D82 disks, zeros of their images' sizes, whose kinds
        # the disk reader knows by the name and the size alone.
        for name, size in (("blank.d80", 533248), ("blank.d82", 1066496)):
            with open(os.path.join(made, name), "wb") as file:
                file.write(bytes(size))
        disks = ["built.d64", "built.d71", "built.d81"]
        zipped = disks + ["blank.d80", "blank.d82"]
        with zipfile.ZipFile(os.path.join(made, "disks.zip"), "w", zipfile.ZIP_DEFLATED) as archive:
            for disk in zipped:
                archive.write(os.path.join(made, disk), disk)
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in ["built.t64", "built.d71", "disks.zip"]])
        labels = ["built.t64", "built.d71", "disks.zip"] + [f"disks.zip: {disk}" for disk in zipped]
        panels = self.panels(len(labels))
        self.check([p["name"] for p in panels] == labels,
                   f"the panels of the tape and disks: {[p['name'] for p in panels]}")
        for panel, name in zip(panels, ["built.t64", "built.d71", None, *zipped]):
            if name:
                for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, made, [], name):
                    self.check(False, f"{panel['name']}: {difference}")
        kinds = self.browser.js(self.LISTED_KINDS)
        wanted = {"built.t64": "T64", "built.d71": "D71", "disks.zip": "zip", "disks.zip: built.d64": "D64",
                  "disks.zip: built.d71": "D71", "disks.zip: built.d81": "D81", "disks.zip: blank.d80": "D80",
                  "disks.zip: blank.d82": "D82"}
        self.check(kinds == wanted, f"the kinds listed: {kinds}")
        # The tape: each file by its button.
        buttons = self.image_buttons("built.t64")
        self.check(buttons == ["HI", "CODE"], f"the buttons of built.t64's files: {buttons}")
        for at, name in enumerate(buttons or []):
            label = f"built.t64: {name}"
            panel, command = self.open_image_file("built.t64", at)
            self.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
            self.same_as_entry(panel, made, "built.t64", at + 1, label)
            self.check(command == f"petpeek-show --entry {at + 1} built.t64",
                       f"the command of {label}: {command!r}")
        # Each disk in the zip: its files listed, and one opened.
        for disk in disks:
            image = f"disks.zip: {disk}"
            buttons = self.image_buttons(image)
            self.check(buttons == ["BASIC", "TEXT", "CODE"], f"the buttons of {image}'s files: {buttons}")
            panel, command = self.open_image_file(image, 2)
            label = f"{image}: CODE"
            self.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
            self.same_as_entry(panel, made, disk, 3, label)
            self.check(command == f"petpeek-show --entry 3 {disk}", f"the command of {label}: {command!r}")
        kinds = self.browser.js(self.LISTED_KINDS)
        self.check(kinds.get("built.t64: HI") == "disk file"
                   and kinds.get("disks.zip: built.d71: CODE") == "disk file",
                   f"the kinds of opened files: {kinds}")
        shutil.rmtree(made)

    def make_tree(self):
        """A folder with two levels of subfolders, beside the files."""
        tree = os.path.join(os.path.dirname(self.folder), "tree-" + os.path.basename(self.folder))
        os.makedirs(os.path.join(tree, "games", "more"))
        for name, where in TREE:
            with open(self.path(name), "rb") as source, open(os.path.join(tree, where, name), "wb") as target:
                target.write(source.read())
        return tree

    def check_tree(self, tree, what):
        panels = self.panels(len(TREE))
        top = os.path.basename(tree)
        wanted = sorted(f"{top}/{where}/{name}".replace("//", "/") for name, where in TREE)
        self.check([p["name"] for p in panels] == wanted, f"{what}: the files by path: {[p['name'] for p in panels]}")
        for panel in panels:
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, self.folder, [],
                                          os.path.basename(panel["name"])):
                self.check(False, difference)

    def folder_picker(self, tree):
        self.step("the folder picker")
        self.clear()
        self.browser.hand_folder(tree)
        self.check_tree(tree, "the folder picker")

    def folder_drop(self, tree):
        """A folder dropped on the page. A browser's own drag of a folder
        cannot be driven headless, so the drop event carries directory
        entries shaped as the browser makes them, over the folder's files as
        the file input gives them to the page."""
        self.step("a dropped folder")
        self.clear()
        paths = [os.path.join(tree, where, name) for name, where in TREE]
        self.browser.hand_files(paths)
        self.panels(len(paths))
        top = os.path.basename(tree)
        relative = [f"{top}/{where}/{name}".replace("//", "/") for name, where in TREE]
        self.browser.js(f"window.treeFiles = Array.from(document.getElementById('files').files,"
                        f" (file, n) => [{relative!r}[n], file]);")
        self.clear()
        self.browser.js("""
            const entry = (path) => {
              const children = new Map();
              for (const [where, file] of window.treeFiles) {
                if (!where.startsWith(path + '/')) continue;
                const rest = where.slice(path.length + 1);
                const name = rest.split('/')[0];
                if (children.has(name)) continue;
                children.set(name, rest.includes('/') ? entry(path + '/' + name)
                  : { isFile: true, isDirectory: false, fullPath: '/' + where,
                      file: (done) => setTimeout(() => done(file)) });
              }
              let given = false;
              return { isFile: false, isDirectory: true, fullPath: '/' + path, createReader: () => ({
                readEntries: (done) => setTimeout(() => { done(given ? [] : [...children.values()]); given = true; }) }) };
            };
            const drop = new Event('drop', { cancelable: true });
            Object.defineProperty(drop, 'dataTransfer', { value: { items: [
              { webkitGetAsEntry: () => entry(window.treeFiles[0][0].split('/')[0]), getAsFile: () => null }] } });
            document.dispatchEvent(drop);""")
        self.check_tree(tree, "a dropped folder")

    def zips(self):
        self.step("zips: a disk and two programs, and hostile ones")
        made = write_zips(self.folder)
        self.clear()
        # How soon the bombs stop is measured in bench/archive_bench.sh.
        self.browser.hand_files([self.path(name) for name in made])
        # Each archive's own panel (its member list, or why it is not
        # shown), then its claimed members, by the engine's table.
        expected = ["set.zip", "set.zip: WORKED.D64", "set.zip: progs/hello.prg", "set.zip: worked.prg",
                    "bomb.zip", "bomb.zip: zeros.prg", "bomb.zip: small.prg",
                    "names.zip", "names.zip: ../../escape.prg", "names.zip: \u241b]0;PWNED\u2407.prg",
                    "names.zip: -h.prg", "names.zip: caf\u00e9.prg",
                    "locked.zip", "locked.zip: secret.prg", "cut.zip", "damaged.zip", "damaged.zip: worked.prg",
                    "crowded.zip"]
        panels = self.panels(len(expected))
        self.check([p["name"] for p in panels] == expected, f"zip panels: {[p['name'] for p in panels]}")
        by_name = {p["name"]: p for p in panels}
        for label, name, argument in (("set.zip: WORKED.D64", "WORKED.D64", None),
                                      ("set.zip: progs/hello.prg", "hello.prg", None),
                                      ("set.zip: worked.prg", "worked.prg", None),
                                      ("bomb.zip: small.prg", "hello.prg", None),
                                      ("names.zip: caf\u00e9.prg", "hello.prg", None),
                                      ("names.zip: -h.prg", "hello.prg", "./hello.prg")):
            if label in by_name:
                for difference in differences(by_name[label], self.args.petpeek, self.args.petpeek_show,
                                              self.folder, [], argument or name):
                    self.check(False, f"{label}: {difference}")
        for label, wanted in (("bomb.zip: zeros.prg", "not shown: it unpacks to more than 16 MiB"),
                              ("names.zip: ../../escape.prg",
                               "not shown: its path leads out of the folder it would unpack to"),
                              ("locked.zip: secret.prg", "not shown: encrypted"),
                              ("cut.zip", "not shown: damaged, truncated or not an archive of its kind"),
                              ("damaged.zip: worked.prg", "not shown: damaged"),
                              ("crowded.zip", "not shown: more than 10000 members")):
            message = by_name.get(label, {}).get("message", "")
            self.check(message == wanted, f"{label}: {message!r}")
        listing = by_name.get("set.zip", {}).get("stdout")
        self.check(listing == f"{os.path.getsize(self.path('WORKED.D64')):9}  WORKED.D64\n        0  progs/\n"
                   f"{os.path.getsize(self.path('hello.prg')):9}  progs/hello.prg\n"
                   f"{os.path.getsize(self.path('worked.prg')):9}  worked.prg\n", f"the list of set.zip: {listing!r}")
        commands = self.browser.js("return Array.from(document.querySelectorAll('#reports .command'),"
                                   " (c) => c.textContent)")
        self.check("petpeek-show ./-h.prg" in commands and "petpeek-show set.zip" in commands,
                   f"a member named -h.prg is run as ./-h.prg, and an archive's list is petpeek-show's: {commands}")
        # Save all keeps every path inside its folder, a hostile one included.
        self.browser.js("document.getElementById('save-all').click();")
        saved = self.download("petpeek-reports.zip")
        with zipfile.ZipFile(io.BytesIO(saved or b"")) as archive:
            names = archive.namelist()
            self.check(all(".." not in name.split("/") and not name.startswith("/") for name in names)
                       and "names.zip/caf\u00e9.prg.txt" in names and "set.zip.txt" in names,
                       f"Save all of the zips: {names}")
            out, err, _ = petpeek_says(self.args.petpeek_show, self.folder, [], "WORKED.D64",
                                       dict(os.environ, LC_ALL="C"))
            self.check(archive.read("set.zip/WORKED.D64.txt") == out + err, "Save all: a member's report")
        for name in made:
            os.remove(self.path(name))

    def hostile_archives(self):
        """The archives of the preview tests (tests/preview/archives.sh makes
        them with zip, bsdtar and gzip): each shows in the page what
        petpeek-show prints for it, its list and then each claimed member's
        report or refusal, by the one table; where the page's own limits
        (more members, more in all) let more through, what they let through."""
        self.step("the preview tests' archives, as petpeek-show shows them")
        made = os.path.join(self.folder, "archives")
        os.mkdir(made)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "preview",
                              "archives.sh")
        listed = subprocess.run(["sh", "-c", '. "$0"; printf "%s\\n" $archives', script], cwd=made, check=True,
                                capture_output=True, text=True,
                                env=dict(os.environ, samples=os.path.abspath(self.args.samples),
                                         show=os.path.abspath(self.args.petpeek_show))).stdout.split()
        names = [name for name in listed if os.path.exists(os.path.join(made, name))]
        # Each way that 7z and zip pack a member, as bsdtar and zipfile
        # write them.
        for method in ("store", "deflate", "bzip2", "lzma1", "lzma2", "ppmd"):
            subprocess.run(["bsdtar", "--format", "7zip", "--options", f"7zip:compression={method}", "-cf",
                            f"{method}.7z", "sample.d64", "hello.prg"], cwd=made, check=True)
            names.append(f"{method}.7z")
        for method, kind in ((zipfile.ZIP_BZIP2, "bzip2"), (zipfile.ZIP_LZMA, "lzma")):
            with zipfile.ZipFile(os.path.join(made, f"{kind}.zip"), "w", method) as archive:
                archive.write(os.path.join(made, "sample.d64"), "sample.d64")
            names.append(f"{kind}.zip")
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in names])
        deadline = time.time() + 120
        while self.browser.js("return document.getElementById('run').hidden") is False or \
                self.browser.js(COUNT_FINISHED)[0] < len(names):
            if time.time() > deadline:
                raise TimeoutError(f"the archives did not finish: {self.browser.js(COUNT_FINISHED)}")
            time.sleep(0.1)
        panels = self.panels(self.browser.js(COUNT_FINISHED)[0])
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        # A panel holds both streams; petpeek-show gives an archive refused
        # as a whole on standard error, and what it shows on standard output.
        def show(name):
            run = subprocess.run([os.path.abspath(self.args.petpeek_show), name], cwd=made, capture_output=True,
                                 env=utf8)
            return (run.stdout + run.stderr).decode("utf-8")
        for name in names:
            own = [p for p in panels if p["name"] == name]
            members = [p for p in panels if p["name"].startswith(name + ": ")]
            if len(own) != 1:
                self.check(False, f"{name}: panels {[p['name'] for p in panels if p['name'].startswith(name)]}")
                continue
            panel = own[0]
            if panel["state"] == "failed":
                page = f"{name}: {panel['message']}\n"
            else:
                page = panel["stdout"] + panel["stderr"]
            for member in members:
                page += f"\n{member['name'][len(name) + 2:]}:\n"
                page += member["message"] + "\n" if member["state"] == "failed" else member["stdout"] + member["stderr"]
            wanted = show(name)
            if name in ("texts.zip", "many.zip"):
                # Nothing claimed: petpeek-show prints nothing; the page
                # lists the members and says that none is shown.
                with zipfile.ZipFile(os.path.join(made, name)) as archive:
                    wanted = "".join(f"{info.file_size:9}  {info.filename}\n" for info in archive.infolist())
                self.check(panel["message"].startswith("No member of this archive"), f"{name}: {panel['message']!r}")
            elif name == "tunes.zip":
                # 75 MiB in all: the page's 256 MiB hold the fifth too.
                wanted = wanted.replace("not shown: the members shown unpack to more than 64 MiB in all\n",
                                        show("tune1.sid"))
            elif name == "many-c64.zip":
                # 1,001 members: within the page's 10,000.
                with zipfile.ZipFile(os.path.join(made, name)) as archive:
                    wanted = "".join(f"{info.file_size:9}  {info.filename}\n" for info in archive.infolist())
                wanted += "\nhello.prg:\n" + show("hello.prg")
            self.check(page == wanted, f"{name} in the page: {page[:400]!r}, petpeek-show: {wanted[:400]!r}")
        print(f"  {len(names)} archives, {len(panels)} panels: " +
              ", ".join(f"{p['name']} {p['state']}" for p in panels if p["name"].startswith(("games.7z", "utf8"))))
        shutil.rmtree(made)

    # Each panel's two streams as the page shows them, by their length and
    # SHA-256 rather than whole: a bomb's report is megabytes.
    DIGESTS = """
        const digest = async (text) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256',
          new TextEncoder().encode(text))), (byte) => byte.toString(16).padStart(2, '0')).join('');
        const panels = [];
        for (const panel of document.querySelectorAll('#reports .panel')) {
          const text = (selector) => panel.querySelector(selector).textContent;
          panels.push({ name: text('h2'), state: panel.dataset.state, message: text('.message'),
            status: panel.dataset.status === undefined ? null : Number(panel.dataset.status),
            stdout: [text('.stdout').length, await digest(text('.stdout')), text('.stdout').slice(0, 300)],
            stderr: [text('.stderr').length, await digest(text('.stderr')), text('.stderr').slice(0, 300)],
            buttons: panel.querySelectorAll('.disk-files button').length,
            more: panel.querySelector('.more-files') ? text('.more-files') : null });
        }
        return panels;"""

    def bombs(self):
        """The hostile images that once exhausted memory or took minutes
        (write_bombs): each panel finishes, never Aborted(), and shows both
        streams of petpeek-show for the same file with its status; the
        zip's panels together give what petpeek-show prints for it. Six
        tapes in the zip unpack to 16 MiB, within petpeek-show's limits
        and the page's alike. A tape's panel lists its first thousand
        files and says how many more the report shows."""
        self.step("the hostile images: tapes of 65,535 entries, partitions sharing a directory, a zip of tapes")
        made = os.path.join(os.path.dirname(self.folder), "bombs-" + os.path.basename(self.folder))
        os.makedirs(made)
        names = write_bombs(made, 6)
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in names])
        labels = names + [f"tapes.zip: t{n:02d}.t64" for n in range(6)]
        self.panels(len(labels), timeout=120)
        panels = {panel["name"]: panel for panel in self.browser.js(self.DIGESTS)}
        self.check(sorted(panels) == sorted(labels), f"the panels of the hostile images: {sorted(panels)}")
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        summed = lambda text: [len(text), hashlib.sha256(text.encode("utf-8")).hexdigest()]
        for name in names:
            out, err, status = petpeek_says(self.args.petpeek_show, made, [], name, utf8)
            out, err = out.decode("utf-8"), err.decode("utf-8")
            panel = panels.get(name)
            if not panel:
                continue
            self.check(panel["state"] == "done" and "Aborted" not in panel["message"],
                       f"{name}: state {panel['state']} ({panel['message']!r})")
            if name == "tapes.zip":
                # Its list, then each tape's report under its name, as
                # petpeek-show writes them one after another.
                with zipfile.ZipFile(os.path.join(made, name)) as archive:
                    members = archive.infolist()
                listing = "".join(f"{info.file_size:9}  {info.filename}\n" for info in members)
                self.check(panel["stdout"][:2] == summed(listing) and panel["stderr"][0] == 0,
                           f"the list of tapes.zip: {panel['stdout'][2]!r}")
                shown = petpeek_says(self.args.petpeek_show, made, [], "distinct.t64", utf8)[0].decode("utf-8")
                self.check(out + err == listing + "".join(f"\n{info.filename}:\n{shown}" for info in members),
                           f"petpeek-show tapes.zip is its list and each tape's report: {out[:300]!r}")
                for info in members:
                    member = panels.get(f"tapes.zip: {info.filename}", {})
                    self.check(member.get("state") == "done" and member.get("stdout", [])[:2] == summed(shown)
                               and member.get("stderr", [])[:2] == summed(""),
                               f"tapes.zip: {info.filename}: {member.get('state')} {member.get('message')!r}, "
                               f"{member.get('stdout', [None] * 3)[2]!r}")
                continue
            self.check(panel["stdout"][:2] == summed(out) and panel["stderr"][:2] == summed(err)
                       and panel["status"] == status,
                       f"{name}: status {panel['status']}, {panel['stdout'][0]} characters {panel['stdout'][2]!r}, "
                       f"{panel['stderr'][2]!r}; petpeek-show gives {status}, {len(out)} characters {out[:300]!r}, "
                       f"{err[:300]!r}")
        for name in ("shared.t64", "distinct.t64"):
            listed = panels.get(name, {})
            self.check(listed.get("buttons") == 1000 and listed.get("more") ==
                       f"64,535 more files of {name} are not listed here; the report below shows them too.",
                       f"{name}: {listed.get('buttons')} buttons, then {listed.get('more')!r}")
        self.clear()
        shutil.rmtree(made)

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

    def audit(self):
        self.step("axe-core, light and dark, empty and with reports")
        self.browser.js(self.args.axe_source + "\nreturn true;")
        for scheme in ("light", "dark"):
            if not self.browser.scheme(scheme):
                print(f"  (no {scheme} scheme in this browser)")
                continue
            dark = self.browser.js("return matchMedia('(prefers-color-scheme: dark)').matches")
            self.check(dark == (scheme == "dark"), f"the page is in the {scheme} scheme")
            self.clear()
            self.browser.js("document.getElementById('notice').textContent = '';")
            self.axe(f"{scheme}, empty")
            self.browser.hand_files([self.path(n) for n in ("hostile.sid", "empty.prg", "sample.d64")])
            self.panels(3)
            self.axe(f"{scheme}, with reports")
        self.browser.scheme("light")

    def progress_and_cancel(self):
        """A zip of 3,000 programs: while it runs, "N of 3,000 done", its
        words changed at most once a second; Cancel leaves the reports made,
        marks the rest cancelled, and nothing is made after it."""
        self.step("progress and Cancel, in a zip of 3,000 programs")
        program = open(self.path("hello.prg"), "rb").read()
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as out:
            for n in range(3000):
                out.writestr(f"{n:04}.prg", program)
        with open(self.path("many.zip"), "wb") as file:
            file.write(buffer.getvalue())
        self.clear()
        # The page's own clock stamps each change of the words, as it
        # happens: a busy machine can delay the page's timers, never bring
        # two changes closer together in it.
        self.browser.js("""window.progressChanges = [];
            new MutationObserver(() => window.progressChanges.push(
                [performance.now(), document.getElementById('progress').textContent]))
              .observe(document.getElementById('progress'), { childList: true, characterData: true, subtree: true });""")
        self.browser.hand_files([self.path("many.zip")])
        seen, at_cancel = [], None
        deadline = time.time() + 60
        while time.time() < deadline:
            text, bar, hidden = self.browser.js("""const bar = document.getElementById('progress-bar');
                return [document.getElementById('progress').textContent, [bar.value, bar.max],
                        document.getElementById('run').hidden];""")
            if not seen or text != seen[-1]:
                seen.append(text)
            # The zip's own panel, its list, and its 3,000 members.
            done = re.fullmatch(r"([\d,]+) of 3,001 done", text)
            if done and not hidden and 0 < int(done[1].replace(",", "")) < 3001:
                self.check(bar[1] == 3001 and bar[0] >= int(done[1].replace(",", "")), f"the progress bar: {bar}")
                self.browser.js("document.getElementById('cancel').focus(); document.getElementById('cancel').click();")
                at_cancel = int(done[1].replace(",", ""))
                break
            if hidden and len(seen) > 1:
                break
            time.sleep(0.02)
        self.check(at_cancel is not None, f"the progress seen before the run ended: {seen}")
        # The words change at most once a second (a screen reader speaks them).
        # Between the counts: the words before the first one come at the
        # start, the first count as soon as there is one.
        changes = []
        for stamp, text in self.browser.js("return window.progressChanges;"):
            if re.fullmatch(r"[\d,]+ of 3,001 done", text) and (not changes or text != changes[-1][1]):
                changes.append((stamp, text))
        gaps = [(later[0] - earlier[0]) / 1000 for earlier, later in zip(changes, changes[1:])]
        self.check(all(gap > 0.8 for gap in gaps), f"the progress changed its words {gaps} s apart: {seen}")
        panels = self.panels(3001)
        self.check(panels[0]["name"] == "many.zip" and panels[0]["state"] == "done", f"the list: {panels[0]}")
        panels = panels[1:]
        states = [p["state"] for p in panels]
        time.sleep(1)
        again = [p["state"] for p in self.browser.js(READ_PANELS)[1:]]
        made, cancelled = states.count("done"), states.count("cancelled")
        print(f"  Cancel at {at_cancel} of 3,000 done: {made} made, {cancelled} cancelled; the progress read {seen}")
        self.check(made + cancelled == 3000 and cancelled > 0 and made + 1 >= (at_cancel or 0),
                   f"after Cancel at {at_cancel}: {made} made, {cancelled} cancelled, of {len(states)}")
        self.check(again == states, "nothing was made after Cancel")
        report = petpeek_says(self.args.petpeek, self.folder, [], "hello.prg")[0].decode()
        self.check(all(p["stdout"] == report for p in panels if p["state"] == "done"), "the reports made stay")
        self.check(all(p["message"] == "Cancelled: petpeek did not run on this file." for p in panels
                       if p["state"] == "cancelled"), "the cancelled files say so")
        told = self.browser.js("return [document.getElementById('notice').textContent,"
                               " document.getElementById('run').hidden,"
                               " document.activeElement.closest('#file-list') !== null]")
        self.check(told == [f"{made + 1} reports ready, 0 errors, {cancelled} cancelled", True, True],
                   f"the end of a cancelled run (its words, the box gone, the focus in the file list): {told}")
        # A new choice runs again.
        self.browser.hand_files([self.path("hello.prg")])
        self.check(self.panels(3002)[-1]["state"] == "done", "a file chosen after Cancel is run")
        # Cancel while the zip is still being opened: the zip is cancelled whole.
        self.clear()
        self.browser.js("""const text = document.getElementById('progress');
            new MutationObserver((_, observer) => {
              if (text.textContent !== 'Opening the chosen files') return;
              observer.disconnect();
              document.getElementById('cancel').click();
            }).observe(text, { childList: true, characterData: true, subtree: true });""")
        self.browser.hand_files([self.path("many.zip")])
        panels = self.panels(1)
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check([(p["name"], p["state"]) for p in panels] == [("many.zip", "cancelled")]
                   and told == "0 reports ready, 0 errors, 1 cancelled",
                   f"Cancel while opening a zip: {panels}, {told!r}")
        os.remove(self.path("many.zip"))

    def phone_layout(self, keep=None):
        """On a small phone's screen, 375 by 667 pixels, once files are
        chosen, the status and the first names of the file list are in view,
        unscrolled, as drawn."""
        self.step("the phone layout, in a screenshot")
        self.browser.width(375, 667)
        names = sorted(n for n in os.listdir(self.folder) if n not in ("code-64k.bin",))[:30]
        self.compare(names, [])
        self.browser.js("scrollTo(0, 0); document.activeElement.blur();")
        boxes = self.browser.js("""
            const box = (element) => { const r = element.getBoundingClientRect();
              return [r.left, r.top, r.width, r.height]; };
            return { width: innerWidth, height: innerHeight, scrolled: scrollY,
                     notice: box(document.getElementById('notice')),
                     rows: Array.from(document.querySelectorAll('#file-list li a'), box).slice(0, 3) };""")
        width, height = boxes["width"], boxes["height"]
        shot_width, shot_height, pixel = self.browser.screenshot(0, 0, width, height, keep)
        inside = lambda b: b[0] >= 0 and b[1] >= 0 and b[0] + b[2] <= width and b[1] + b[3] <= height
        self.check(inside(boxes["notice"]) and all(inside(row) for row in boxes["rows"]) and len(boxes["rows"]) == 3,
                   f"the status and three names in view at 375 by 667 px: {boxes}")

        # Drawn there: dark text in the status line, the link colour in each row.
        def drawn(b, near):
            return any(near(pixel(x, y)) for x in range(int(b[0]), min(int(b[0] + b[2]), shot_width))
                       for y in range(int(b[1]), min(int(b[1] + b[3]), shot_height)))
        dark = lambda rgb: max(rgb) < 90
        accent = lambda rgb: all(abs(a - b) < 50 for a, b in zip(rgb, (0x1A, 0x5F, 0xD0)))
        if inside(boxes["notice"]):
            self.check(drawn(boxes["notice"], dark), "the status is drawn in view")
        for row in boxes["rows"]:
            if inside(row):
                self.check(drawn(row, accent), f"a name in the list is drawn in view at {row}")
        self.browser.width(None)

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

    def limits(self):
        self.step("limits")
        with open(self.path("zeros-1m.bin"), "wb") as zeros:
            zeros.write(bytes(1024 * 1024))
        with open(self.path("huge.d64"), "wb") as huge:
            huge.truncate(300 * 1024 * 1024)
        self.browser.choose_mode("address", "0")
        self.clear()
        self.browser.hand_files([self.path("huge.d64"), self.path("zeros-1m.bin"), self.path("hello.prg")])
        panels = self.panels(3)
        self.check("larger than the page can hold" in panels[0]["message"], f"huge file: {panels[0]['message']!r}")
        self.check("longer than the page can show" in panels[1]["message"], f"long report: {panels[1]['message']!r}")
        self.check(panels[2]["state"] == "done", "the file after them is still shown")
        self.browser.choose_mode("auto")
        os.remove(self.path("zeros-1m.bin"))
        os.remove(self.path("huge.d64"))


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


# The folder that the folder checks hand over: each file and its subfolder.
TREE = (("sample.d64", "games"), ("hello.prg", "games/more"), ("worked.sid", ""))


def png_pixels(data):
    """The size of an 8-bit RGB or RGBA PNG, as browsers write screenshots,
    and a function from x and y to its pixel's red, green and blue."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and not interlace
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                best = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + best[2]) & 0xFF
        rows.append(line)
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * step:x * step + 3])


def psid(name, author, released):
    """A PSID version 2 header with the three texts, and three bytes of code."""
    header = bytearray(124)
    header[0:4] = b"PSID"
    struct.pack_into(">HHHHHHH", header, 4, 2, 124, 0x1000, 0x1000, 0x1003, 1, 1)
    for at, text in ((22, name), (54, author), (86, released)):
        header[at:at + len(text)] = text
    return bytes(header) + bytes([0x60, 0x60, 0x60])


def long_basic_line():
    """A BASIC program of one line: 10, then 60 RESTORE tokens and a PRINT,
    428 characters when listed from 61 bytes of text."""
    body = bytes([0x0A, 0x00]) + bytes([0x8C] * 60 + [0x99]) + b"\x00"
    link = 0x0801 + 2 + len(body)
    return bytes([0x01, 0x08]) + struct.pack("<H", link) + body + b"\x00\x00"


def write_extra_files(folder):
    """Files the page's checks need beyond the fixtures."""
    for name, data in (("line-break.sid", psid(b"Line\nBreak", b"Tab\tAuthor", b"1990")),
                       ("long-line.prg", long_basic_line()),
                       ("load-only.prg", bytes([0x01, 0x08]))):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


def write_zips(folder):
    """Zips made with Python's zipfile, then broken where a hostile one is."""
    read = lambda name: open(os.path.join(folder, name), "rb").read()
    made = []

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
        made.append(name)

    def archive(members, method=zipfile.ZIP_DEFLATED):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as out:
            for member_name, data in members:
                out.writestr(zipfile.ZipInfo(member_name), data, compress_type=method)
        return bytearray(buffer.getvalue())

    write("set.zip", archive([("WORKED.D64", read("WORKED.D64")), ("progs/", b""), ("progs/hello.prg", read("hello.prg")),
                              ("worked.prg", read("worked.prg"))]))
    # 64 MiB of zeros in about 64 KiB: the page must stop it at 16 MiB.
    bomb = io.BytesIO()
    with zipfile.ZipFile(bomb, "w") as out:
        info = zipfile.ZipInfo("zeros.prg")
        info.compress_type = zipfile.ZIP_DEFLATED
        with out.open(info, "w") as member:
            for _ in range(64):
                member.write(bytes(1024 * 1024))
    with zipfile.ZipFile(bomb, "a", zipfile.ZIP_DEFLATED) as out:
        out.writestr("small.prg", read("hello.prg"))
    write("bomb.zip", bomb.getvalue())
    names = archive([("../../escape.prg", read("hello.prg")), ("\x1b]0;PWNED\x07.prg", read("hello.prg")),
                     ("-h.prg", read("hello.prg"))])
    # A name in Latin-1 and no UTF-8 flag, as old packers wrote them.
    latin = archive([("caf_.prg", read("hello.prg"))])
    write("names.zip", replace_name(names, latin, b"caf_.prg", b"caf\xe9.prg"))
    locked = archive([("secret.prg", read("hello.prg"))], zipfile.ZIP_STORED)
    for signature, at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        where = locked.find(signature)
        locked[where + at] |= 1  # the encrypted flag
    write("locked.zip", bytes(locked))
    whole = archive([("worked.prg", read("worked.prg"))])
    write("cut.zip", bytes(whole[:len(whole) // 2]))
    damaged = archive([("worked.prg", read("worked.prg"))], zipfile.ZIP_STORED)
    damaged[30 + len("worked.prg") + 3] ^= 0xFF
    write("damaged.zip", bytes(damaged))
    write("crowded.zip", bytes(archive([(f"{n}.prg", b"") for n in range(10001)], zipfile.ZIP_STORED)))
    return made


def replace_name(names, latin, placeholder, name):
    """names.zip with the Latin-1 member appended: the two archives joined
    through zipfile, then the placeholder name rewritten in place."""
    buffer = io.BytesIO(bytes(names))
    with zipfile.ZipFile(buffer, "a") as out, zipfile.ZipFile(io.BytesIO(bytes(latin))) as other:
        info = other.infolist()[0]
        out.writestr(zipfile.ZipInfo(info.filename), other.read(info), compress_type=zipfile.ZIP_DEFLATED)
    joined = buffer.getvalue()
    assert len(placeholder) == len(name)
    return joined.replace(placeholder, name)


def tape_image(name, files):
    """A T64 tape: its header, a directory slot for each file (a normal
    entry of a PRG, its start and end address and where its data is), then
    the files' data, one after another."""
    data_at = 64 + 32 * len(files)
    header = b"C64S tape image file".ljust(32, b"\0") + struct.pack("<HHH", 0x0101, len(files), len(files))
    header = header.ljust(40, b"\0") + name.ljust(24, b" ")
    slots = b""
    for file_name, start, data in files:
        slots += struct.pack("<BBHHHI4s", 1, 0x82, start, start + len(data), 0, data_at, b"")
        slots += file_name.ljust(16, b" ")
        data_at += len(data)
    return header + slots + b"".join(data for _, _, data in files)
