"""What the page holds of the reports of one disk or archive: 4 MiB, the
preview's bound; past it a report is cut, and members are listed, not run,
each run when asked for. The texts that say so, worked out here."""
import hashlib
import os
import shutil
import zipfile

from checks.formats.tapes_and_zipped_disks import tape_image
from reports import READ_PANELS, differences, petpeek_says

# archive_limits.shown_bytes, which the engine hands the page as held_bytes.
HELD = 4 << 20

# Each panel as the checks of the bound read it: both streams by their
# length in UTF-8, SHA-256 and start (a bomb's report is megabytes), the
# state and its words, the message, the note at a cut, whether Show the
# report is offered, and the disk's file buttons.
HELD_PANELS = """
    const digest = async (text) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256',
      new TextEncoder().encode(text))), (byte) => byte.toString(16).padStart(2, '0')).join('');
    const summed = async (text) => [new TextEncoder().encode(text).length, await digest(text), text.slice(0, 300)];
    const panels = [];
    for (const panel of document.querySelectorAll('#reports .panel')) {
      const text = (selector) => panel.querySelector(selector) ? panel.querySelector(selector).textContent : null;
      panels.push({ name: text('h2'), state: panel.dataset.state, said: text('.state'), message: text('.message'),
        status: panel.dataset.status === undefined ? null : Number(panel.dataset.status),
        stdout: await summed(text('.stdout')), stderr: await summed(text('.stderr')), note: text('.cut-note'),
        offered: text('.show-report'), buttons: panel.querySelectorAll('.disk-files button').length,
        more: text('.more-files') });
    }
    return panels;"""


def summed(text):
    """A text as HELD_PANELS gives it, without its start."""
    data = text.encode("utf-8")
    return [len(data), hashlib.sha256(data).hexdigest()]


def cut(data, room):
    """The bytes up to their last line end within room, as the page cuts."""
    if len(data) <= room:
        return data
    return data[:data.rfind(b"\n", 0, room) + 1]


def mebibytes(size):
    return f"{size / (1024 * 1024):.1f} MiB"


def cut_message(kept, disk, alone):
    """Above a report cut after kept bytes of its shown text; disk when its
    files are listed, alone when it can be run on its own for more."""
    return (f"The page holds up to 4.0 MiB of the reports of one disk or archive, so this report is cut after its"
            f" first {mebibytes(kept)}; the command above shows all of it."
            + (" Its files open one by one from the list below." if disk else "")
            + (" Show the report runs it on its own, to show more." if alone else ""))


def cut_note(label, name):
    return f"[the rest of {label}'s report is left out here; petpeek-show {name} shows all of it]"


def not_run_message(archive):
    return (f"petpeek has not run on this member: the reports of {archive} before it fill the 4.0 MiB that the"
            " page holds of one archive. Show the report runs it now.")


def dropped_message(by):
    return (f"This report was let go when the report of {by} was asked for: the page holds up to 4.0 MiB of the"
            " reports of one archive that are asked for one by one. Show the report makes it again.")


