"""Pictures of the paint programs: each panel shows petpeek-show's line and
the picture on a canvas at twice its size, sharp, every pixel's colour read
back by colour index; Save as PNG gives those pixels; a disk's picture opens
as its other files do.

The files are laid out here from the format documents (codebase64's list of
C64 graphics file formats and the lists that src/formats/c64_picture.h
cites), and the expected pixels worked out from the same layout."""
import json
import os
import struct

from reports import differences
from screenshots import png_pixels

# Pepto's measured PAL palette (pepto.de/projects/colorvic/2001/).
PEPTO = [
    (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), (0x68, 0x37, 0x2B), (0x70, 0xA4, 0xB2),
    (0x6F, 0x3D, 0x86), (0x58, 0x8D, 0x43), (0x35, 0x28, 0x79), (0xB8, 0xC7, 0x6F),
    (0x6F, 0x4F, 0x25), (0x43, 0x39, 0x00), (0x9A, 0x67, 0x59), (0x44, 0x44, 0x44),
    (0x6C, 0x6C, 0x6C), (0x9A, 0xD2, 0x84), (0x6C, 0x5E, 0xB5), (0x95, 0x95, 0x95),
]


def parts(seed, screens):
    """A bitmap, screens and colour RAM from a rule; background 6, border 14."""
    bitmap = bytes((c * 37 + l * 71 + seed) % 256 for c in range(1000) for l in range(8))
    shown = [bytes(((c + s) % 16) << 4 | (c // 40 + 3 * s + 5) % 16 for c in range(1000)) for s in range(screens)]
    colour = bytes(0xA0 | (c * 3 + 1) % 16 for c in range(1000))
    return {"bitmap": bitmap, "screens": shown, "colour": colour, "background": 6, "border": 14}


def pack(data, escape, count_first):
    """Runs of four or more, and every escape byte, as escape and a run."""
    out = bytearray()
    at = 0
    while at < len(data):
        run = 1
        while at + run < len(data) and data[at + run] == data[at] and run < 255:
            run += 1
        if run >= 4 or data[at] == escape:
            out += bytes([escape, run, data[at]] if count_first else [escape, data[at], run])
            at += run
        else:
            out.append(data[at])
            at += 1
    return bytes(out)


def doodle_memory(p):
    memory = bytearray(0x2400)
    memory[0:1000] = p["screens"][0]
    memory[0x400:0x400 + 8000] = p["bitmap"]
    return bytes(memory)


def files():
    """(name, bytes, multicolour, background shown, parts) of each format."""
    made = []
    p = parts(11, 1)
    made.append(("koala.koa", b"\x00\x60" + p["bitmap"] + p["screens"][0] + p["colour"] + bytes([6]), True, 6, p))
    p = parts(22, 1)
    made.append(("studio.art", b"\x00\x20" + p["bitmap"] + p["screens"][0] + bytes([14]) + bytes(6), False, 0, p))
    p = parts(33, 1)
    made.append(("advanced.ocp", b"\x00\x20" + p["bitmap"] + p["screens"][0] + bytes([14, 6]) + bytes(14)
                 + p["colour"], True, 6, p))
    p = parts(44, 1)
    made.append(("doodle.dd", b"\x00\x5c" + doodle_memory(p), False, 0, p))
    p = parts(55, 1)
    made.append(("packed.jj", b"\x00\x5c" + pack(doodle_memory(p), 0xFE, False), False, 0, p))
    p = parts(66, 1)
    amica = p["bitmap"] + p["screens"][0] + p["colour"] + bytes([6]) + bytes([1]) * 256
    made.append(("amica.ami", b"\x00\x40" + pack(amica, 0xC2, True) + b"\xc2\x00", True, 6, p))
    p = parts(77, 8)
    fli = bytearray(0x43FF)
    fli[0:1000] = p["colour"]
    for s in range(8):
        fli[0x400 * (s + 1):0x400 * (s + 1) + 1000] = p["screens"][s]
    fli[0x2400:0x2400 + 8000] = p["bitmap"]
    made.append(("designer.fli", b"\x00\x3c" + bytes(fli), True, 0, p))
    return made


def expected(multicolour, background, p):
    """The 64,000 colour numbers by the VIC-II's modes, row by row."""
    out = bytearray()
    for y in range(200):
        screen = p["screens"][y % len(p["screens"])]
        for x in range(320):
            cell = y // 8 * 40 + x // 8
            byte = p["bitmap"][cell * 8 + y % 8]
            if multicolour:
                bits = byte >> (6 - x % 8 // 2 * 2) & 3
                out.append([background, screen[cell] >> 4, screen[cell] & 15, p["colour"][cell] & 15][bits])
            else:
                out.append(screen[cell] >> 4 if byte & (0x80 >> x % 8) else screen[cell] & 15)
    return bytes(out)


def d64_with(name, data):
    """A 35-track D64 holding one PRG, its chain from track 1 sector 0 on,
    as the 1541's zones and the directory's layout place it."""
    sectors = [21] * 17 + [19] * 7 + [18] * 6 + [17] * 5
    start = [sum(sectors[:t]) * 256 for t in range(35)]
    disk = bytearray(174848)

    def block(track, sector):
        return start[track - 1] + sector * 256

    places = []
    track, sector = 1, 0
    for _ in range((len(data) + 253) // 254):
        places.append((track, sector))
        sector += 1
        if sector == sectors[track - 1]:
            track, sector = track + 1, 0
    for at, (track, sector) in enumerate(places):
        piece = data[at * 254:(at + 1) * 254]
        where = block(track, sector)
        link = places[at + 1] if at + 1 < len(places) else (0, len(piece) + 1)
        disk[where:where + 2] = bytes(link)
        disk[where + 2:where + 2 + len(piece)] = piece
    bam = block(18, 0)
    disk[bam:bam + 4] = bytes([18, 1, 0x41, 0])
    disk[bam + 0x90:bam + 0xA0] = b"PICTURES".ljust(16, b"\xa0")
    disk[bam + 0xA0:bam + 0xAB] = b"\xa0\xa0PP\xa02A\xa0\xa0\xa0\xa0"
    directory = block(18, 1)
    disk[directory:directory + 2] = bytes([0, 0xFF])
    disk[directory + 2] = 0x82
    disk[directory + 3:directory + 5] = bytes([1, 0])
    disk[directory + 5:directory + 21] = name.ljust(16, b"\xa0")
    disk[directory + 30:directory + 32] = struct.pack("<H", len(places))
    return bytes(disk)


def indices(colours):
    """Each RGB as its colour number of Pepto's palette, 255 for none."""
    number = {rgb: n for n, rgb in enumerate(PEPTO)}
    return bytes(number.get(rgb, 255) for rgb in colours)


def read_canvas(label):
    """The script that reads a panel's canvas: its pixels as colour numbers
    of Pepto's palette (hex digits, "?" for a colour of none), its drawn
    size, its rendering and its button."""
    return f"""
    const label = {json.dumps(label)};
    const palette = {json.dumps([list(rgb) for rgb in PEPTO])};""" + READ_CANVAS


READ_CANVAS = """
    const panel = Array.from(document.querySelectorAll('#reports .panel'))
      .find((p) => p.querySelector('h2').textContent === label);
    const canvas = panel && panel.querySelector('.picture canvas');
    if (!canvas) return null;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const numbers = new Map(palette.map((rgb, n) => [rgb.join(','), n.toString(16)]));
    let text = '';
    for (let at = 0; at < data.length; at += 4)
      text += numbers.get(`${data[at]},${data[at + 1]},${data[at + 2]}`) || '?';
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, shownWidth: box.width, shownHeight: box.height,
      rendering: getComputedStyle(canvas).imageRendering, text,
      button: panel.querySelector('.picture button').textContent };"""


def check_canvas(checks, label, want):
    """The panel's canvas against the expected colour numbers."""
    canvas = checks.browser.js(read_canvas(label))
    if canvas is None:
        checks.check(False, f"{label}: no picture in its panel")
        return
    checks.check((canvas["width"], canvas["height"]) == (320, 200), f"{label}: a canvas of {canvas['width']} by "
                 f"{canvas['height']}")
    checks.check((canvas["shownWidth"], canvas["shownHeight"]) == (640, 400),
                 f"{label}: drawn at {canvas['shownWidth']} by {canvas['shownHeight']}, not twice its size")
    checks.check(canvas["rendering"] in ("pixelated", "crisp-edges"), f"{label}: smoothed ({canvas['rendering']})")
    checks.check(canvas["button"] == "Save as PNG", f"{label}: its button says {canvas['button']!r}")
    got = bytes(int(c, 16) if c != "?" else 255 for c in canvas["text"])
    wrong = [at for at in range(len(want)) if at >= len(got) or got[at] != want[at]]
    checks.check(not wrong, f"{label}: {len(wrong)} pixels differ, the first at "
                 f"{wrong[0] % 320 if wrong else 0},{wrong[0] // 320 if wrong else 0}")


def run(checks):
    checks.step("pictures: each drawn on its canvas, pixel by pixel, Save as PNG, a disk's picture")
    folder = os.path.join(os.path.dirname(checks.folder), "pictures-" + os.path.basename(checks.folder))
    os.makedirs(folder)
    made = files()
    for name, data, _, _, _ in made:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    checks.clear()
    checks.browser.hand_files([os.path.join(folder, name) for name, _, _, _, _ in made])
    panels = checks.panels(len(made))
    for panel, (name, _, multicolour, background, p) in zip(panels, made):
        for difference in differences(panel, checks.args.petpeek, checks.args.petpeek_show, folder, [], name):
            checks.check(False, difference)
        check_canvas(checks, name, expected(multicolour, background, p))
    kinds = checks.browser.js(checks.LISTED_KINDS)
    checks.check(all(kinds.get(name) == "picture" for name, _, _, _, _ in made), f"the listed kinds: {kinds}")
    # Save as PNG: the picture's own 320 by 200 pixels.
    name, _, multicolour, background, p = made[0]
    checks.click_in_panel(name, ".picture button")
    data = checks.download("koala.koa.png")
    width, height, pixel = png_pixels(data) if data else (0, 0, None)
    colours = [pixel(x, y) for y in range(height) for x in range(width)] if pixel else []
    checks.check((width, height) == (320, 200) and indices(colours) == expected(multicolour, background, p),
                 f"the saved PNG of {name}: {width} by {height}")
    # A disk's picture: its button opens the file's panel, drawn the same.
    with open(os.path.join(folder, "pictures.d64"), "wb") as out:
        out.write(d64_with(b"PIC", made[0][1]))
    checks.clear()
    checks.browser.hand_files([os.path.join(folder, "pictures.d64")])
    checks.panels(1)
    opened, _ = checks.open_image_file("pictures.d64", 0)
    checks.same_as_entry(opened, folder, "pictures.d64", 1, "pictures.d64: PIC")
    check_canvas(checks, "pictures.d64: PIC", expected(multicolour, background, p))
