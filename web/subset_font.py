#!/usr/bin/env python3
"""Makes the page's font: the glyphs of GNU Unifont (Debian's fonts-unifont)
for every character beyond ASCII that the display form draws, subset with
fonttools' pyftsubset, as @font-face rules with the fonts inline. The
characters come from the engine's own sources: the PETSCII tables of
src/cbm/petscii_glyphs.cpp, the marks of src/cbm/display_form.cpp and the
half blocks of src/show/show_geos.cpp."""
import base64
import os
import re
import subprocess
import sys
import tempfile

# Must match display_code_point in src/cbm/display_form.cpp: Latin-1, the
# control pictures of C0 and DEL, and U+FFFD for C1.
STORED_FIELD_MARKS = list(range(0xA0, 0x100)) + list(range(0x2400, 0x2420)) + [0x2421, 0xFFFD]

# Must match write_icon in src/show/show_geos.cpp: the full, upper and lower
# half blocks in which a GEOS file's icon is drawn.
GEOS_ICON_BLOCKS = [0x2588, 0x2580, 0x2584]


def petscii_glyphs(source):
    """The code points that the two 256-row tables hold."""
    with open(source, encoding="utf-8") as tables:
        text = tables.read()
    points = set()
    for match in re.finditer(r"^\s+(0x[0-9A-F]+|U'(?:\\.|.)')\s*,", text, re.MULTILINE):
        value = match.group(1)
        character = value[2:-1]
        points.add(int(value, 16) if value.startswith("0x") else ord(character[-1]))
    if len(points) < 100:
        sys.exit(f"subset_font.py: found only {len(points)} glyphs in {source}")
    return points


def subset(font, points, folder):
    out = os.path.join(folder, os.path.basename(font))
    subprocess.run(["pyftsubset", font, "--unicodes=" + ",".join(f"U+{p:04X}" for p in sorted(points)),
                    "--output-file=" + out, "--name-IDs=*", "--name-languages=*", "--notdef-outline",
                    "--no-hinting", "--no-prune-unicode-ranges"], check=True)
    with open(out, "rb") as made:
        return base64.b64encode(made.read()).decode()


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: subset_font.py petscii_glyphs.cpp unifont.otf unifont_upper.otf out.css")
    tables, lower_plane, upper_plane, out = sys.argv[1:]
    points = {p for p in petscii_glyphs(tables) | set(STORED_FIELD_MARKS) | set(GEOS_ICON_BLOCKS) if p > 0x7E}
    with tempfile.TemporaryDirectory() as folder:
        faces = [(subset(lower_plane, {p for p in points if p <= 0xFFFF}, folder), "U+0000-FFFF"),
                 (subset(upper_plane, {p for p in points if p > 0xFFFF}, folder), "U+10000-10FFFF")]
    # Unifont's half-width glyphs are half an em wide; the page's monospaced
    # fonts are about 0.6 em, which size-adjust gives them too.
    rules = [f"@font-face {{ font-family: 'petpeek Unifont'; src: url(data:font/otf;base64,{data}) format('opentype');"
             f" unicode-range: {ranges}; size-adjust: 120%; }}" for data, ranges in faces]
    with open(out, "w", encoding="utf-8") as css:
        css.write("/* GNU Unifont 15 (Debian's fonts-unifont), subset to the characters that the\n"
                  "   display form draws: dual licensed, SIL Open Font License 1.1 and GNU GPL 2\n"
                  "   or later with the GNU Font Embedding Exception, as its name table says,\n"
                  "   which the subset keeps. */\n")
        css.write("\n".join(rules) + "\n")


main()
