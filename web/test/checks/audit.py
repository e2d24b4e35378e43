"""axe-core's audit of the page, light and dark, empty and with reports: no
violations."""
import os
import shutil

from hostile_images import write_bombs


class Audit:
    """The accessibility audit, with axe-core's source from the command line."""

    def axe(self, what):
        found = self.browser.js("""
            const result = await axe.run(document, { resultTypes: ['violations'] });
            return result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));""")
        self.check(found == [], f"axe-core, {what}: {found}")

    def audit(self):
        self.step("axe-core, light and dark, empty and with reports")
        self.browser.js(self.args.axe_source + "\nreturn true;")
        made = os.path.join(os.path.dirname(self.folder), "audit-" + os.path.basename(self.folder))
        os.makedirs(made, exist_ok=True)
        write_bombs(made, 2)
        for scheme in ("light", "dark"):
            if not self.browser.scheme(scheme):
                print(f"  (no {scheme} scheme in this browser)")
                continue
            dark = self.browser.js("return matchMedia('(prefers-color-scheme: dark)').matches")
            self.check(dark == (scheme == "dark"), f"the page is in the {scheme} scheme")
            self.clear()
            self.browser.js("document.getElementById('notice').textContent = '';")
            self.axe(f"{scheme}, empty")
            # A zip of two hostile tapes: one report cut, one member not run.
            self.browser.hand_files([self.path(n) for n in ("hostile.sid", "empty.prg", "sample.d64")]
                                    + [os.path.join(made, "tapes.zip")])
            self.panels(6)
            self.axe(f"{scheme}, with reports")
        self.browser.scheme("light")
        shutil.rmtree(made)
