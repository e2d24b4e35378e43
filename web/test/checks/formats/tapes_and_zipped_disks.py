"""A T64's files opened as a disk's are, and disks of every drive alone and in
a zip, each listed under its own kind."""
import os
import shutil
import struct
import subprocess
import zipfile

from reports import differences


def run(checks):
    """A tape's files open as a disk's do, each panel petpeek-show
    --entry N TAPE; disks of each drive are listed under their own
    kinds, from the disk reader, handed as they are and inside a zip,
    whose members run under their own names, so that each panel is
    petpeek-show's on the extracted file."""
    checks.step("a tape's files, and disks of each drive alone and in a zip, and their kinds")
    made = checks.made_folder("tapes")
    subprocess.run([checks.args.write_disks, made], check=True)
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
    checks.clear()
    checks.browser.hand_files([os.path.join(made, name) for name in ["built.t64", "built.d71", "disks.zip"]])
    labels = ["built.t64", "built.d71", "disks.zip"] + [f"disks.zip: {disk}" for disk in zipped]
    panels = checks.panels(len(labels))
    checks.check([p["name"] for p in panels] == labels,
               f"the panels of the tape and disks: {[p['name'] for p in panels]}")
    for panel, name in zip(panels, ["built.t64", "built.d71", None, *zipped]):
        if name:
            for difference in differences(panel, checks.args.petpeek, checks.args.petpeek_show, made, [], name):
                checks.check(False, f"{panel['name']}: {difference}")
    kinds = checks.browser.js(checks.LISTED_KINDS)
    wanted = {"built.t64": "T64", "built.d71": "D71", "disks.zip": "zip", "disks.zip: built.d64": "D64",
              "disks.zip: built.d71": "D71", "disks.zip: built.d81": "D81", "disks.zip: blank.d80": "D80",
              "disks.zip: blank.d82": "D82"}
    checks.check(kinds == wanted, f"the kinds listed: {kinds}")
    # The tape: each file by its button.
    buttons = checks.image_buttons("built.t64")
    checks.check(buttons == ["HI", "CODE"], f"the buttons of built.t64's files: {buttons}")
    for at, name in enumerate(buttons or []):
        checks.check_opened_file("built.t64", at, f"built.t64: {name}", made)
    # Each disk in the zip: its files listed, and one opened.
    for disk in disks:
        image = f"disks.zip: {disk}"
        buttons = checks.image_buttons(image)
        checks.check(buttons == ["BASIC", "TEXT", "CODE"], f"the buttons of {image}'s files: {buttons}")
        checks.check_opened_file(image, 2, f"{image}: CODE", made, disk)
    kinds = checks.browser.js(checks.LISTED_KINDS)
    checks.check(kinds.get("built.t64: HI") == "disk file"
               and kinds.get("disks.zip: built.d71: CODE") == "disk file",
               f"the kinds of opened files: {kinds}")
    shutil.rmtree(made)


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
