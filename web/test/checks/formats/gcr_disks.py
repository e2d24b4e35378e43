"""A G64, a NIB and a G71 (the GCR of each track of the disks that
write_disks builds), each listed under its own kind, its panel the disk's
directory with the track map, its files as buttons as a D64's are."""
import os
import shutil
import subprocess

from reports import differences


def run(checks):
    """Each disk of GCR tracks: its panel is petpeek-show's on the file,
    its kind the signature's (G64, NIB, G71), its files' buttons those of
    the disk it holds, and each file's panel petpeek-show --entry N."""
    checks.step("disks of GCR tracks (G64, NIB, G71): their kinds, panels and files")
    made = os.path.join(os.path.dirname(checks.folder), "gcr-" + os.path.basename(checks.folder))
    os.makedirs(made)
    subprocess.run([checks.args.write_disks, made], check=True)
    names = ["built.g64", "built.nib", "built.g71"]
    checks.clear()
    checks.browser.hand_files([os.path.join(made, name) for name in names])
    panels = checks.panels(len(names))
    checks.check([p["name"] for p in panels] == names, f"the panels of the disks: {[p['name'] for p in panels]}")
    for panel, name in zip(panels, names):
        for difference in differences(panel, checks.args.petpeek, checks.args.petpeek_show, made, [], name):
            checks.check(False, f"{panel['name']}: {difference}")
    kinds = checks.browser.js(checks.LISTED_KINDS)
    wanted = {"built.g64": "G64", "built.nib": "NIB", "built.g71": "G71"}
    checks.check(kinds == wanted, f"the kinds listed: {kinds}")
    for disk in names:
        buttons = checks.image_buttons(disk)
        checks.check(buttons == ["BASIC", "TEXT", "CODE"], f"the buttons of {disk}'s files: {buttons}")
        panel, command = checks.open_image_file(disk, 1)
        label = f"{disk}: TEXT"
        checks.check(panel["name"] == label, f"the panel opened for {label}: {panel['name']!r}")
        checks.same_as_entry(panel, made, disk, 2, label)
        checks.check(command == f"petpeek-show --entry 2 {disk}", f"the command of {label}: {command!r}")
    shutil.rmtree(made)
