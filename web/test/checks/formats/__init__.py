"""The page's checks of each format whose files a panel opens, one module a
format (or a family, such as the disks of every drive), run in both browsers.

A new format's checks go in a module of its own here, NAME.py, that
defines run(checks), as tapes_and_zipped_disks.py does: it builds its files
from the format's document (never from petpeek's code), hands them to the
page and checks each panel against petpeek-show on the same file, with the
steps of page.py (compare, panels, check) and, for an image that holds
files, its buttons and their panels (images.py). Nothing else need change:
every module here runs, in the order of the modules' names, after the
other checks of common() in checks/__init__.py."""
import importlib
import pkgutil


def modules():
    """Every format's module here, by name."""
    return [importlib.import_module(f"{__name__}.{found.name}")
            for found in sorted(pkgutil.iter_modules(__path__), key=lambda found: found.name)]


def run(checks):
    for module in modules():
        module.run(checks)
