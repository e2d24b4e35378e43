"""The hostile images that once exhausted memory or time (hostile_images.py):
each panel finishes and gives petpeek-show's streams and status."""
import hashlib
import os
import shutil
import zipfile

from hostile_images import write_bombs
from reports import petpeek_says


class Bombs:
    """Tapes of 65,535 entries, partitions sharing a directory, a zip of tapes."""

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
