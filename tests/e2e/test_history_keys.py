"""Back and forward from the keyboard and the mouse (Alt+Left, Alt+Right, the
keyboard's Back and Forward keys, mouse buttons 8 and 9) in the main window
and in pop-ups, while Backspace and Escape stay with the page; Ctrl+W closes
a pop-up as its close box does, through the page's leave-page question."""

import unittest
import urllib.parse

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

# A field that reports its text and every Escape it is given; typing in
# the guarded one makes the page ask before it is left.
FIELD = ('<input id="i" aria-label="留言" style="font-size:28px;width:20em" oninput="report()"'
         ' onkeydown="if (event.key == \'Escape\') reportEscape()">')
GUARDED_FIELD = FIELD.replace('oninput="report()"', 'oninput="report(); guard()"')


def link(label, href, target=None):
    return '<p style="font-size:24px"><a href="%s"%s>%s</a></p>' % (
        href, ' target="%s"' % target if target else "", label)


def page(title, body):
    head = harness.report_script() + (
        "<script>function reportEscape() {"
        " new Image().src = 'http://%s/escape?n=' + Date.now() + '&v=pressed'; }"
        "function guard() { addEventListener('beforeunload', function (e) {"
        " e.preventDefault(); e.returnValue = ''; }); }</script>" % harness.REPORT_HOST)
    return Page(title=title, head=head, body=body)


class HistoryKeys(unittest.TestCase):
    def setUp(self):
        self.home = Settings.home_page
        self.second = urllib.parse.urljoin(self.home, "/second")
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body):
        self.proxy.add(self.home, page("首页", body))
        browser = Browser(self.proxy).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption("首页 - Trelvane")
        return browser

    def go_through_history(self, browser, caption, move):
        """From the second page of a window's history, each way back and forward
        goes one step (CAPTION reads the window's caption; MOVE does a step)."""
        steps = [("alt+Left", "首页"), ("alt+Right", "第二页"), ("XF86Back", "首页"),
                 ("XF86Forward", "第二页"), (8, "首页"), (9, "第二页")]
        for step, title in steps:
            with self.subTest(step=step):
                move(step)
                harness.wait_until(lambda: caption() == title + " - Trelvane", 10,
                                   what=lambda: "%r after %r; the caption is %r"
                                   % (title, step, caption()))

    def test_back_and_forward_in_the_main_window(self):
        self.proxy.add(self.second, page("第二页", FIELD))
        browser = self.start(link("去第二页", self.second))
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "去第二页", title="首页"))
        browser.wait_caption("第二页 - Trelvane")

        def move(step):
            if isinstance(step, int):
                document = browser.web_document()
                browser.click(document, button=step, offset=(400, 300))
            else:
                browser.key(step)
        self.go_through_history(browser, browser.caption, move)

        # Backspace in the page's field deletes a character and goes nowhere.
        browser.click(browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_ENTRY,
                                           title="第二页"))
        browser.type("ab")
        self.proxy.wait_for_reports(lambda v: v[-1:] == ["ab"], what="the typed text")
        browser.key("BackSpace")
        self.proxy.wait_for_reports(lambda v: v[-1:] == ["a"], what="Backspace in the field")
        harness.screenshot(harness.artifact("history-keys.png"))
        self.assertEqual(browser.caption(), "第二页 - Trelvane")
        self.assertEqual(self.proxy.count(self.home), 1, "the home page was never loaded again")

    def test_back_forward_and_closing_in_a_pop_up(self):
        first = urllib.parse.urljoin(self.home, "/first")
        self.proxy.add(first, page("首页", link("去第二页", self.second)))
        self.proxy.add(self.second, page("第二页", GUARDED_FIELD))
        browser = self.start(link("打开新窗口", first, target="_blank"))
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "打开新窗口", title="首页"))
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["首页 - Trelvane"],
                                     what="the pop-up")
        wid = popups[0][0]
        window = browser.popup_window("首页 - Trelvane")
        browser.focus(wid)  # as a window manager would
        browser.click(browser.find_in_page_of(window, lambda a: harness.name(a) == "去第二页"))
        browser.wait_popups(lambda p: [c for _, c in p] == ["第二页 - Trelvane"],
                            what="the second page in the pop-up")

        def caption():
            titles = [c for w, c in browser.popups() if w == wid]
            return titles[0] if titles else None

        def move(step):
            if isinstance(step, int):
                harness.xdotool("click", step)  # the pointer rests on the pop-up's page
            else:
                browser.key(step)
        self.go_through_history(browser, caption, move)
        self.assertEqual(browser.caption(), "首页 - Trelvane", "the main window stays as it was")

        window = browser.popup_window("第二页 - Trelvane")
        browser.click(browser.find_in_page_of(window, lambda a: harness.role(a) == pyatspi.ROLE_ENTRY))
        browser.type("明天")
        self.proxy.wait_for_reports(lambda v: v[-1:] == ["明天"], what="the typed text")
        with self.subTest("Escape is the page's"):
            browser.key("Escape")
            self.proxy.wait_for_report("pressed", name="escape")
            self.assertEqual(caption(), "第二页 - Trelvane")
        with self.subTest("Ctrl+W asks the page, and staying keeps the window"):
            browser.key("ctrl+w")
            dialog = browser.wait_dialog("离开此页面")
            harness.screenshot(harness.artifact("history-keys-ctrl-w.png"))
            browser.press_button(dialog, "留下")
            browser.wait_dialog_gone(dialog)
            self.assertEqual(caption(), "第二页 - Trelvane")
        with self.subTest("leaving closes it"):
            browser.focus(wid)
            browser.key("ctrl+w")
            browser.press_button(browser.wait_dialog("离开此页面"), "离开")
            browser.wait_popups(lambda p: not p, what="the pop-up to close")
        self.assertTrue(browser.running())
        self.assertEqual(browser.caption(), "首页 - Trelvane")


if __name__ == "__main__":
    harness.main()
