"""Drives the real trelvane binary the way a person would, for the e2e tests.

Everything here expects to run inside scripts/sandbox: a private Xvfb, a D-Bus
session with the accessibility bus, and a network namespace with only loopback.

- ``Proxy``: a loopback HTTP server that the browser uses as its http_proxy
  (trelvane_test.server, shared with the benchmark).  It records every request
  (method and absolute URL) and answers each URL with a small HTML page whose
  title is unique to that URL, or with a fixture page.
- ``Browser``: starts the binary in its own working directory with the proxy in
  its environment, finds its windows over AT-SPI and X, and always ends it.
- Helpers on ``Browser`` read the caption, menus and their enabled states, the
  status bar and message boxes, and drive menus and keys with xdotool.

The parts live in harness_parts (one job each) and the accessibility helpers
in trelvane_test.atspi; this module gathers them under the names the tests use.

Waits are driven by events (AT-SPI events, ``xprop -spy`` lines, requests seen by
the proxy) with a deadline; where an event may be missed the condition is also
checked again a few times a second until the deadline.
"""

import argparse
import os
import shutil
import sys
import tempfile
import unittest

# harness_parts puts tests/support (trelvane_test) on sys.path.
from harness_parts.access import BrowserAccess
from harness_parts.bars import BrowserBars, is_showing_popup
from harness_parts.desktop import DesktopHandlers
from harness_parts.devices import BrowserInput
from harness_parts.process import BrowserProcess
from harness_parts.profile import Profile
from harness_parts.proxy import REPORT_HOST, Proxy, default_title, painted_script, report_script
from harness_parts.settings import APP_SUFFIX, POPUP_ROLE, UNTITLED_CAPTION, Settings, artifact
from harness_parts.windows import BrowserWindows
from harness_parts.xtools import (Clipboard, close_window, compositing_manager_running, screenshot,
                                  window_role, xdotool)
from trelvane_test.atspi import (DEFAULT_TIMEOUT, children, descendants, extents, in_web_content,
                                 is_enabled, is_showing, name, role, states, text_of, wait_until)
from trelvane_test.cmake_cache import read_cmake_cache
from trelvane_test.server import Page

# What the tests use, by the names they use.
__all__ = [
    "APP_SUFFIX", "UNTITLED_CAPTION", "REPORT_HOST", "DEFAULT_TIMEOUT", "POPUP_ROLE",
    "Settings", "main", "artifact",
    "Proxy", "Page", "default_title", "painted_script", "report_script",
    "role", "name", "states", "is_enabled", "is_showing", "children", "descendants", "extents",
    "text_of", "in_web_content", "wait_until",
    "xdotool", "compositing_manager_running", "close_window", "download_folder", "screenshot",
    "window_role", "Clipboard", "Profile",
    "Browser", "start_browser", "is_showing_popup", "menu_keys", "send_keys",
    "DesktopHandlers", "PageWindowsTest",
]


def main():
    """Entry point of a test file: reads our options, hands the rest to unittest."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", default=os.environ.get(
        "TRELVANE_BINARY", os.path.join(root, "build", "trelvane")))
    parser.add_argument("--home-page", default=os.environ.get("TRELVANE_HOME_PAGE"))
    parser.add_argument("--contact-email", default=os.environ.get("TRELVANE_CONTACT_EMAIL"))
    parser.add_argument("--artifacts", default=os.environ.get("TRELVANE_E2E_ARTIFACTS"))
    opts, rest = parser.parse_known_args()
    Settings.binary = os.path.abspath(opts.binary)
    build_dir = os.path.dirname(Settings.binary)
    cache = read_cmake_cache(build_dir)
    Settings.build = cache
    Settings.home_page = opts.home_page or cache.get("TRELVANE_HOME_PAGE") or "http://www.baidu.com/"
    Settings.contact_email = opts.contact_email or cache.get("TRELVANE_CONTACT_EMAIL")
    Settings.artifacts = os.path.abspath(opts.artifacts or os.path.join(build_dir, "e2e-artifacts"))
    os.makedirs(Settings.artifacts, exist_ok=True)
    if not os.access(Settings.binary, os.X_OK):
        sys.exit("no executable at %s (build first, or pass --binary)" % Settings.binary)
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under scripts/sandbox")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, warnings=False)


def download_folder(test, name, prefix="trelvane-downloads-"):
    """A download folder NAME of the test's own, gone when the test ends:
    (its path, the environment that makes it the user's download folder)."""
    top = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, top, True)
    config = os.path.join(top, "config")
    os.makedirs(config)
    folder = os.path.join(top, name)
    os.makedirs(folder)
    with open(os.path.join(config, "user-dirs.dirs"), "w", encoding="utf-8") as f:
        f.write('XDG_DOWNLOAD_DIR="%s"\n' % folder)
    return folder, {"XDG_CONFIG_HOME": config}



class Browser(BrowserProcess, BrowserAccess, BrowserWindows, BrowserInput, BrowserBars):
    """The trelvane binary under test.

        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(...)

    Starts the binary with ARGS in a fresh working directory, with the proxy as
    its http_proxy; on leaving, ends it (if it is still running) and its helpers.

    Its parts, by job: BrowserProcess (start, end, exit), BrowserAccess (the
    program, its main window and its page on the accessibility bus),
    BrowserWindows (caption, dialogs, pop-up windows), BrowserInput (keys and
    pointer), BrowserBars (menus, toolbar, status bar).
    """


# ---------------------------------------------------------------------------
# A fast keyboard path for long runs (test_soak.py).  Their memory figures
# and process trees are memory_kb and child_processes, from trelvane_test.


def start_browser(test, proxy, caption, **kwargs):
    """A Browser (KWARGS as Browser takes them) for TEST, ended when the test
    ends, once its caption is CAPTION and it has the focus."""
    browser = Browser(proxy, **kwargs).__enter__()
    test.addCleanup(browser.__exit__, None, None, None)
    browser.wait_caption(caption)
    browser.focus()
    return browser

class PageWindowsTest(unittest.TestCase):
    """A test of the windows and programs a page opens: the desktop's handlers
    of its own for the class (``self.handlers``, DesktopHandlers), a proxy for
    each test, and the browser started on a home page of the test's with
    HOME_HEADERS."""

    HOME_HEADERS = {}

    @classmethod
    def setUpClass(cls):
        cls.handlers = DesktopHandlers()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.handlers.dir, ignore_errors=True)

    def setUp(self):
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body, head="", **kwargs):
        """Starts the browser (KWARGS as Browser takes them) on a home page with BODY."""
        self.proxy.add(self.home, Page(title="首页", head=head, body=body, headers=self.HOME_HEADERS))
        browser = Browser(self.proxy, **kwargs).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption("首页 - Trelvane")
        return browser

    def click(self, browser, label):
        """Clicks what is named LABEL in the main window's page, with the main window on top."""
        browser.focus()
        browser.click(browser.find_in_page(lambda a: name(a) == label, title="首页",
                                           what="%r in the page" % label))


def menu_keys(menu_index, item_index):
    """The keys that choose item ITEM_INDEX (from 0) of the top-level menu MENU_INDEX
    (from 0) with every menu closed: F10 opens the first menu with no item selected,
    Right moves along the menu bar, the first Down selects the first item."""
    return ["F10"] + ["Right"] * menu_index + ["Down"] * (item_index + 1) + ["Return"]


def send_keys(keys, delay_ms=12):
    """Presses KEYS in one xdotool call, without waiting on the accessibility bus;
    the caller confirms their effect in another way (requests the proxy sees)."""
    xdotool("key", "--clearmodifiers", "--delay", delay_ms, *keys)
