"""While a page loads, the message pane says so; prompts and link addresses come first.

The proxy holds each page back until the test lets it go, so the test reads the
message pane while the load is under way.
"""

import re
import threading
import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

SLOW = "http://slow.trelvane.test/orders"
ABOUT_PROMPT = "显示程序信息，版本号和版权"


def progress(host):
    return re.compile("正在打开 " + re.escape(host) + "……（\\d{1,3}%）")


class LoadProgress(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.gates = [threading.Event(), threading.Event()]
        for gate in self.gates:
            self.addCleanup(gate.set)
        self.proxy.add(Settings.home_page, Page(
            title="首页", gate=self.gates[0],
            body='<p><a style="font-size:40px" href="%s">订单</a></p><p style="height:300px"></p>' % SLOW))
        # Headers, then nothing, then the connection closes: a failed load.
        self.proxy.add(SLOW, Page(title="订单", body="<p>订单</p>", gate=self.gates[1], hold_after=0,
                                  cut=True))
        self.browser = Browser(self.proxy).__enter__()
        self.addCleanup(self.browser.__exit__, None, None, None)

    def message(self):
        return self.browser.status_texts()[0]

    def wait_message(self, expected, timeout=harness.DEFAULT_TIMEOUT):
        test = expected.fullmatch if hasattr(expected, "fullmatch") else expected.__eq__
        return harness.wait_until(lambda: test(self.message()), timeout,
                                  what=lambda: "the message pane to read %r; it reads %r"
                                  % (getattr(expected, "pattern", expected), self.message()))

    def select_about_item(self):
        """Opens 帮助 and moves to 关于 Trelvane, so the pane shows its prompt."""
        browser = self.browser
        menu = browser.open_menu("帮助(&H)")
        item = next(i for i in browser.menu_items(menu) if harness.name(i) == "关于 Trelvane(A)...")
        for _ in range(3):
            if pyatspi.STATE_SELECTED in harness.states(item):
                break
            browser.key("Down")
            harness.wait_until(lambda: pyatspi.STATE_SELECTED in harness.states(item), 5,
                               what="关于 Trelvane selected")

    def test_progress_while_loading_and_what_comes_first(self):
        browser = self.browser
        host = re.match(r"^\w+://([^/:]+)", Settings.home_page).group(1)
        self.proxy.wait_for_request(Settings.home_page)
        self.wait_message(progress(host))
        harness.screenshot(harness.artifact("load-progress.png"))

        # A menu item's prompt shows over the progress, which returns with the menu closed.
        self.select_about_item()
        self.wait_message(ABOUT_PROMPT)
        browser.close_menus()
        self.wait_message(progress(host))

        self.gates[0].set()
        browser.wait_caption("首页 - Trelvane")
        self.wait_message("就绪")

        # The address of the link under the pointer shows over the progress.
        link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK, title="首页",
                                    what="the link")
        browser.click(link)
        self.proxy.wait_for_request(SLOW)
        self.wait_message(SLOW)
        x, y, w, h = harness.extents(link)
        harness.xdotool("mousemove", x + w // 2, y + 200)
        self.wait_message(progress("slow.trelvane.test"))

        # The load fails: the pane is ready again.
        self.gates[1].set()
        self.wait_message("就绪")
        self.assertTrue(browser.running())


class PopUpProgress(unittest.TestCase):
    """A pop-up's view is made as the main window's: its status bar shows the
    load's progress, and a page without a title is named by its address."""

    def test_a_pop_up_shows_its_own_progress(self):
        untitled = "http://slow.trelvane.test/untitled"
        gate = threading.Event()
        self.addCleanup(gate.set)
        with Proxy() as proxy:
            proxy.add(Settings.home_page, Page(title="首页", body=(
                '<p><a style="font-size:40px" href="%s" target="_blank">新窗口</a></p>' % untitled)))
            proxy.add(untitled, Page(body="<p>没有标题的页面</p>", gate=gate))
            with Browser(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                browser.focus()
                browser.click(browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK,
                                                   title="首页", what="the link"))
                proxy.wait_for_request(untitled)
                popups = browser.wait_popups(lambda p: len(p) == 1, what="the pop-up")
                window = browser.popup_window(popups[0][1])
                harness.wait_until(lambda: progress("slow.trelvane.test").fullmatch(
                    pop_up_status(window) or ""), 10,
                    what=lambda: "the pop-up's progress; its status bar reads %r"
                    % pop_up_status(window))
                self.assertIsNone(progress("slow.trelvane.test").fullmatch(browser.status_texts()[0]),
                                  "the main window is not loading")
                harness.screenshot(harness.artifact("load-progress-pop-up.png"))
                gate.set()
                browser.wait_popups(lambda p: [c for _, c in p] == [untitled + " - Trelvane"],
                                    what="the pop-up named by its address")
                harness.wait_until(lambda: pop_up_status(window) == "就绪", 10,
                                   what=lambda: "the pop-up ready; it reads %r" % pop_up_status(window))


def pop_up_status(window):
    """The text of a pop-up's status bar: its lowest label."""
    labels = [acc for acc in harness.descendants(window, prune=harness.in_web_content)
              if harness.role(acc) == pyatspi.ROLE_LABEL and harness.is_showing(acc)]
    return harness.text_of(max(labels, key=lambda a: sum(harness.extents(a)[1::2]))) if labels else None


if __name__ == "__main__":
    harness.main()
