"""The message pane follows the pointer and the menus; the about box."""

import unittest

import harness
import pyatspi
from harness import Browser, Proxy, Settings

TARGET = "http://shop.trelvane.test/target"


class StatusAndAbout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.proxy = Proxy()
        cls.proxy.add(Settings.home_page, title="首页",
                      body='<p><a href="%s" style="font-size:40px">链接</a></p>' % TARGET)
        cls.browser = Browser(cls.proxy).__enter__()
        cls.browser.wait_caption("首页 - Trelvane")

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)
        cls.proxy.close()

    def message(self):
        return self.browser.status_texts()[0]

    def test_prompts_of_menu_items(self):
        browser = self.browser
        menu = browser.open_menu("帮助(&H)")
        items = browser.menu_items(menu)
        # The first item is selected as the menu opens with the keyboard, or
        # after one Down.
        cases = [("关于 Trelvane(A)...", "显示程序信息，版本号和版权"),
                 ("问题反馈", "")]  # the program's own commands have no prompt
        try:
            for caption, prompt in cases:
                with self.subTest(item=caption):
                    target = next(i for i in items if harness.name(i) == caption)
                    for _ in range(len(items) + 1):
                        if pyatspi.STATE_SELECTED in harness.states(target):
                            break
                        browser.key("Down")
                        harness.wait_until(lambda: any(pyatspi.STATE_SELECTED in harness.states(i)
                                                       for i in items), 5, what="a selected item")
                    harness.wait_until(lambda: self.message() == prompt, 10,
                                       what=lambda: "the prompt %r; pane reads %r"
                                       % (prompt, self.message()))
        finally:
            browser.close_menus()
        harness.wait_until(lambda: self.message() == "就绪", 10, what="就绪 once the menu closes")

    def test_link_target_under_the_pointer(self):
        browser = self.browser
        link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK, title="首页",
                                    what="the link")
        x, y, w, h = harness.extents(link)
        harness.xdotool("mousemove", x + w // 2, y + h // 2)
        harness.wait_until(lambda: self.message() == TARGET, 10,
                           what=lambda: "the link target in the pane; it reads %r" % self.message())
        harness.xdotool("mousemove", x + w // 2, y + h * 6)
        harness.wait_until(lambda: self.message() == "就绪", 10, what="就绪 off the link")

    def test_about_box(self):
        browser = self.browser
        browser.activate_menu("帮助(&H)", "关于 Trelvane(&A)...")
        box = browser.wait_dialog("关于 Trelvane")
        texts = browser.dialog_texts(box)
        self.assertEqual(texts[:1], ["Trelvane 1.0 版"])
        self.assertEqual(texts[1:], [Settings.build.get("TRELVANE_RIGHTS_NOTICE", texts[1:2][0])])
        harness.screenshot(harness.artifact("about.png"))
        browser.press_button(box, "确定")
        browser.wait_dialog_gone(box)


class PaneChangesKeepThePageSize(unittest.TestCase):
    """Whatever the message pane shows (a link's address, a prompt, nothing),
    the status bar keeps its height, so the page above it is not resized and
    laid out again."""

    def test_page_is_not_resized(self):
        # The page numbers what it sends: a resize, then a key it is given.
        head = ("<script>var sent = 0; function send(kind) {"
                " new Image().src = 'http://%s/' + kind + '?n=' + (++sent) + '&v=' + innerHeight; }"
                "</script>" % harness.REPORT_HOST)
        body = ('<body onresize="send(\'resized\')" onkeyup="send(\'key\')">'
                '<p><a href="%s" style="font-size:40px">链接</a></p></body>' % TARGET)
        with Proxy() as proxy, Browser(proxy) as browser:
            proxy.add(Settings.home_page, title="首页", head=head, body=body)
            browser.wait_caption("首页 - Trelvane")
            message = lambda: browser.status_texts()[0]  # noqa: E731
            link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK,
                                        title="首页", what="the link")
            x, y, w, h = harness.extents(link)
            harness.xdotool("mousemove", x + w // 2, y + h // 2)
            harness.wait_until(lambda: message() == TARGET, 10, what="the link's address")
            harness.xdotool("mousemove", x + w // 2, y + h * 6)
            harness.wait_until(lambda: message() == "就绪", 10, what="就绪 off the link")
            # 问题反馈 has no prompt: the pane shows nothing while it is selected.
            browser.open_menu("问题反馈")
            browser.key("Down")
            harness.wait_until(lambda: message() == "", 10, what="an empty message pane")
            browser.close_menus()
            harness.wait_until(lambda: message() == "就绪", 10, what="就绪 once the menu closes")
            browser.click(link, offset=(w + 40, h // 2))
            browser.key("x")
            proxy.wait_for_reports(lambda v: len(v) == 1, name="key", what="the key's report")
            sent = [u for _, u in proxy.requests() if "/resized?" in u or "/key?" in u]
            self.assertEqual(len(sent), 1, "the page was resized: %r" % sent)
            self.assertIn("/key?n=1&", sent[0])


if __name__ == "__main__":
    harness.main()
