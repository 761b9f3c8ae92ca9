"""The feedback command: a message box with the contact address."""

import unittest

import harness
import pyatspi
from harness import Browser, Proxy, Settings


class Feedback(unittest.TestCase):
    def test_feedback_message_from_both_menus(self):
        self.assertTrue(Settings.contact_email, "the contact e-mail build setting is unknown: "
                        "pass --contact-email or build first")
        text = "有什么问题请发送邮件到" + Settings.contact_email + "，谢谢您的参与0(∩_∩)O~"
        with Proxy() as proxy, Browser(proxy) as browser:
            caption = browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
            for path, shot in ((("问题反馈", "反馈"), "feedback.png"),
                               (("帮助(&H)", "问题反馈"), "feedback-from-help.png")):
                with self.subTest(path=path):
                    requests_before = proxy.requests()
                    browser.activate_menu(*path)
                    box = browser.wait_dialog()
                    self.assertEqual(browser.title_of(box), "Trelvane")
                    self.assertEqual(browser.dialog_texts(box), [text])
                    self.assertEqual([harness.name(b) for b in browser.buttons(box)], ["确定"])
                    # The exclamation icon, drawn at a message box's size.
                    self.assertEqual(browser.dialog_icons(box), ["警告"])
                    icon = next(a for a in harness.descendants(box)
                                if harness.role(a) == pyatspi.ROLE_ICON)
                    self.assertEqual(harness.extents(icon)[2:], (48, 48))
                    self.assertEqual(len(browser.dialogs()), 1)
                    harness.screenshot(harness.artifact(shot))
                    browser.press_button(box, "确定")
                    browser.wait_dialog_gone(box)
                    self.assertEqual(browser.dialogs(), [])
                    self.assertTrue(browser.running())
                    self.assertEqual(browser.caption(), caption)
                    self.assertEqual(proxy.requests(), requests_before, "the message loads nothing")


if __name__ == "__main__":
    harness.main()
