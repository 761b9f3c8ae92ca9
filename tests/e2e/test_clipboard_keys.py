"""Editing keys and buttons work on the page.

Ctrl+C/X/V/Z and their older twins (Ctrl+Insert, Shift+Delete, Shift+Insert,
Alt+Backspace) copy, cut, paste and undo in the page, and the toolbar's 剪切,
复制 and 粘贴 follow what the page can do: 复制 is enabled exactly while some
text is selected.
"""

import unittest

import harness
import pyatspi
from harness import Browser, Clipboard, Page, Proxy

PAGE = "http://shop.trelvane.test/edit"
ON_CLIPBOARD = "剪贴板原有的文字"
PARAGRAPH = "页面里被选中的一段文字"


def toolbar_state(browser, caption):
    return dict((c, enabled) for c, enabled, _ in browser.toolbar_buttons())[caption]


class EditKeys(unittest.TestCase):
    def setUp(self):
        self.clipboard = Clipboard()
        self.addCleanup(self.clipboard.release)
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(PAGE, Page(
            title="编辑",
            head=harness.report_script(),
            body='<p id="p" style="font-size:28px">%s</p>'
                 '<input id="i" style="font-size:28px;width:30em" oninput="report()">' % PARAGRAPH))
        self.proxy.add(harness.Settings.home_page, Page(
            title="首页", body='<script>location.href = "%s";</script>' % PAGE))
        self.browser = Browser(self.proxy).__enter__()
        self.addCleanup(self.browser.__exit__, None, None, None)
        self.browser.wait_caption("编辑 - Trelvane")
        self.box = self.browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_ENTRY,
                                             title="编辑", what="the text box")
        self.paragraph = self.browser.find_in_page(
            lambda a: harness.role(a) == pyatspi.ROLE_PARAGRAPH, title="编辑", what="the paragraph")
        self.browser.focus()

    def select_paragraph(self):
        # A person selects the text and sees 复制 become enabled.
        self.browser.click(self.paragraph, repeat=3)
        harness.wait_until(lambda: toolbar_state(self.browser, "复制"),
                           what="复制 to be enabled with text selected")

    def box_text(self, predicate, what):
        return self.proxy.wait_for_reports(lambda v: v and predicate(v[-1]), what=what)[-1]

    def test_copy_keys_put_the_selection_on_the_clipboard(self):
        self.assertFalse(toolbar_state(self.browser, "复制"), "复制 with nothing selected")
        for keys in ("ctrl+c", "ctrl+Insert"):
            with self.subTest(keys=keys):
                self.clipboard.set(ON_CLIPBOARD)
                self.select_paragraph()
                self.browser.key(keys)
                harness.wait_until(lambda: PARAGRAPH in (self.clipboard.get() or ""),
                                   timeout=10, what="the paragraph on the clipboard after " + keys)

    def test_copy_follows_the_selection(self):
        # Selected, then cleared by a click, in the page and in the text box.
        browser = self.browser
        browser.click(self.box)
        browser.type("ab")
        self.box_text(lambda v: v == "ab", "the text box to hold what was typed")
        for what, select, clear in [
                ("page", self.select_paragraph, self.click_below_the_text),
                ("text box", lambda: browser.key("ctrl+a"), lambda: browser.click(self.box))]:
            with self.subTest(where=what):
                select()
                harness.wait_until(lambda: toolbar_state(browser, "复制"),
                                   what="复制 to be enabled with text selected in the " + what)
                clear()
                harness.wait_until(lambda: not toolbar_state(browser, "复制"),
                                   what="复制 to be disabled once the selection is cleared")

    def click_below_the_text(self):
        # On the page's empty space, well below the text box.
        _, _, _, height = harness.extents(self.box)
        self.browser.click(self.box, offset=(10, height + 120))

    def test_paste_cut_and_undo_in_a_text_box(self):
        browser = self.browser
        browser.click(self.box)
        browser.type("ab")
        self.box_text(lambda v: v == "ab", "the text box to hold what was typed")
        cases = [
            # keys, what the box holds afterwards, what the clipboard holds afterwards
            (["ctrl+v"], "ab" + ON_CLIPBOARD, ON_CLIPBOARD),
            (["ctrl+z"], "ab", ON_CLIPBOARD),
            (["shift+Insert"], "ab" + ON_CLIPBOARD, ON_CLIPBOARD),
            (["alt+BackSpace"], "ab", ON_CLIPBOARD),
            (["ctrl+a", "ctrl+x"], "", "ab"),
            (["ctrl+v", "ctrl+a", "shift+Delete"], "", "ab"),
        ]
        self.clipboard.set(ON_CLIPBOARD)
        for keys, in_box, on_clipboard in cases:
            with self.subTest(keys=keys):
                harness.wait_until(lambda: toolbar_state(browser, "粘贴"),
                                   what="粘贴 to be enabled in the text box")
                browser.key(*keys)
                self.assertEqual(self.box_text(lambda v: v == in_box, "the box to hold %r" % in_box),
                                 in_box)
                harness.wait_until(lambda: self.clipboard.get() == on_clipboard, timeout=10,
                                   what="the clipboard to hold %r" % on_clipboard)

    def test_toolbar_copy_and_paste_buttons(self):
        self.clipboard.set(ON_CLIPBOARD)
        self.select_paragraph()
        self.browser.click(self.toolbar_button("复制"))
        harness.wait_until(lambda: PARAGRAPH in (self.clipboard.get() or ""), timeout=10,
                           what="the paragraph on the clipboard after 复制")
        self.browser.click(self.box)
        harness.wait_until(lambda: toolbar_state(self.browser, "粘贴"),
                           what="粘贴 to be enabled in the text box")
        self.browser.click(self.toolbar_button("粘贴"))
        self.box_text(lambda v: PARAGRAPH in v, "the pasted paragraph in the box")

    def toolbar_button(self, caption):
        win = self.browser.main_window()
        for acc in harness.descendants(win, prune=harness.in_web_content):
            if harness.role(acc) == pyatspi.ROLE_PUSH_BUTTON and harness.name(acc) == caption:
                return acc
        raise AssertionError("no toolbar button %s" % caption)


