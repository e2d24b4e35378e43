"""A long run: its progress in words and a bar, Cancel stopping it, and
Cancel while a zip is still being opened."""
import io
import os
import re
import time
import zipfile

from reports import READ_PANELS, petpeek_says


# Members enough that the run is still going when the first count shows:
# the words change once a second, and a fast machine runs about 1,500
# members in that second.
MEMBERS = 6000


class Progress:
    """A zip of 6,000 programs, run and cancelled."""

    def progress_and_cancel(self):
        """A zip of 6,000 programs: while it runs, "N of 6,001 done", its
        words changed at most once a second; Cancel leaves the reports made,
        marks the rest cancelled, and nothing is made after it."""
        self.step(f"progress and Cancel, in a zip of {MEMBERS:,} programs")
        program = open(self.path("hello.prg"), "rb").read()
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as out:
            for n in range(MEMBERS):
                out.writestr(f"{n:04}.prg", program)
        with open(self.path("many.zip"), "wb") as file:
            file.write(buffer.getvalue())
        self.clear()
        # The page's own clock stamps each change of the words, as it
        # happens: a busy machine can delay the page's timers, never bring
        # two changes closer together in it.
        self.browser.js("""window.progressChanges = [];
            new MutationObserver(() => window.progressChanges.push(
                [performance.now(), document.getElementById('progress').textContent]))
              .observe(document.getElementById('progress'), { childList: true, characterData: true, subtree: true });""")
        self.browser.hand_files([self.path("many.zip")])
        seen, at_cancel = [], None
        deadline = time.time() + 60
        while time.time() < deadline:
            text, bar, hidden = self.browser.js("""const bar = document.getElementById('progress-bar');
                return [document.getElementById('progress').textContent, [bar.value, bar.max],
                        document.getElementById('run').hidden];""")
            if not seen or text != seen[-1]:
                seen.append(text)
            # The zip's own panel, its list, and its members.
            done = re.fullmatch(r"([\d,]+) of " + f"{MEMBERS + 1:,}" + r" done", text)
            if done and not hidden and 0 < int(done[1].replace(",", "")) < MEMBERS + 1:
                self.check(bar[1] == MEMBERS + 1 and bar[0] >= int(done[1].replace(",", "")), f"the progress bar: {bar}")
                self.browser.js("document.getElementById('cancel').focus(); document.getElementById('cancel').click();")
                at_cancel = int(done[1].replace(",", ""))
                break
            if hidden and len(seen) > 1:
                break
            time.sleep(0.02)
        self.check(at_cancel is not None, f"the progress seen before the run ended: {seen}")
        # The words change at most once a second (a screen reader speaks them).
        # Between the counts: the words before the first one come at the
        # start, the first count as soon as there is one.
        changes = []
        for stamp, text in self.browser.js("return window.progressChanges;"):
            if re.fullmatch(r"[\d,]+ of " + f"{MEMBERS + 1:,}" + r" done", text) and (not changes or text != changes[-1][1]):
                changes.append((stamp, text))
        gaps = [(later[0] - earlier[0]) / 1000 for earlier, later in zip(changes, changes[1:])]
        self.check(all(gap > 0.8 for gap in gaps), f"the progress changed its words {gaps} s apart: {seen}")
        panels = self.panels(MEMBERS + 1)
        self.check(panels[0]["name"] == "many.zip" and panels[0]["state"] == "done", f"the list: {panels[0]}")
        panels = panels[1:]
        states = [p["state"] for p in panels]
        time.sleep(1)
        again = [p["state"] for p in self.browser.js(READ_PANELS)[1:]]
        made, cancelled = states.count("done"), states.count("cancelled")
        print(f"  Cancel at {at_cancel} of {MEMBERS:,} done: {made} made, {cancelled} cancelled; the progress read {seen}")
        self.check(made + cancelled == MEMBERS and cancelled > 0 and made + 1 >= (at_cancel or 0),
                   f"after Cancel at {at_cancel}: {made} made, {cancelled} cancelled, of {len(states)}")
        self.check(again == states, "nothing was made after Cancel")
        report = petpeek_says(self.args.petpeek, self.folder, [], "hello.prg")[0].decode()
        self.check(all(p["stdout"] == report for p in panels if p["state"] == "done"), "the reports made stay")
        self.check(all(p["message"] == "Cancelled: petpeek did not run on this file." for p in panels
                       if p["state"] == "cancelled"), "the cancelled files say so")
        told = self.browser.js("return [document.getElementById('notice').textContent,"
                               " document.getElementById('run').hidden,"
                               " document.activeElement.closest('#file-list') !== null]")
        self.check(told == [f"{made + 1} reports ready, 0 errors, {cancelled} cancelled", True, True],
                   f"the end of a cancelled run (its words, the box gone, the focus in the file list): {told}")
        # A new choice runs again.
        self.browser.hand_files([self.path("hello.prg")])
        self.check(self.panels(MEMBERS + 2)[-1]["state"] == "done", "a file chosen after Cancel is run")
        # Cancel while the zip is still being opened: the zip is cancelled whole.
        self.clear()
        self.browser.js("""const text = document.getElementById('progress');
            new MutationObserver((_, observer) => {
              if (text.textContent !== 'Opening the chosen files') return;
              observer.disconnect();
              document.getElementById('cancel').click();
            }).observe(text, { childList: true, characterData: true, subtree: true });""")
        self.browser.hand_files([self.path("many.zip")])
        panels = self.panels(1)
        told = self.browser.js("return document.getElementById('notice').textContent")
        self.check([(p["name"], p["state"]) for p in panels] == [("many.zip", "cancelled")]
                   and told == "0 reports ready, 0 errors, 1 cancelled",
                   f"Cancel while opening a zip: {panels}, {told!r}")
        os.remove(self.path("many.zip"))
