"""A page in full screen says so and the user can always leave: a notice at
the top names the site for a few seconds each time the page goes full
screen, Escape leaves whatever the page does with its keys, a page that goes
straight back in on the next button press is refused until its next load,
and a pop-up's line saying where its page comes from stays in view. A gallery
that goes full screen on each click keeps working."""

import subprocess
import time
import unittest

import harness
import pyatspi
from harness import Page, Proxy, Settings
from trelvane_test.atspi import find
from test_origin_and_gestures import address_line, button

SHOP = "http://gallery.shop.test/item"
NOTICE = "gallery.shop.test 已全屏显示，按 Esc 键退出"
REFUSED = "已阻止网页全屏显示"
STATE = harness.report_script("screen", "document.fullscreenElement ? 'full' : 'normal'")
# The page takes every key for itself.
KEYS_TAKEN = ("<script>addEventListener('keydown', function (e) { e.preventDefault();"
              " e.stopImmediatePropagation(); }, true);"
              "document.addEventListener('fullscreenchange', report);"
              "document.addEventListener('fullscreenerror', function () {"
              " report(); });</script>")
FULL = "document.documentElement.requestFullscreen()"


def window_manager_running():
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                         text=True).stdout
    return "window id" in out


def full_screen(wid):
    """Whether the window manager shows the X window WID full screen."""
    out = subprocess.run(["xprop", "-id", wid, "_NET_WM_STATE"], capture_output=True,
                         text=True).stdout
    return "_NET_WM_STATE_FULLSCREEN" in out


