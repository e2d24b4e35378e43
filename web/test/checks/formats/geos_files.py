"""A GEOS disk: its info blocks and icons drawn by the page's font, and each
file saved in the Convert form that petpeek-show --bytes writes."""
import os
import subprocess

from checks.glyphs import GLYPHS_NOT_BOXES, SHOWN_CHARACTERS, embedded_characters
from reports import differences, petpeek_says


def run(checks):
    """The GEOS disk that write_disks builds: its panel shows what
    petpeek-show prints, the icons in half blocks that the page's font
    draws; each file's Save gives the Convert form that petpeek-show
    --bytes writes, as NAME.cvt."""
    checks.step("a GEOS disk: info blocks, icons drawn, the Convert form saved")
    disks = checks.made_folder("geos")
    subprocess.run([checks.args.write_disks, disks], check=True)
    checks.clear()
    checks.browser.hand_files([os.path.join(disks, "geos.d64")])
    panel = checks.panels(1)[0]
    for difference in differences(panel, checks.args.petpeek, checks.args.petpeek_show, disks, [], "geos.d64"):
        checks.check(False, difference)
    # The application's icon: a full first line over a pixel in every
    # even column.
    checks.check("Icon:        " + "\u2588\u2580" * 12 + "\n" in panel["stdout"], "the icon in half blocks")
    missing = sorted(f"U+{ord(c):04X}" for c in set(checks.browser.js(SHOWN_CHARACTERS))
                     - embedded_characters(checks.args.page))
    checks.check(not missing, f"characters of the icons that the page's font lacks: {missing}")
    boxes = checks.browser.js(GLYPHS_NOT_BOXES)
    checks.check(boxes == [], f"the icons' blocks drawn as boxes: {boxes}")
    for at, name in enumerate(["APPLICATION", "DOCUMENT"]):
        checks.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === 'geos.d64');
            panel.querySelectorAll('.disk-files button')[{at}].click();""")
        label = f"geos.d64: {name}"
        opened = checks.panels(2 + at)[-1]
        checks.check(opened["name"] == label, f"the panel opened for {label}: {opened['name']!r}")
        checks.click_in_panel(label, "button.save")
        saved = checks.download(f"{name}.cvt")
        wanted = petpeek_says(checks.args.petpeek_show, disks, ["--bytes", "geos.d64"], name)[0]
        checks.check(saved == wanted and saved[30:58] == b"PRG formatted GEOS file V1.0",
                   f"the saved Convert form of {label}: {saved and saved[:60]!r}")
