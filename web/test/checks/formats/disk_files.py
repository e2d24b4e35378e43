"""The files of the disks that write_disks builds: each opened in a panel of
its own as petpeek-show DISK NAME, and saved as petpeek-show --bytes gives it."""
import io
import os
import subprocess
import zipfile

from reports import differences, petpeek_says


def run(checks):
    """Disks built by write_disks: each panel shows the directory and
    every file's report as petpeek-show does; each file's button, by a
    click or by the keyboard, opens a panel of its own with the report
    of petpeek-show DISK NAME, and its Save gives the bytes of
    petpeek-show --bytes DISK NAME under NAME.prg or NAME.seq."""
    checks.step("a disk's files opened, their reports and their bytes")
    disks = checks.made_folder("disks")
    subprocess.run([checks.args.write_disks, disks], check=True)
    names = ["built.d64", "built.d81"]
    files = [("BASIC", "BASIC.prg"), ("TEXT", "TEXT.seq"), ("CODE", "CODE.prg")]
    checks.clear()
    checks.browser.hand_files([os.path.join(disks, name) for name in names])
    for panel, name in zip(checks.panels(len(names)), names):
        for difference in differences(panel, checks.args.petpeek, checks.args.petpeek_show, disks, [], name):
            checks.check(False, difference)
    utf8 = dict(os.environ, LC_ALL="C.UTF-8")
    opened = len(names)
    for disk in names:
        buttons = checks.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {disk!r});
            return Array.from(panel.querySelectorAll('.disk-files button'), (b) => b.textContent);""")
        checks.check(buttons == [name for name, _ in files], f"the buttons of {disk}'s files: {buttons}")
        for at, (name, saved_as) in enumerate(files):
            # The first by the keyboard where the driver can, the rest
            # by a click.
            by_keys = at == 0 and checks.browser.presses_buttons
            press = "button.focus();" if by_keys else "button.click();"
            checks.browser.js(f"""
                const panel = Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {disk!r});
                const button = panel.querySelectorAll('.disk-files button')[{at}];
                button.scrollIntoView();
                {press}""")
            if by_keys:
                checks.browser.keys(["Enter"])
            opened += 1
            panel = checks.panels(opened)[-1]
            label = f"{disk}: {name}"
            checks.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
            focused = checks.browser.js("return document.activeElement.textContent")
            checks.check(focused == label, f"the focus on opening {label}: {focused!r}")
            shown, err, status = petpeek_says(checks.args.petpeek_show, disks, [disk], name, utf8)
            checks.check(panel["state"] == "done" and panel["stdout"] == shown.decode("utf-8")
                       and panel["stderr"] == err.decode("utf-8") and panel["status"] == status,
                       f"the report of {label}: {panel}")
            command = checks.browser.js(f"""
                return Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {label!r})
                  .querySelector('.command').textContent;""")
            checks.check(command == f"petpeek-show --entry {at + 1} {disk}", f"the command of {label}: {command!r}")
            checks.click_in_panel(label, "button.save")
            saved = checks.download(saved_as)
            wanted = petpeek_says(checks.args.petpeek_show, disks, ["--bytes", disk], name)[0]
            checks.check(saved == wanted, f"the saved bytes of {label}: {saved and saved[:40]!r}")
        # A button of a file already open goes to its panel.
        checks.browser.js(f"""
            Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {disk!r})
              .querySelector('.disk-files button').click();""")
        count = checks.browser.js("return document.querySelectorAll('#reports .panel').length")
        focused = checks.browser.js("return document.activeElement.textContent")
        checks.check(count == opened and focused == f"{disk}: BASIC", f"opened again: {count} panels, {focused!r}")
    # Save all holds each file's bytes under its disk's name.
    checks.browser.js("document.getElementById('save-all').click();")
    saved = checks.download("petpeek-reports.zip")
    checks.check(saved is not None, "Save all gave an archive with the disks' files")
    if saved:
        with zipfile.ZipFile(io.BytesIO(saved)) as archive:
            wanted = [f"{disk}.txt" for disk in names] + [f"{disk}/{file}" for disk in names for _, file in files]
            checks.check(sorted(archive.namelist()) == sorted(wanted), f"Save all members: {archive.namelist()}")
            out = petpeek_says(checks.args.petpeek_show, disks, ["--bytes", "built.d81"], "CODE")[0]
            checks.check(out and archive.read("built.d81/CODE.prg") == out, "Save all: built.d81/CODE.prg")
