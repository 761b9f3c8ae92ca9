"""A page whose script never yields cannot hold the user: a destination, a
typed address, 刷新 and 后退 each load their page within a few seconds, and
the status bar says while the page does not answer. A page that answers
keeps its web process."""

import time
import unittest

import harness
from harness import Page, Proxy, Settings
from trelvane_test.atspi import find

UNRESPONSIVE = "此网页无响应"
# A few seconds: the page gets about one to answer, a new web process starts.
NEXT_PAGE_SECONDS = 10
# The script starts once the page has loaded and its title is in the caption.
ENDLESS = "<script>addEventListener('load', () => setTimeout(() => { while (true) {} }, 300));</script>"


def busy_page(title):
    return Page(title=title, body='<p style="font-size:24px">%s</p>%s' % (title, ENDLESS))


class BusyPages(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        companion = Settings.build["TRELVANE_COMPANION_SITE"]
        self.destination = companion + "/taobao/index.htm"
        self.typed = "http://typed.trelvane.test/busy"
        self.proxy.add(Settings.home_page, busy_page("首页"))
        self.proxy.add(self.destination, busy_page("活动"))
        # Each load of it has a title of its own, so that 刷新 shows in the caption.
        self.proxy.add(self.typed, lambda n: busy_page("输入的地址 %d" % n))
        self.browser = harness.start_browser(self, self.proxy, "首页 - Trelvane")

    def type_address(self, address):
        browser = self.browser
        browser.key("ctrl+l")
        entry = harness.wait_until(
            lambda: find(browser.main_window(),
                         lambda a: harness.name(a) == "地址" and harness.is_showing(a),
                         prune=harness.in_web_content), 10, what="the address bar")
        browser.key("ctrl+a")
        browser.type(address)
        harness.wait_until(lambda: harness.text_of(entry) == address, 10, what="the address typed")
        browser.key("Return")

    def test_commands_leave_a_page_that_never_yields(self):
        browser = self.browser
        # Clicks the stuck page never takes, as a person would try: the engine
        # finds it unresponsive.
        # The middle of the window is the page's; the page itself, stuck, would
        # not say where it is.
        x, y, w, h = harness.extents(browser.main_window())
        clicked = [0.0]

        def notice_shown():
            if UNRESPONSIVE in browser.status_texts():
                return True
            if time.monotonic() - clicked[0] > 2:
                harness.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
                harness.xdotool("key", "a")
                clicked[0] = time.monotonic()
            return False

        harness.wait_until(notice_shown, 30, what=lambda: "%r in the status bar; it reads %r"
                           % (UNRESPONSIVE, browser.status_texts()))
        harness.screenshot(harness.artifact("busy-page-unresponsive.png"))

        steps = [
            ("淘宝活动", lambda: browser.activate_menu("淘宝活动", "淘宝活动"), "活动 - Trelvane"),
            ("typed address", lambda: self.type_address(self.typed), "输入的地址 1 - Trelvane"),
            ("刷新", lambda: browser.activate_menu("导航", "刷新"), "输入的地址 2 - Trelvane"),
            ("后退", lambda: browser.activate_menu("导航", "后退"), "活动 - Trelvane"),
        ]
        for name, command, caption in steps:
            with self.subTest(command=name):
                started = time.monotonic()
                command()
                browser.wait_caption(caption, timeout=NEXT_PAGE_SECONDS)
                self.assertLess(time.monotonic() - started, NEXT_PAGE_SECONDS)
        harness.wait_until(lambda: UNRESPONSIVE not in browser.status_texts(), 10,
                           what="the notice to go with the stuck page")
        harness.screenshot(harness.artifact("busy-page-left.png"))
        self.assertEqual(browser.dialogs(), [])


class AnsweringPage(unittest.TestCase):
    def test_going_back_within_a_page_that_answers_keeps_it(self):
        # Back to an entry of the same page loads nothing: the page answers,
        # so its web process stays and the page is not asked for again.
        with Proxy() as proxy:
            proxy.add(Settings.home_page, Page(
                title="首页", head=harness.report_script("state", "window.state"),
                body='<p style="font-size:24px">首页</p><script>window.state = "kept";'
                     'addEventListener("popstate", () => report());'
                     'addEventListener("load", () => setTimeout(() => location.hash = "more", 100));'
                     '</script>'))
            browser = harness.start_browser(self, proxy, "首页 - Trelvane")
            harness.wait_until(lambda: browser.menu_states("导航") and
                               dict(browser.menu_states("导航")).get("后退"), 10,
                               what="the page's own entry to make 后退 available")
            requests = proxy.count(Settings.home_page)
            browser.activate_menu("导航", "后退")
            proxy.wait_for_report("kept", "state")
            # Longer than the page has to answer: nothing is loaded again.
            deadline = time.monotonic() + 3
            harness.wait_until(lambda: time.monotonic() > deadline, 5)
            self.assertEqual(proxy.count(Settings.home_page), requests, "the page was loaded again")
            self.assertEqual(browser.caption(), "首页 - Trelvane")


if __name__ == "__main__":
    harness.main()