class SelectionsWithoutTyping(unittest.TestCase):
    """复制 follows selections that no key or drag in the page made: one the
    page makes by itself as it loads, and those in a read-only field, where a
    caret alone selects nothing."""

    PAGE = "http://shop.trelvane.test/readonly"
    FIELD = "只读框里的订单号"

    def test_copy_follows_page_made_and_read_only_selections(self):
        with Proxy() as proxy:
            proxy.add(self.PAGE, Page(
                title="只读",
                body='<p id="p" style="font-size:28px">%s</p>'
                     '<input id="r" readonly value="%s" style="font-size:28px;width:30em">'
                     '<script>onload = () => getSelection().selectAllChildren('
                     'document.getElementById("p"));</script>' % (PARAGRAPH, self.FIELD)))
            proxy.add(harness.Settings.home_page, Page(
                title="首页", body='<script>location.href = "%s";</script>' % self.PAGE))
            with Browser(proxy) as browser:
                browser.wait_caption("只读 - Trelvane")
                harness.wait_until(lambda: toolbar_state(browser, "复制"),
                                   what="复制 to be enabled by the page's own selection")
                field = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_ENTRY,
                                             title="只读", what="the read-only field")
                browser.focus()
                for what, act, enabled in [
                        ("a caret in the read-only field", lambda: browser.click(field), False),
                        ("its text selected", lambda: browser.key("ctrl+a"), True)]:
                    with self.subTest(what=what):
                        act()
                        harness.wait_until(lambda: toolbar_state(browser, "复制") == enabled,
                                           what="复制 %s with %s" % (
                                               "enabled" if enabled else "disabled", what))
                harness.screenshot(harness.artifact("readonly-selection.png"))


if __name__ == "__main__":
    harness.main()
