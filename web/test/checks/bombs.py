"""The hostile images that once exhausted memory or time, and the hostile
G64s, NIBs, TAPs, CRTs and Lynx archives (hostile_images.py): each panel
finishes and gives petpeek-show's streams and status, within what the page
holds of one disk's or archive's reports (held.py)."""
import os
import shutil
import zipfile

from checks.held import HELD, Held, dropped_message, not_run_message, summed
from hostile_images import write_bombs, write_container_bombs
from reports import differences, petpeek_says


class Bombs(Held):
    """Tapes of 65,535 entries, partitions sharing a directory, a zip of tapes."""

    def bombs(self):
        """The hostile images that once exhausted memory or took minutes
        (write_bombs): each panel finishes, never Aborted(), and shows
        petpeek-show's streams for the same file, a report longer than
        the page holds cut at its last whole line within 4 MiB, saying so
        above and at the cut. The zip's list, then its first tape's report
        cut there, and its other tapes listed, not run; each runs when
        asked for, its bytes read from the zip again, and the page lets
        the report asked for before it go, then makes it again, and
        says that it cannot once the zip is gone. A tape's panel lists
        its first thousand files and says how many more there are and
        which command shows each, as its report is cut."""
        self.step("the hostile images: tapes of 65,535 entries, partitions sharing a directory, a zip of tapes")
        made = os.path.join(os.path.dirname(self.folder), "bombs-" + os.path.basename(self.folder))
        os.makedirs(made)
        names = write_bombs(made, 6)
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in names])
        labels = names + [f"tapes.zip: t{n:02d}.t64" for n in range(6)]
        self.panels(len(labels), timeout=120)
        panels = self.held_panels()
        self.check(sorted(panels) == sorted(labels), f"the panels of the hostile images: {sorted(panels)}")
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        said = {name: petpeek_says(self.args.petpeek_show, made, [], name, utf8) for name in names}
        for name in names:
            panel = panels.get(name, {})
            self.check(panel.get("state") == "done" and "Aborted" not in panel.get("message", ""),
                       f"{name}: state {panel.get('state')} ({panel.get('message')!r})")
        for name in ("shared.t64", "distinct.t64"):
            out, err, _ = said[name]
            self.check(len(out) > HELD, f"petpeek-show {name} prints more than the page holds: {len(out)}")
            self.check_cut(panels.get(name, {}), name, name, out, err.decode("utf-8"), disk=True, alone=False)
            listed = panels.get(name, {})
            self.check(listed.get("buttons") == 1000 and listed.get("more") ==
                       f"64,535 more files of {name} are not listed here; petpeek-show --entry N {name} shows each"
                       " of them.",
                       f"{name}: {listed.get('buttons')} buttons, then {listed.get('more')!r}")
        out, err, status = said["shared.d81"]
        disk = panels.get("shared.d81", {})
        self.check(disk.get("stdout", [])[:2] == summed(out.decode("utf-8")) and disk["stderr"][:2] == summed(
            err.decode("utf-8")) and disk["status"] == status and disk["note"] is None,
            f"shared.d81, whole: {disk}; petpeek-show gives {status}, {len(out)} bytes {out[:300]!r}")
        # The zip: its list, its first tape's report cut, as the preview's
        # bound cuts petpeek-show's, and the rest listed.
        with zipfile.ZipFile(os.path.join(made, "tapes.zip")) as archive:
            members = archive.infolist()
        listing = "".join(f"{info.file_size:9}  {info.filename}\n" for info in members)
        self.check(panels.get("tapes.zip", {}).get("stdout", [])[:2] == summed(listing),
                   f"the list of tapes.zip: {panels.get('tapes.zip')}")
        tape, tape_err, _ = petpeek_says(self.args.petpeek_show, made, [], "distinct.t64", utf8)
        out, err, _ = said["tapes.zip"]
        self.check(out + err == listing.encode() + b"".join(f"\n{info.filename}:\n".encode() + tape
                                                           for info in members),
                   f"petpeek-show tapes.zip is its list and each tape's report: {out[:300]!r}")
        self.check_cut(panels.get("tapes.zip: t00.t64", {}), "tapes.zip: t00.t64", "t00.t64", tape, "",
                       disk=True, alone=False)
        for info in members[1:]:
            label = f"tapes.zip: {info.filename}"
            self.check_not_run(panels.get(label, {}), label, not_run_message("tapes.zip"))
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check(told == "5 reports ready, 0 errors, 5 not run", f"the announcement: {told!r}")
        # Asked for, one by one: t03's bytes, held back when the zip was
        # opened, come from it again; t04's report then takes t03's room.
        self.show_report("tapes.zip: t03.t64")
        self.check_cut(self.held_panels().get("tapes.zip: t03.t64", {}), "tapes.zip: t03.t64", "t03.t64", tape, "",
                       disk=True, alone=False)
        self.show_report("tapes.zip: t04.t64")
        panels = self.held_panels()
        self.check_cut(panels.get("tapes.zip: t04.t64", {}), "tapes.zip: t04.t64", "t04.t64", tape, "",
                       disk=True, alone=False)
        self.check_not_run(panels.get("tapes.zip: t03.t64", {}), "tapes.zip: t03.t64",
                           dropped_message("tapes.zip: t04.t64"))
        self.show_report("tapes.zip: t03.t64")
        panels = self.held_panels()
        self.check_cut(panels.get("tapes.zip: t03.t64", {}), "tapes.zip: t03.t64", "t03.t64", tape, "",
                       disk=True, alone=False)
        self.check_not_run(panels.get("tapes.zip: t04.t64", {}), "tapes.zip: t04.t64",
                           dropped_message("tapes.zip: t03.t64"))
        # What the zip's panels hold, at most what the page holds of its
        # reports and of the reports asked for.
        held = sum(panel["stdout"][0] + panel["stderr"][0] for name, panel in panels.items()
                   if name.startswith("tapes.zip: "))
        self.check(held <= 2 * HELD, f"the text of tapes.zip's panels: {held} bytes")
        # A member asked for once the zip is gone: the browser's note.
        os.remove(os.path.join(made, "tapes.zip"))
        self.show_report("tapes.zip: t05.t64")
        gone = self.held_panels().get("tapes.zip: t05.t64", {})
        self.check(gone.get("state") == "failed" and gone.get("message") == "Not found: the browser could not read"
                   " tapes.zip again for this member; it may have been moved or deleted since it was chosen.",
                   f"tapes.zip: t05.t64 asked for with the zip gone: {gone}")
        self.clear()
        shutil.rmtree(made)

    def container_bombs(self):
        """The hostile G64s, NIB, TAPs, CRTs and Lynx archives
        (write_container_bombs): each panel finishes, never Aborted(), and
        shows what petpeek and petpeek-show give for the same file; the
        Lynx whose first file takes the archive's every byte as code, a
        report longer than the page holds, cut at its last whole line
        within 4 MiB. The zip of them all is left to the benchmarks."""
        self.step("the hostile G64s, NIB, TAPs, CRTs and Lynx archives")
        made = os.path.join(os.path.dirname(self.folder), "containers-" + os.path.basename(self.folder))
        os.makedirs(made)
        names = [name for name in write_container_bombs(made) if name not in ("claims.lnx", "containers.zip")]
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in names])
        panels = self.panels(len(names), timeout=120)
        self.check([panel["name"] for panel in panels] == names, f"the panels: {[panel['name'] for panel in panels]}")
        for panel, name in zip(panels, names):
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, made, [], name):
                self.check(False, difference)
            self.check(panel.get("state") == "done" and "Aborted" not in (panel.get("message") or ""),
                       f"{panel.get('name')}: state {panel.get('state')} ({panel.get('message')!r})")
        self.clear()
        self.browser.hand_files([os.path.join(made, "claims.lnx")])
        self.panels(1, timeout=60)
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        out, err, _ = petpeek_says(self.args.petpeek_show, made, [], "claims.lnx", utf8)
        self.check(len(out) > HELD, f"petpeek-show claims.lnx prints more than the page holds: {len(out)}")
        self.check_cut(self.held_panels().get("claims.lnx", {}), "claims.lnx", "claims.lnx", out, err.decode("utf-8"),
                       disk=True, alone=False)
        self.clear()
        shutil.rmtree(made)
