"""What each panel shows for one file and the options, against petpeek and
petpeek-show: every file, the C64's view, marks, odd names, modes, limits."""
import io
import os
import shutil
import subprocess
import zipfile

from reports import differences, petpeek_says


class Panels:
    """The reports of files handed over one by one, and their Save and Save all."""

    def every_file(self):
        self.step("every sample and fixture, in the display form")
        everything = sorted(os.listdir(self.folder))
        self.compare(everything, [])
        errors = sum(petpeek_says(self.args.petpeek, self.folder, [], name)[2] != 0 for name in everything)
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check(told == f"{len(everything)} reports ready, {errors} error{'' if errors == 1 else 's'}",
                   f"the announcement of the finished run: {told!r}")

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
