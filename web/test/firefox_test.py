#!/usr/bin/env python3
"""The web page in headless Firefox, opened from file:// and driven over
WebDriver BiDi, which Firefox speaks itself, through the same checks as in
Chromium: every panel must show what petpeek-show prints in a UTF-8 locale
for the same file and options, Save and Save all give petpeek's bytes, and
nothing may reach the console as an error."""
import os

from firefox import Firefox
import session


def checks_in_firefox(checks, scratch):
    checks.browser = firefox = Firefox(scratch)
    try:
        firefox.width(1280)
        firefox.open("file://" + os.path.abspath(checks.args.page))
        checks.every_file()
        checks.common()
        tree = checks.make_tree()
        checks.folder_drop(tree)
        checks.zips()
        checks.limits()
        checks.progress_and_cancel()
        checks.phone_layout()
        checks.offline()
        checks.check(not firefox.console_errors, f"console errors: {firefox.console_errors}")
    finally:
        firefox.close()


session.main("web page in Firefox", checks_in_firefox)