class FullScreen(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body, head=""):
        self.proxy.add(SHOP, Page(title="商品", head=STATE + head + KEYS_TAKEN, body=body))
        self.proxy.add(Settings.home_page, Page(title="首页", body=button(
            "看商品", "window.open('%s', '', 'width=480,height=360')" % SHOP)
            + '<p style="font-size:24px"><a href="%s">商品</a></p>' % SHOP))
        self.browser = harness.start_browser(self, self.proxy, "首页 - Trelvane")
        return self.browser

    def reports(self):
        return self.proxy.reports("screen")

    def wait_screen(self, count, last, what):
        self.proxy.wait_for_reports(lambda v: len(v) >= count and v[-1] == last, "screen",
                                    what=what)

    def notice(self):
        for window in self.browser.toplevels():
            label = find(window, lambda a: harness.role(a) == pyatspi.ROLE_LABEL
                         and harness.is_showing(a) and harness.text_of(a).endswith("已全屏显示，按 Esc 键退出"))
            if label:
                return label
        return None

    def wait_notice(self, what):
        label = harness.wait_until(self.notice, 10, what=what)
        self.assertEqual(harness.text_of(label), NOTICE)
        # At the top of the screen.
        self.assertLess(harness.extents(label)[1], 120)
        return label

    def wait_window(self, wid, full, what):
        """Under a window manager, waits until it shows WID full screen, or not."""
        if window_manager_running():
            harness.wait_until(lambda: full_screen(wid) == full, 10, what=what)

    def click_in(self, window, name):
        self.browser.click(self.browser.find_in_page_of(window, lambda a: harness.name(a) == name))

    def test_a_gallery_goes_full_screen_on_each_click_with_the_notice(self):
        browser = self.start(button("全屏", FULL))
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "商品", title="首页"))
        browser.wait_caption("商品 - Trelvane")
        window = browser.main_window()
        with self.subTest("on a click"):
            self.click_in(window, "全屏")
            self.wait_screen(1, "full", "the page to go full screen")
            self.wait_notice("the notice of full screen")
            seen = time.monotonic()
            self.wait_window(browser.window_id(), True, "the window to fill the screen")
            harness.screenshot(harness.artifact("full-screen-notice.png"))
            harness.wait_until(lambda: self.notice() is None, 15, what="the notice to go")
            self.assertGreaterEqual(time.monotonic() - seen, 3.5, "the notice stays a few seconds")
            self.assertEqual(self.reports()[-1], "full", "the page stays full screen")
        with self.subTest("Escape, though the page takes every key"):
            browser.key("Escape")
            self.wait_screen(2, "normal", "Escape to leave full screen")
            self.wait_window(browser.window_id(), False, "the window to leave full screen")
        with self.subTest("a click later"):
            self.click_in(window, "全屏")
            self.wait_screen(3, "full", "the page to go full screen again")
            self.wait_notice("the notice each time")
            browser.key("Escape")
            self.wait_screen(4, "normal", "Escape to leave again")

    def test_a_page_back_in_full_screen_on_the_next_button_press_is_refused(self):
        browser = self.start(button("全屏", FULL), head=(
            "<script>addEventListener('mousedown', function () {"
            " if (document.fullscreenElement === null && reportCount > 0) %s; });</script>" % FULL))
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "商品", title="首页"))
        browser.wait_caption("商品 - Trelvane")
        window = browser.main_window()
        self.click_in(window, "全屏")
        self.wait_screen(1, "full", "the page to go full screen")
        browser.key("Escape")
        self.wait_screen(2, "normal", "Escape to leave full screen")
        with self.subTest("the button held down"):
            page = browser.web_document(title="商品")
            x, y, w, h = harness.extents(page)
            harness.xdotool("mousemove", x + w // 2, y + h * 3 // 4)
            harness.xdotool("mousedown", 1)
            try:
                harness.wait_until(lambda: browser.status_texts()[0] == REFUSED, 10,
                                   what=lambda: "the refusal; the status bar reads %r"
                                   % browser.status_texts())
            finally:
                harness.xdotool("mouseup", 1)
            # The engine lets the page's element fill the view for a moment;
            # the window never fills the screen.
            self.wait_screen(3, "normal", "the page to be back as it was")
            harness.screenshot(harness.artifact("full-screen-refused.png"))
            self.assertIsNone(self.notice())
            if window_manager_running():
                self.assertFalse(full_screen(browser.window_id()))
        with self.subTest("refused until the next load"):
            before = len(self.reports())
            self.click_in(window, "全屏")
            self.proxy.wait_for_reports(lambda v: len(v) >= before + 2 and v[-1] == "normal",
                                        "screen", what="the page to be refused again")
            self.assertIsNone(self.notice())
            browser.activate_menu("导航", "刷新")
            self.proxy.wait_for_request(SHOP, count=2)
            # The page loaded again numbers its reports afresh.
            since = len(self.proxy.requests())
            harness.wait_until(lambda: browser.find_in_page(lambda a: harness.name(a) == "全屏",
                                                            title="商品"), 10, what="the page again")
            self.click_in(browser.main_window(), "全屏")
            self.proxy.wait_for(lambda reqs: any(u.startswith("http://%s/screen?" % harness.REPORT_HOST)
                                                 and u.endswith("v=full") for _, u in reqs[since:]),
                                what="the page loaded again to go full screen on a click")
            self.wait_notice("the notice on the page loaded again")
            self.wait_window(browser.window_id(), True, "the window to fill the screen again")

    def test_a_pop_up_in_full_screen_keeps_its_line(self):
        browser = self.start(button("全屏", FULL))
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "看商品", title="首页"))
        browser.wait_popups(lambda p: [c for _, c in p] == ["商品 - Trelvane"], what="the pop-up")
        window = browser.popup_window("商品 - Trelvane")
        browser.focus(browser.popups()[0][0])
        self.click_in(window, "全屏")
        self.wait_screen(1, "full", "the pop-up's page to go full screen")
        self.wait_notice("the notice over the pop-up")
        self.wait_window(browser.popups()[0][0], True, "the pop-up to fill the screen")
        harness.screenshot(harness.artifact("full-screen-pop-up.png"))
        self.assertEqual(address_line(window), ("不安全", SHOP))
        line = find(window, lambda a: harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)
                    and harness.text_of(a) == SHOP, prune=harness.in_web_content)
        _, y, _, h = harness.extents(line)
        self.assertGreater(h, 0)
        self.assertLessEqual(y + h, 1024, "the line is on the screen")
        browser.key("Escape")
        self.wait_screen(2, "normal", "Escape to leave the pop-up's full screen")


if __name__ == "__main__":
    harness.main()
