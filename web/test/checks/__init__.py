"""The checks that the page must pass in every browser, written once against
a small driver (Chromium under Selenium, Firefox over WebDriver BiDi), one
module a feature; page_test.py, firefox_test.py and audit_test.py run them.

    page.py         the steps every check takes: files handed over, panels
                    read, each compared with petpeek, Save's downloads
    panels.py       one file's panel and its options, Save and Save all
    glyphs.py       PETSCII in the page's own font, in both character sets
    file_list.py    the file list, the keyboard, the filter, the focus ring
    layout.py       long lines and the phone's screen
    folders.py      a folder picked or dropped
    archives.py     zips and the preview tests' archives, hostile ones too
    bombs.py        the images that once exhausted memory or time
    held.py         what the page holds of a disk's or an archive's reports
    progress.py     progress and Cancel
    served.py       the page over http, installed, then offline
    audit.py        axe-core
    images.py       what the panel of an image that holds files offers
    extra_files.py  files beyond the samples and fixtures
    formats/        one module for each format whose files a panel opens

A new format's checks go in formats/, a module of its own (see
formats/__init__.py): both browsers run every module there, after the
checks above. The checks of a new feature of the page go in the module of
its feature, or a new module here whose class Checks takes in below, with
its place in common()."""
from checks import formats
from checks.archives import Archives
from checks.audit import Audit
from checks.bombs import Bombs
from checks.extra_files import write_extra_files
from checks.file_list import FileList
from checks.folders import Folders
from checks.glyphs import Glyphs
from checks.held import Held
from checks.images import Images
from checks.layout import Layout
from checks.page import Page
from checks.panels import Panels
from checks.progress import Progress
from checks.served import Offline

__all__ = ["Checks", "write_extra_files"]


class Checks(Page, Panels, Glyphs, FileList, Layout, Folders, Archives, Bombs, Held, Progress, Offline, Audit, Images):
    """Every check, on one driver; the runners call them in their order."""

    def common(self):
        """The checks that both browsers run alike, once the files are in."""
        self.c64_view()
        self.petscii()
        self.marks()
        self.option_names()
        self.save_all()
        self.option_modes()
        self.wide_lines()
        self.keyboard()
        self.filter()
        self.adding_and_clearing()
        self.unreadable()
        self.hostile_archives()
        self.bombs()
        self.container_bombs()
        self.held_reports()
        formats.run(self)
