"""The room a bar below the page gives back when it closes shows the page's
background at once, in the main window and in a pop-up, painted directly (no
compositing manager) or composited: never black, never what the bar left.

A page's process can be too busy to paint the page at its new size for a
while (a heavy page, a loaded machine); the tests stand for that by stopping
the page's processes while the bar closes."""

import contextlib
import os
import signal
import subprocess
import unittest

import harness
import pyatspi
from harness import Page, Proxy, Settings
from test_painting import Compositor
from trelvane_test.procs import child_processes, process_name

# The engine's background behind a page that sets none: the page's own.
WHITE = "#FFFFFF"
BODY = '<a href="/pop-up" target="_blank" style="font-size:24px">小窗口</a>'

# (the bar, the keys that open it, the key or close button that closes it, in pop-ups too)
BARS = [
    ("find", "ctrl+f", "Escape", True),
    ("address", "ctrl+l", "Escape", True),
    ("history", "ctrl+h", "关闭历史记录栏", True),
    ("downloads", "ctrl+shift+y", "关闭下载栏", False),
]


def colours(png, rect):
    """{"#RRGGBB": pixels} in RECT (x, y, width, height) of the screenshot."""
    x, y, w, h = rect
    out = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-alpha", "off", "-depth", "8", "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, check=True).stdout
    counts = {}
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        colour = next((w.upper() for w in rest.split() if w.startswith("#") and len(w) == 7), None)
        if colour:
            counts[colour] = counts.get(colour, 0) + int(count)
    return counts


@contextlib.contextmanager
def pages_stopped(browser):
    """The browser's page processes stopped while the block runs."""
    pids = [p for p in child_processes(browser.pid) if process_name(p).startswith("WebKitWebProces")]
    assert pids, "no page process of the browser"
    for pid in pids:
        os.kill(pid, signal.SIGSTOP)
    try:
        yield
    finally:
        for pid in pids:
            os.kill(pid, signal.SIGCONT)


class PageBarBand(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        site = "/".join(Settings.home_page.split("/")[:3])
        self.proxy.add(Settings.home_page, Page(title="首页", body=BODY))
        self.proxy.add(site + "/pop-up", Page(title="小窗", body="<p>小窗</p>"))

    @staticmethod
    def page(window, title):
        return harness.wait_until(lambda: next(
            (a for a in harness.descendants(window, prune=harness.in_web_content)
             if harness.role(a) == pyatspi.ROLE_DOCUMENT_WEB and harness.name(a) == title), None),
            10, what="the page %r" % title)

    @staticmethod
    def bar_widget(window, name):
        """What is named NAME below the page while it is on screen, else None."""
        return next((a for a in harness.descendants(window, prune=harness.in_web_content)
                     if harness.name(a) == name and harness.is_showing(a)), None)

    def check_bands(self, browser, window, title, wid, shot):
        full = harness.extents(self.page(window, title))
        for bar, keys, close, in_pop_ups in BARS:
            if wid and not in_pop_ups:
                continue
            with self.subTest(bar=bar, window=shot):
                browser.focus(wid)
                browser.key(keys)
                shrunk = harness.wait_until(
                    lambda: (lambda e: e if e[3] < full[3] - 4 else None)(harness.extents(self.page(window, title))),
                    10, what="the page to make room for the %s bar" % bar)
                harness.screenshot(harness.artifact("%s-%s-bar-open.png" % (shot, bar)))
                top = shrunk[1] + shrunk[3]
                # the band, clear of the window's edges and the page's scroll bar
                band = (full[0] + 8, top, full[2] - 40, full[1] + full[3] - top - 2)
                whole = {WHITE: band[2] * band[3]}
                path = harness.artifact("%s-%s-bar-closed.png" % (shot, bar))
                with pages_stopped(browser):
                    if close.startswith("关闭"):
                        browser.click(harness.wait_until(lambda: self.bar_widget(window, close), 10, what=close))
                    else:
                        browser.key(close)
                    # what the window paints once the bar has gone, of one colour
                    seen = harness.wait_until(lambda: (lambda c: c if len(c) == 1 else None)(
                        colours(harness.screenshot(path), band)), 10,
                        what="the band painted over once the %s bar has gone" % bar)
                    self.assertEqual(seen, whole, "the band the %s bar left (%s)" % (bar, path))
                harness.wait_until(lambda: harness.extents(self.page(window, title))[3] >= full[3], 10,
                                   what="the page to take back the %s bar's room" % bar)
                harness.wait_until(lambda: colours(harness.screenshot(path), band) == whole, 10,
                                   what="the page itself in the band")

    def check_windows(self, shot):
        browser = harness.start_browser(self, self.proxy, "首页 - Trelvane")
        self.check_bands(browser, browser.main_window(), "首页", None, shot + "-main")
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "小窗口", title="首页"))
        (wid, _), = browser.wait_popups(lambda p: [c for _, c in p] == ["小窗 - Trelvane"], what="the pop-up")
        self.check_bands(browser, browser.popup_window("小窗 - Trelvane"), "小窗", wid, shot + "-pop-up")

    def test_painted_directly(self):
        self.assertFalse(harness.compositing_manager_running())
        self.check_windows("direct")

    def test_composited(self):
        with Compositor():
            self.check_windows("composited")


if __name__ == "__main__":
    harness.main()
