"""Find in page: Ctrl+F, the find bar, and the match selected in the page.

The page holds "Apple", "apple" and "APPLE": copying tells which of them is
the match found.
"""

import unittest

import harness
import pyatspi
from harness import Clipboard, Page, Proxy, Settings

MATCHES = ["Apple", "apple", "APPLE"]


def toolbar_state(browser, caption):
    return dict((c, enabled) for c, enabled, _ in browser.toolbar_buttons())[caption]


class Find(unittest.TestCase):
    def setUp(self):
        self.clipboard = Clipboard()
        self.addCleanup(self.clipboard.release)
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        # The page reports whether it has the focus each time that changes.
        self.proxy.add(Settings.home_page, Page(title="订单", head=(
            harness.report_script("focus", "document.hasFocus()") +
            "<script>addEventListener('focus', report); addEventListener('blur', report);</script>"),
            body=(
            '<p style="font-size:24px">订单列表：%s 手机、香蕉、%s 派</p>'
            '<p style="font-size:24px">%s 充电器</p>' % tuple(MATCHES))))
        self.browser = harness.start_browser(self, self.proxy, "订单 - Trelvane")

    def bar(self):
        """The find bar's (entry, result label, buttons) while it is on screen, else None."""
        win = self.browser.main_window()
        nodes = harness.descendants(win, prune=harness.in_web_content)
        entries = [a for a in nodes if harness.role(a) in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT)
                   and harness.name(a) == "查找" and harness.is_showing(a)]
        if not entries:
            return None
        labels = [harness.text_of(a) for a in nodes if harness.role(a) == pyatspi.ROLE_LABEL
                  and harness.is_showing(a)]
        buttons = [harness.name(a) for a in nodes if harness.role(a) == pyatspi.ROLE_PUSH_BUTTON
                   and harness.is_showing(a)]
        return entries[0], labels, buttons

    def wait_result(self, text):
        harness.wait_until(lambda: self.bar() and text in self.bar()[1], 10,
                           what=lambda: "the find bar to read %r; its labels: %r"
                           % (text, self.bar() and self.bar()[1]))

    def wait_copied(self, text):
        harness.wait_until(lambda: self.clipboard.get() == text, 10,
                           what=lambda: "%r on the clipboard; it holds %r" % (text, self.clipboard.get()))

    def test_find_goes_through_the_matches_and_selects_them(self):
        browser = self.browser
        self.assertIsNone(self.bar())
        browser.key("ctrl+f")
        harness.wait_until(self.bar, 10, what="the find bar")
        entry, labels, buttons = self.bar()
        self.assertIn("查找：", labels)
        self.assertEqual([b for b in buttons if b in ("上一个", "下一个")], ["上一个", "下一个"])
        # The bar lies between the page and the status bar.
        page_bottom = sum(harness.extents(browser.web_document(title="订单"))[1::2])
        self.assertGreaterEqual(harness.extents(entry)[1], page_bottom - 1)
        self.assertLess(harness.extents(entry)[1], harness.extents(browser.main_window())[1]
                        + harness.extents(browser.main_window())[3] - 20)

        browser.type("apple")
        self.wait_result("第 1 项，共 3 项")
        harness.screenshot(harness.artifact("find.png"))
        # Copying with nothing selected in the bar copies the match.
        self.clipboard.set("之前")
        browser.key("ctrl+c")
        self.wait_copied(MATCHES[0])

        steps = [("Return", 2), ("F3", 3), ("F3", 1), ("shift+F3", 3), ("shift+Return", 2)]
        for key, index in steps:
            with self.subTest(key=key):
                browser.key(key)
                self.wait_result("第 %d 项，共 3 项" % index)
        self.clipboard.set("之前")
        browser.click(next(b for b in browser.buttons(browser.main_window())
                           if harness.name(b) == "下一个"))
        self.wait_result("第 3 项，共 3 项")

        # Escape: the bar goes, the page has the focus, and 复制 copies the match.
        browser.key("Escape")
        harness.wait_until(lambda: self.bar() is None, 10, what="the find bar to close")
        self.proxy.wait_for_reports(lambda v: v and v[-1] == "true", "focus",
                                    what="the focus back in the page")
        harness.wait_until(lambda: toolbar_state(browser, "复制"), 10,
                           what="复制 enabled with the match selected")
        browser.key("ctrl+c")
        self.wait_copied(MATCHES[2])

    def test_nothing_found_and_paste_into_the_bar(self):
        browser = self.browser
        browser.key("ctrl+f")
        harness.wait_until(self.bar, 10, what="the find bar")
        browser.type("梨子")
        self.wait_result("找不到")
        # Ctrl+F again selects what is there; a paste replaces it.
        self.clipboard.set("香蕉")
        browser.key("ctrl+f", "ctrl+v")
        harness.wait_until(lambda: harness.text_of(self.bar()[0]) == "香蕉", 10,
                           what=lambda: "香蕉 in the bar; it holds %r" % harness.text_of(self.bar()[0]))
        self.wait_result("第 1 项，共 1 项")


if __name__ == "__main__":
    harness.main()
