"""Zoom: the keys and Ctrl+wheel step the whole page; the level is kept.

A 200 × 100 pixel block on the page shows the zoom: at 125 % it is 250 pixels
wide on the screen.
"""

import configparser
import os
import shutil
import tempfile
import unittest

import harness
from harness import Browser, Page, Proxy, Settings

WIDTH = 200


class Zoom(unittest.TestCase):
    def setUp(self):
        self.config = tempfile.mkdtemp(prefix="trelvane-zoom-")
        self.addCleanup(shutil.rmtree, self.config, True)
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(Settings.home_page, Page(title="首页", body=(
            '<div role="img" aria-label="方块" style="width:%dpx;height:100px;background:#c33"></div>'
            '<p>订单列表</p>' % WIDTH)))

    def start(self):
        browser = Browser(self.proxy, env={"XDG_CONFIG_HOME": self.config}).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption("首页 - Trelvane")
        browser.focus()
        return browser

    def block_width(self, browser):
        block = browser.find_in_page(lambda a: harness.name(a) == "方块", title="首页",
                                     what="the block")
        return harness.extents(block)[2]

    def wait_zoom(self, browser, percent):
        want = WIDTH * percent // 100
        harness.wait_until(lambda: abs(self.block_width(browser) - want) <= 1, 10,
                           what=lambda: "the block %d px wide (%d %%); it is %d px"
                           % (want, percent, self.block_width(browser)))

    def wheel(self, browser, button):
        """Turns the mouse wheel over the page with Ctrl held (4 up, 5 down)."""
        x, y, w, h = harness.extents(browser.web_document(title="首页"))
        harness.xdotool("mousemove", x + w // 2, y + h // 2)
        harness.xdotool("keydown", "ctrl")
        try:
            harness.xdotool("click", button)
        finally:
            harness.xdotool("keyup", "ctrl")

    def profile_level(self):
        profile = configparser.ConfigParser(interpolation=None)
        profile.read(os.path.join(self.config, "Local AppWizard-Generated Applications",
                                  "Trelvane.ini"), encoding="utf-8")
        return profile.get("Settings", "ZoomLevel", fallback=None)

    def test_zoom_steps_and_is_kept_across_a_restart(self):
        browser = self.start()
        self.wait_zoom(browser, 100)
        steps = [
            (lambda: browser.key("ctrl+plus"), 110),
            (lambda: browser.key("ctrl+equal"), 125),
            (lambda: browser.key("ctrl+minus"), 110),
            (lambda: browser.key("ctrl+0"), 100),
            (lambda: browser.key("ctrl+minus"), 90),
            (lambda: self.wheel(browser, 4), 100),
            (lambda: self.wheel(browser, 4), 110),
            (lambda: self.wheel(browser, 5), 100),
        ] + [(lambda: browser.key("ctrl+plus"), level) for level in (110, 125, 150, 175, 200, 250, 300, 300)] \
          + [(lambda: browser.key("ctrl+minus"), level) for level in (250, 200, 175, 150, 125)]
        for n, (step, level) in enumerate(steps):
            with self.subTest(step=n, level=level):
                step()
                self.wait_zoom(browser, level)
        harness.screenshot(harness.artifact("zoom-125.png"))
        self.assertEqual(browser.caption(), "首页 - Trelvane")

        browser.close()
        self.assertEqual(browser.wait_exit(), 0)
        self.assertEqual(self.profile_level(), "125")

        again = self.start()
        self.wait_zoom(again, 125)
        again.key("ctrl+0")
        self.wait_zoom(again, 100)


if __name__ == "__main__":
    harness.main()
