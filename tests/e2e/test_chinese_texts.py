"""What GTK and the web engine show for Trelvane is Chinese whatever language
the desktop speaks, while a program Trelvane starts gets the user's own
language settings."""

import os
import re
import shutil
import unittest

import harness
from harness import DesktopHandlers, Page, Proxy, Settings

CJK = re.compile("[\u4e00-\u9fff]")
LANGUAGE_VARIABLES = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")


class LanguageRecorder(DesktopHandlers):
    """The desktop's handler, recording the language settings it was started with."""

    def __init__(self):
        super().__init__()
        with open(os.path.join(self.dir, "handler"), "w") as f:
            f.write("#!/bin/sh\nenv | grep -E '^(%s)=' | sort >> '%s'\n"
                    % ("|".join(LANGUAGE_VARIABLES), self.env_log))
            f.write("for a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n" % self.log)


class ChineseTexts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.handlers = LanguageRecorder()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.handlers.dir, ignore_errors=True)

    def check(self, env, screenshot=None):
        """With the desktop's language settings ENV: the engine's and GTK's texts
        are Chinese, and the mail program gets ENV as it is."""
        open(self.handlers.env_log, "w").close()
        proxy = Proxy().__enter__()
        self.addCleanup(proxy.__exit__, None, None, None)
        mail = "mailto:kefu@shop.test"
        # The engine's own text: the message of a field left empty.
        proxy.add(Settings.home_page, Page(
            title="首页", body='<input required id="i"><p style="font-size:24px">'
            '<a href="%s">联系客服</a></p><script>document.title = '
            'document.getElementById("i").validationMessage;</script>' % mail))
        browser = harness.start_browser(self, proxy, lambda c: c and c.endswith(" - Trelvane"),
                                        env=env)
        message = browser.caption()[:-len(" - Trelvane")]
        self.assertRegex(message, CJK, "the engine's message %r" % message)

        browser.key("ctrl+p")
        dialog = browser.wait_dialog("打印")
        buttons = [harness.name(b) for b in browser.buttons(dialog) if harness.is_showing(b)]
        if screenshot:
            harness.screenshot(harness.artifact(screenshot))
        self.assertTrue(any(b.startswith("取消") for b in buttons), buttons)
        self.assertFalse([b for b in buttons if re.search("[A-Za-z]{3,}", b)], buttons)
        browser.press_button(dialog, next(b for b in buttons if b.startswith("取消")))
        browser.wait_dialog_gone(dialog)

        # A program started from Trelvane speaks the user's language.
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "联系客服"))
        harness.wait_until(lambda: mail in self.handlers.started(), 20,
                           what="the mail program to start")
        self.assertEqual(sorted(self.handlers.engine_settings()),
                         sorted("%s=%s" % (k, v) for k, v in env.items()))

    def test_an_english_desktop_whose_locale_is_not_installed(self):
        self.check({"LANG": "en_US.UTF-8", "LANGUAGE": "en_US:en", "LC_ALL": ""},
                   "chinese-print-dialog.png")

    def test_the_c_locale(self):
        self.check({"LC_ALL": "C", "LANG": "C"})

    def test_german_first_in_utf_8(self):
        self.check({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "de:en"})


if __name__ == "__main__":
    harness.main()
