"""Starts headless Chromium under Selenium for the page's test and its
benchmark, and drives the page as a user would."""
import base64
import os
import shutil

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from screenshots import png_pixels
from reports import COUNT_FINISHED, READ_PANELS

# The keys the checks press, by their names in the DOM.
KEYS = {"PageDown": Keys.PAGE_DOWN, "PageUp": Keys.PAGE_UP, "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN,
        "Home": Keys.HOME, "End": Keys.END, "Enter": Keys.ENTER, "Tab": Keys.TAB}


def find(setting, *names):
    found = os.environ.get(setting) or next(filter(None, map(shutil.which, names)), None)
    if not found:
        raise SystemExit(f"no {names[0]} on PATH; set {setting}")
    return found


def start_chromium(scratch):
    """Chromium with an empty profile in the test's scratch folder (see
    session.py) and nothing that talks to the network in the background;
    downloads land in the scratch folder's."""
    downloads = scratch.downloads
    options = Options()
    options.binary_location = find("PETPEEK_CHROMIUM", "chromium", "chromium-browser")
    profile = scratch.profile("chromium")
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1280,900", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # Chromium refuses to start as root with its sandbox on.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads, "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(find("PETPEEK_CHROMEDRIVER", "chromedriver"), env=scratch.environment)
    driver = webdriver.Chrome(service=service, options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    driver.set_script_timeout(120)
    driver.profile_folder = profile
    return driver


def stop_chromium(driver):
    driver.quit()
    shutil.rmtree(driver.profile_folder, ignore_errors=True)


def choose_mode(driver, mode, address=None):
    """Sets the mode (auto, force, address) and the address as a user would."""
    if address is not None:
        driver.find_element(By.CSS_SELECTOR, 'input[value="address"]').click()
        field = driver.find_element(By.ID, "address")
        field.clear()
        field.send_keys(address)
    driver.find_element(By.CSS_SELECTOR, f'input[value="{mode}"]').click()


def hand_files(driver, paths, field="files"):
    """Gives the file input the files, as choosing them in the dialog does."""
    element = driver.find_element(By.ID, field)
    driver.execute_script("arguments[0].value = ''", element)
    element.send_keys("\n".join(paths))


def finished_panels(driver, count, timeout=120):
    """Waits until count panels have finished and returns them."""
    WebDriverWait(driver, timeout, poll_frequency=0.02).until(
        lambda driver: driver.execute_script(COUNT_FINISHED) == [count, count])
    return driver.execute_script(READ_PANELS)


class Chromium:
    """The driver that the shared checks use, over Selenium and CDP."""

    # Enter on a focused button clicks it, as for a person at the keyboard.
    presses_buttons = True

    def __init__(self, scratch):
        self.driver = start_chromium(scratch)

    def open(self, url):
        self.driver.get(url)

    def js(self, body):
        done = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            f"(async () => {{ {body}\n}})().then((value) => done([true, value === undefined ? null : value]),"
            " (error) => done([false, String(error && error.stack || error)]));")
        if not done[0]:
            raise RuntimeError(done[1])
        return done[1]

    def hand_files(self, paths):
        if any("\n" in path for path in paths):
            # Selenium takes a newline for the end of a path; DevTools takes a list.
            self.driver.execute_script("document.getElementById('files').value = ''")
            root = self.driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
            node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": "#files"})["nodeId"]
            self.driver.execute_cdp_cmd("DOM.setFileInputFiles", {"files": paths, "nodeId": node})
        else:
            hand_files(self.driver, paths)

    def hand_folder(self, path):
        hand_files(self.driver, [path], "folder")

    def choose_mode(self, mode, address=None):
        choose_mode(self.driver, mode, address)

    def keys(self, names):
        ActionChains(self.driver).send_keys(*[KEYS[name] for name in names]).perform()

    def width(self, pixels, height=800):
        if pixels is None:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        else:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": pixels, "height": height, "deviceScaleFactor": 1, "mobile": True})

    def scheme(self, name):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": name}]})
        return True

    def drop_files(self, paths):
        """Drags the files from the desktop onto the page."""
        for kind in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {
                "type": kind, "x": 200, "y": 150,
                "data": {"items": [], "files": paths, "dragOperationsMask": 1}})

    def screenshot(self, left, top, width, height, keep=None):
        """What the window shows in the box, given as getBoundingClientRect
        gives it; the screenshot's box is on the page, so the scroll is added.
        Kept as a PNG file where keep names one."""
        scrolled = self.js("return [scrollX, scrollY]")
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left + scrolled[0], "y": top + scrolled[1], "width": width, "height": height, "scale": 1}})
        data = base64.b64decode(shot["data"])
        if keep:
            with open(keep, "wb") as file:
                file.write(data)
        return png_pixels(data)

    def close(self):
        stop_chromium(self.driver)
