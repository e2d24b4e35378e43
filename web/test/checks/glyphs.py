"""The PETSCII characters drawn by the page's own font, in both character
sets, and never as the box of a missing glyph."""
import base64
import io
import os
import re


# Every character beyond ASCII in the reports, drawn in the reports' font
# on a canvas: each must leave ink (the no-break space aside) and differ
# from what the browser draws for a character that no font has, its box.
GLYPHS_NOT_BOXES = """
const pre = document.querySelector('#reports .panel .stdout');
const font = '32px ' + getComputedStyle(pre).fontFamily;
const characters = new Set();
for (const shown of document.querySelectorAll('#reports .panel .stdout'))
  for (const character of shown.textContent) if (character.codePointAt(0) > 0x7e) characters.add(character);
await document.fonts.load(font, Array.from(characters).join(''));
const canvas = new OffscreenCanvas(48, 48);
const context = canvas.getContext('2d', { willReadFrequently: true });
const drawn = (character) => {
  context.clearRect(0, 0, 48, 48);
  context.font = font;
  context.fillStyle = '#000';
  context.fillText(character, 4, 36);
  return context.getImageData(0, 0, 48, 48).data.filter((value, at) => at % 4 === 3).join(',');
};
const box = drawn(String.fromCodePoint(0x10fffd));
const blank = drawn(' ');
return Array.from(characters).filter((character) => {
  const ink = drawn(character);
  return ink === box || (ink === blank && character !== '\\u00a0');
}).map((character) => 'U+' + character.codePointAt(0).toString(16).toUpperCase());
"""


# Every character beyond ASCII that the reports show.
SHOWN_CHARACTERS = """
const characters = new Set();
for (const shown of document.querySelectorAll('#reports .panel .stdout'))
  for (const character of shown.textContent) if (character.codePointAt(0) > 0x7e) characters.add(character);
return Array.from(characters);
"""


def embedded_characters(page):
    """The characters of the fonts that the page carries in its style."""
    from fontTools.ttLib import TTFont
    with open(page, encoding="utf-8") as html:
        fonts = re.findall(r"url\(data:font/otf;base64,([A-Za-z0-9+/=]+)\)", html.read())
    characters = set()
    for font in fonts:
        characters.update(chr(point) for point in TTFont(io.BytesIO(base64.b64decode(font))).getBestCmap())
    return characters


class Glyphs:
    """Art and control codes, in the upper case and graphics set and the lower and upper case set."""

    def petscii(self):
        self.step("PETSCII drawn with glyphs, not boxes, in both character sets")
        names = ["art.d64", "petscii-art.d64", "petscii-art.prg"]
        panels = {p["name"]: p for p in self.compare(names, [])}
        self.check("\u2502\u2597\u2596\u259d\u2598\u259a\u2583\u2582\U0001fb82\U0001fb83\U0001fb7f\U0001fb8f"
                   in panels["art.d64"]["stdout"], "the blocks of art.d64")
        self.check('PRINT "{CLR}{RED}\u2660HELLO"' in panels["petscii-art.prg"]["stdout"], "the listing's names")
        boxes = self.browser.js(GLYPHS_NOT_BOXES)
        self.check(boxes == [], f"glyphs drawn as boxes: {boxes}")
        # The page's own font has them all, whatever fonts the machine has.
        carried = embedded_characters(self.args.page)
        self.check(len(carried) > 150, f"the page carries a font of {len(carried)} characters")
        every_file = set(self.browser.js(SHOWN_CHARACTERS))
        self.compare(sorted(os.listdir(self.folder)), [])
        every_file |= set(self.browser.js(SHOWN_CHARACTERS))
        missing = sorted(f"U+{ord(c):04X}" for c in every_file - carried)
        self.check(not missing, f"characters that the page's font lacks: {missing}")
        self.compare(names, [])
        self.browser.js("document.getElementById('lower-upper').click();")
        panels = {p["name"]: p for p in self.panels(len(names))}
        self.check('0 "iS c64          " ar 2a' in panels["petscii-art.d64"]["stdout"], "the lower and upper case set")
        self.check('PRINT "{CLR}{RED}Ahello"' in panels["petscii-art.prg"]["stdout"], "a shifted A in that set")
        self.check("\U0001fb96\U0001fb96" in panels["petscii-art.d64"]["stdout"], "its checker board fill")
        boxes = self.browser.js(GLYPHS_NOT_BOXES)
        self.check(boxes == [], f"glyphs drawn as boxes in the lower and upper case set: {boxes}")
        missing = sorted(f"U+{ord(c):04X}" for c in set(self.browser.js(SHOWN_CHARACTERS)) - carried)
        self.check(not missing, f"characters of the lower and upper case set that the page's font lacks: {missing}")
        self.browser.js("document.getElementById('lower-upper').click();")
        self.panels(len(names))
