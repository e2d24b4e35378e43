"""What a panel of an image that holds files offers, for every such format's
checks (formats/): its files' buttons, the panel each opens, the listed kinds."""
import os

from reports import petpeek_says


class Images:
    """The buttons of an image's files and the panels they open."""

    # The list's kind of each file, by its label.
    LISTED_KINDS = """
        return Object.fromEntries(Array.from(document.querySelectorAll('#file-list li'),
          (item) => [item.querySelector('a').textContent, item.querySelector('.kind').textContent]));"""

    def open_image_file(self, image, at):
        """Clicks the button of the image's file at (from 0) and gives the
        file's panel once it has finished, and its shown command."""
        count = self.browser.js("return document.querySelectorAll('#reports .panel').length")
        self.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {image!r});
            const button = panel.querySelectorAll('.disk-files button')[{at}];
            button.scrollIntoView();
            button.click();""")
        panel = self.panels(count + 1)[-1]
        command = self.browser.js("""
            const panels = document.querySelectorAll('#reports .panel');
            return panels[panels.length - 1].querySelector('.command').textContent;""")
        return panel, command

    def image_buttons(self, image):
        return self.browser.js(f"""
            const panel = Array.from(document.querySelectorAll('#reports .panel'))
              .find((p) => p.querySelector('h2').textContent === {image!r});
            return panel && Array.from(panel.querySelectorAll('.disk-files button'), (b) => b.textContent);""")

    def same_as_entry(self, panel, folder, image, number, label):
        """The panel of file number (from 1) against petpeek-show --entry N
        IMAGE in a UTF-8 locale, byte for byte, with its status."""
        shown, err, status = petpeek_says(self.args.petpeek_show, folder, ["--entry", str(number)], image,
                                          dict(os.environ, LC_ALL="C.UTF-8"))
        self.check(panel["state"] == "done" and panel["stdout"] == shown.decode("utf-8")
                   and panel["stderr"] == err.decode("utf-8") and panel["status"] == status,
                   f"the report of {label}: {panel} for {shown[:200]!r}")