class Held:
    """Reading the panels of the bound, and asking for a member's report."""

    def held_panels(self):
        return {panel["name"]: panel for panel in self.browser.js(HELD_PANELS)}

    def show_report(self, label):
        """Presses Show the report in the panel of label and waits for it."""
        count = self.browser.js("return document.querySelectorAll('#reports .panel').length")
        self.click_in_panel(label, "button.show-report")
        self.panels(count, timeout=120)

    def check_cut(self, panel, label, name, shown, err, disk, alone, room=HELD):
        """A report cut within room: its shown text, standard error, the
        words above it and at the cut, and no status (its run ended there)."""
        kept = cut(shown, room - len(err.encode("utf-8")))
        self.check(panel.get("state") == "done" and panel.get("said") == "cut" and panel.get("status") is None
                   and panel["stdout"][:2] == summed(kept.decode("utf-8")) and panel["stderr"][:2] == summed(err)
                   and panel["message"] == cut_message(len(kept), disk, alone)
                   and panel["note"] == cut_note(label, name) and (panel["offered"] is not None) == alone,
                   f"{label}, cut within {room}: {panel}; wanted {len(kept)} bytes {kept[:200]!r}")

    def check_not_run(self, panel, label, message):
        self.check(panel.get("state") == "not-run" and panel.get("said") == "not run"
                   and panel["message"] == message and panel["offered"] == "Show the report"
                   and panel["stdout"][0] == 0 and panel["stderr"][0] == 0 and panel["status"] is None,
                   f"{label}, not run: {panel}")

    def held_reports(self):
        """A zip of tapes whose reports together pass what the page holds:
        the first two whole, the third cut at the last whole line that the
        room they leave takes, its Save the exact report cut there, and the
        program after it listed, not run, as the file list says too; each
        runs on its own when asked
        for, whole, and both stay. A zip of five empty D81s, 4,096,000
        bytes, and a program after them: the page is handed the disks'
        bytes and asks the zip again for the program's, whose panel is
        petpeek-show's."""
        self.step("what the page holds of an archive's reports: whole, cut, not run, run when asked for")
        made = os.path.join(os.path.dirname(self.folder), "held-" + os.path.basename(self.folder))
        os.makedirs(made)
        # 26,000 files of 8 bytes: a report of some 1.4 MB each.
        tape = tape_image(b"HELD", [(b"F%05d" % n, 0x0801, bytes(8)) for n in range(26000)])
        with open(self.path("hello.prg"), "rb") as program:
            hello = program.read()
        files = {"a.t64": tape, "b.t64": tape, "c.t64": tape, "d.prg": hello}
        files.update({f"e{n}.d81": bytes(819200) for n in range(5)})
        files["f.prg"] = hello
        for name, data in files.items():
            with open(os.path.join(made, name), "wb") as file:
                file.write(data)
        for archive, inside in (("held.zip", ["a.t64", "b.t64", "c.t64", "d.prg"]),
                                ("fetched.zip", [f"e{n}.d81" for n in range(5)] + ["f.prg"])):
            with zipfile.ZipFile(os.path.join(made, archive), "w", zipfile.ZIP_DEFLATED) as out:
                for name in inside:
                    out.write(os.path.join(made, name), name)
        self.clear()
        self.browser.hand_files([os.path.join(made, "held.zip"), os.path.join(made, "fetched.zip")])
        labels = ["held.zip", "held.zip: a.t64", "held.zip: b.t64", "held.zip: c.t64", "held.zip: d.prg",
                  "fetched.zip"] + [f"fetched.zip: e{n}.d81" for n in range(5)] + ["fetched.zip: f.prg"]
        panels = self.panels(len(labels), timeout=120)
        self.check([p["name"] for p in panels] == labels, f"the panels: {[p['name'] for p in panels]}")
        by_name = dict(zip(labels, panels))
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        shown, err, _ = petpeek_says(self.args.petpeek_show, made, [], "a.t64", utf8)
        self.check(HELD / 3 < len(shown) + len(err) < HELD / 2, f"a tape's report: {len(shown)} bytes")
        for name in ("a.t64", "b.t64"):
            for difference in differences(by_name[f"held.zip: {name}"], self.args.petpeek, self.args.petpeek_show,
                                          made, [], name):
                self.check(False, f"held.zip: {name}: {difference}")
        room = HELD - 2 * (len(shown) + len(err))
        held = self.held_panels()
        self.check_cut(held.get("held.zip: c.t64", {}), "held.zip: c.t64", "c.t64", shown, err.decode("utf-8"),
                       disk=True, alone=True, room=room)
        self.check_not_run(held.get("held.zip: d.prg", {}), "held.zip: d.prg", not_run_message("held.zip"))
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check(told == "11 reports ready, 0 errors, 1 not run", f"the announcement: {told!r}")
        # The file list has every member, and says which were not run.
        listed = self.browser.js("""
            return Array.from(document.querySelectorAll('#file-list li'),
              (item) => [item.querySelector('a').textContent, item.querySelector('.status').textContent]);""")
        wanted = [[label, "exit status 0"] for label in labels]
        wanted[3][1], wanted[4][1] = "cut", "not run"
        self.check(listed == wanted, f"the file list: {listed}")
        # Save gives the report's exact bytes, cut where the page cut it.
        exact, exact_err, _ = petpeek_says(self.args.petpeek_show, made, [], "c.t64")
        self.click_in_panel("held.zip: c.t64", "button.save")
        saved = self.download("c.t64.txt")
        wanted = cut(exact, room - len(exact_err)) + exact_err
        self.check(saved == wanted, f"Save of the cut report: {saved and len(saved)} bytes, wanted {len(wanted)}")
        # Asked for, each runs on its own, whole: together they fit.
        for name in ("c.t64", "d.prg"):
            self.show_report(f"held.zip: {name}")
        panels = {p["name"]: p for p in self.browser.js(READ_PANELS)}
        for name in ("c.t64", "d.prg"):
            for difference in differences(panels[f"held.zip: {name}"], self.args.petpeek, self.args.petpeek_show,
                                          made, [], name):
                self.check(False, f"held.zip: {name}, asked for: {difference}")
        # The program past the disks' 4,096,000 bytes, from the zip again.
        for name in [f"e{n}.d81" for n in range(5)] + ["f.prg"]:
            for difference in differences(panels[f"fetched.zip: {name}"], self.args.petpeek,
                                          self.args.petpeek_show, made, [], name):
                self.check(False, f"fetched.zip: {name}: {difference}")
        self.clear()
        shutil.rmtree(made)
