"""The page's checks of each format whose files a panel opens, one module a
format (or a family, such as the disks of every drive), run in both browsers.

A new format's checks go in a module of its own here, NAME.py, which
defines run(checks): it builds its files from the format's document (never
from petpeek's code), hands them to the page and checks each panel against
petpeek-show on the same file, with checks's steps (page.py) and an
image's buttons and panels (images.py). Nothing else is to be changed:
every module here runs, in the order of the modules' names, after the
other checks of checks.common()."""
import importlib
import pkgutil


def modules():
    """Every format's module here, by name."""
    return [importlib.import_module(f"{__name__}.{found.name}")
            for found in sorted(pkgutil.iter_modules(__path__), key=lambda found: found.name)]


def run(checks):
    for module in modules():
        module.run(checks)
