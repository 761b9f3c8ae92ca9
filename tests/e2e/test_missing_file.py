"""A file named on the command line that does not exist: one message, then the end."""

import os
import tempfile
import unittest

import harness
from harness import Browser, Proxy, Settings

# (argument, the path the message names, given the working directory)
CASES = [
    ("/nonexistent/x.doc", lambda cwd: "/nonexistent/x.doc"),
    ("不存在的文档.doc", lambda cwd: os.path.join(cwd, "不存在的文档.doc")),
]


class MissingFile(unittest.TestCase):
    def test_message_then_exit_without_a_window(self):
        for argument, shown in CASES:
            with self.subTest(argument=argument), \
                    tempfile.TemporaryDirectory(prefix="trelvane-cwd-") as cwd, \
                    Proxy() as proxy, Browser(proxy, args=[argument], cwd=cwd) as browser:
                box = browser.wait_dialog()
                self.assertEqual(browser.title_of(box), "Trelvane")
                self.assertEqual(browser.dialog_texts(box), ["没有找到 %s。" % shown(cwd)])
                self.assertEqual(browser.dialog_icons(box), ["警告"], "the exclamation icon")
                self.assertEqual(len(browser.dialogs()), 1, "exactly one message box")
                if argument.startswith("/"):
                    harness.screenshot(harness.artifact("missing-file.png"))
                browser.press_button(box, "确定")
                status = browser.wait_exit()
                self.assertNotEqual(status, 0, "exit status")
                self.assertNotIn(Settings.home_page, [u for _, u in proxy.requests()],
                                 "no page is loaded for a document that could not be opened")


if __name__ == "__main__":
    harness.main()
