"""A G64, a NIB and a G71 (the GCR of each track of the disks that
write_disks builds), each listed under its own kind, its panel the disk's
directory with the track map, its files as buttons as a D64's are."""
import shutil
import subprocess


def run(checks):
    """Each disk of GCR tracks: its panel is petpeek-show's on the file,
    its kind the signature's (G64, NIB, G71), its files' buttons those of
    the disk it holds, and each file's panel petpeek-show --entry N."""
    checks.step("disks of GCR tracks (G64, NIB, G71): their kinds, panels and files")
    made = checks.made_folder("gcr")
    subprocess.run([checks.args.write_disks, made], check=True)
    names = ["built.g64", "built.nib", "built.g71"]
    checks.compare(names, [], where=made)
    kinds = checks.browser.js(checks.LISTED_KINDS)
    wanted = {"built.g64": "G64", "built.nib": "NIB", "built.g71": "G71"}
    checks.check(kinds == wanted, f"the kinds listed: {kinds}")
    for disk in names:
        buttons = checks.image_buttons(disk)
        checks.check(buttons == ["BASIC", "TEXT", "CODE"], f"the buttons of {disk}'s files: {buttons}")
        checks.check_opened_file(disk, 1, f"{disk}: TEXT", made)
    shutil.rmtree(made)
