"""The page at a phone's width: long lines scrolled to their last characters,
and the status and the first names in view, as drawn."""
import os

from reports import petpeek_says


class Layout:
    """The page on a narrow screen."""

    def wide_lines(self):
        self.step("long lines at 375 px, scrolled into view")
        self.browser.width(375)
        self.compare(["long-line.prg", "worked.t64"], [])
        for name in ("long-line.prg", "worked.t64"):
            out = petpeek_says(self.args.petpeek, self.folder, [], name)[0].decode("latin-1")
            longest = max(out.split("\n"), key=len)
            seen = self.browser.js(f"""
                const pre = Array.from(document.querySelectorAll('#reports .panel'))
                  .find((p) => p.querySelector('h2').textContent === {name!r}).querySelector('.stdout');
                pre.scrollIntoView();
                pre.scrollLeft = pre.scrollWidth;
                await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
                const text = pre.textContent;
                const line = {longest!r};
                const end = text.indexOf(line) + line.length;
                let node = null, offset = end - 1;
                for (const block of pre.querySelectorAll('.block')) {{
                  const length = block.firstChild.length;
                  if (offset < length) {{ node = block.firstChild; break; }}
                  offset -= length;
                }}
                const range = document.createRange();
                range.setStart(node, offset);
                range.setEnd(node, offset + 1);
                const box = range.getBoundingClientRect();
                const frame = pre.getBoundingClientRect();
                const x = box.left + box.width / 2, y = box.top + box.height / 2;
                const inside = x > frame.left && x < frame.left + pre.clientWidth && y > frame.top
                  && y < frame.top + pre.clientHeight;
                // What is drawn at the character's place is its block.
                const hit = document.elementFromPoint(x, y);
                const read = hit === node.parentElement ? node.data[offset] : null;
                return {{ inside, read, scrolled: pre.scrollLeft > 0, width: window.innerWidth }};""")
            self.check(seen["inside"] and seen["scrolled"] and seen["read"] and seen["read"].endswith(longest[-1]),
                       f"{name}: the end of its longest line {longest[-12:]!r} is scrolled into view: {seen}")
        self.browser.width(None)

    def phone_layout(self, keep=None):
        """On a small phone's screen, 375 by 667 pixels, once files are
        chosen, the status and the first names of the file list are in view,
        unscrolled, as drawn."""
        self.step("the phone layout, in a screenshot")
        self.browser.width(375, 667)
        names = sorted(n for n in os.listdir(self.folder) if n not in ("code-64k.bin",))[:30]
        self.compare(names, [])
        self.browser.js("scrollTo(0, 0); document.activeElement.blur();")
        boxes = self.browser.js("""
            const box = (element) => { const r = element.getBoundingClientRect();
              return [r.left, r.top, r.width, r.height]; };
            return { width: innerWidth, height: innerHeight, scrolled: scrollY,
                     notice: box(document.getElementById('notice')),
                     rows: Array.from(document.querySelectorAll('#file-list li a'), box).slice(0, 3) };""")
        width, height = boxes["width"], boxes["height"]
        shot_width, shot_height, pixel = self.browser.screenshot(0, 0, width, height, keep)
        inside = lambda b: b[0] >= 0 and b[1] >= 0 and b[0] + b[2] <= width and b[1] + b[3] <= height
        self.check(inside(boxes["notice"]) and all(inside(row) for row in boxes["rows"]) and len(boxes["rows"]) == 3,
                   f"the status and three names in view at 375 by 667 px: {boxes}")

        # Drawn there: dark text in the status line, the link colour in each row.
        def drawn(b, near):
            return any(near(pixel(x, y)) for x in range(int(b[0]), min(int(b[0] + b[2]), shot_width))
                       for y in range(int(b[1]), min(int(b[1] + b[3]), shot_height)))
        dark = lambda rgb: max(rgb) < 90
        accent = lambda rgb: all(abs(a - b) < 50 for a, b in zip(rgb, (0x1A, 0x5F, 0xD0)))
        if inside(boxes["notice"]):
            self.check(drawn(boxes["notice"], dark), "the status is drawn in view")
        for row in boxes["rows"]:
            if inside(row):
                self.check(drawn(row, accent), f"a name in the list is drawn in view at {row}")
        self.browser.width(None)
