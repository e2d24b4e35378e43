#!/usr/bin/env python3
"""axe-core's accessibility audit of the web page, in headless Chromium or
Firefox, light and dark, empty and with reports: no violations. axe-core
comes from npm (web/install_axe.cmake); where the build could not install
it, the test says so and is skipped."""
import os
import sys

import session


def audit_in(browser):
    def audit(checks, scratch):
        if browser == "chromium":
            from browser import Chromium
            starts = [lambda: Chromium(scratch)]
        else:
            # Firefox takes its colour scheme when it starts: once in each.
            from firefox import Firefox
            starts = [lambda colours=colours: Firefox(scratch, colours) for colours in ("light", "dark")]
        for start in starts:
            checks.browser = start()
            try:
                checks.browser.open("file://" + os.path.abspath(checks.args.page))
                checks.audit()
            finally:
                checks.browser.close()
    return audit


def main():
    args = session.arguments("browser", "axe")
    if not os.path.isfile(args.axe):
        print(f"skipped: axe-core is not installed ({args.axe} is missing). The build installs it with npm "
              "(Debian's npm) from the npm registry or npm's cache, and says why it could not.")
        return session.SKIPPED
    with open(args.axe, encoding="utf-8") as axe:
        args.axe_source = axe.read()
    return session.run(f"axe-core's audit in {args.browser.capitalize()}", audit_in(args.browser), args)


sys.exit(main())
