"""Start-up: the window, its bars and the first page."""

import os
import tempfile
import threading
import unittest

import harness
from harness import Browser, Proxy, Settings, UNTITLED_CAPTION

TOOLBAR = [("新建", True), ("打开", True), ("保存", True), ("剪切", False), ("复制", False),
           ("粘贴", False), ("打印", True), ("关于", True)]


class StartUp(unittest.TestCase):
    def test_caption_follows_the_first_page(self):
        """Until the home page has loaded the caption reads 无标题; then the page's title."""
        home = Settings.home_page
        gate = threading.Event()
        with Proxy() as proxy:
            proxy.add(home, title="首页 · 起始页面", head=harness.painted_script(),
                      body="<h1>欢迎光临</h1>", gate=gate)
            with Browser(proxy) as browser:
                proxy.wait_for_request(home)
                self.assertEqual(browser.wait_caption(UNTITLED_CAPTION), UNTITLED_CAPTION)
                gate.set()
                browser.wait_caption("首页 · 起始页面 - Trelvane")
                proxy.wait_for_request("http://%s/painted" % harness.REPORT_HOST)
                harness.screenshot(harness.artifact("main-window.png"))
                self.assertEqual(proxy.count(home), 1, proxy.requests())
                self.assertEqual([u for m, u in proxy.requests() if m == "GET"][0], home,
                                 "the first page asked for is the home page")

    def test_bars_of_the_main_window(self):
        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
            buttons = browser.toolbar_buttons()
            with self.subTest("toolbar buttons and their states"):
                self.assertEqual([(c, enabled) for c, enabled, _ in buttons], TOOLBAR)
            with self.subTest("toolbar buttons on screen"):
                self.assertEqual([c for c, _, shown in buttons if not shown], [],
                                 "toolbar buttons that are not on screen")
            with self.subTest("dialog bar"):
                self.assertIn("TODO: 对话栏布局", browser.labels())
            with self.subTest("status bar"):
                # the message pane, then the caps, num and scroll lock panes, all off
                self.assertEqual(browser.status_texts(), ["就绪", "", "", ""])

    def test_lock_key_panes(self):
        """The key panes show 大写 and 数字 while Caps Lock and Num Lock are on.
        (Xvfb keeps no Scroll Lock state, so that pane cannot be driven here.)"""
        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
            browser.focus()
            for keysym, text, pane in (("Caps_Lock", "大写", 1), ("Num_Lock", "数字", 2)):
                with self.subTest(keysym):
                    browser.toggle_lock(keysym)
                    try:
                        harness.wait_until(lambda: browser.status_texts()[pane:pane + 1] == [text], 10,
                                           what=lambda: "%s in status pane %d; panes: %r"
                                                % (text, pane + 1, browser.status_texts()))
                        self.assertEqual(browser.status_texts().count(text), 1)
                    finally:
                        browser.toggle_lock(keysym)
                    harness.wait_until(lambda: text not in browser.status_texts(), 10,
                                       what="%s to leave the status bar" % text)

    def test_file_on_the_command_line_titles_the_window_until_the_page_loads(self):
        """A file named on the command line becomes the document: its title stands
        in the caption until the home page, still loaded, has its own."""
        home = Settings.home_page
        gate = threading.Event()
        with tempfile.TemporaryDirectory(prefix="trelvane-cwd-") as cwd, Proxy() as proxy:
            with open(os.path.join(cwd, "报告.doc"), "wb") as f:
                f.write(b"\xff\xfe not a document at all")
            proxy.add(home, title="首页", gate=gate)
            with Browser(proxy, args=["报告.doc"], cwd=cwd) as browser:
                proxy.wait_for_request(home)
                file_captions = ("报告.doc - Trelvane", "报告 - Trelvane")
                browser.wait_caption(lambda c: c in file_captions)
                gate.set()
                browser.wait_caption("首页 - Trelvane")
                self.assertEqual(browser.dialogs(), [], "no message box")


if __name__ == "__main__":
    harness.main()
