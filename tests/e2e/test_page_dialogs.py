"""A page's alert, confirm, prompt, print, leave-page question and a site's
log-in request are the browser's own Chinese dialogs, and none of them can
keep the user in a page: the window's menus and close box always win."""

import base64
import os
import unittest
import urllib.parse

import harness
import pyatspi
from harness import REPORT_HOST, Browser, Page, Proxy, Settings


def sender(name="value"):
    """A script function send(v) that reports V to the proxy, in order."""
    return ("<script>var sent = 0; function send(v) { new Image().src = 'http://%s/%s?n=' +"
            " (++sent) + '&v=' + encodeURIComponent(String(v)); }</script>" % (REPORT_HOST, name))


def site_of(url):
    return urllib.parse.urlsplit(url).netloc


class PageDialogs(unittest.TestCase):
    def setUp(self):
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body, title="首页", head=""):
        self.proxy.add(self.home, Page(title=title, head=sender() + head, body=body))
        browser = Browser(self.proxy).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.main_window()
        return browser

    def check_box(self, dialog):
        return [a for a in harness.descendants(dialog) if harness.role(a) == pyatspi.ROLE_CHECK_BOX]

    def answer(self, browser, title, button, text=None):
        """Waits for the dialog TITLE, checks who is speaking, optionally types TEXT
        into its field, presses BUTTON; returns the dialog's labels."""
        dialog = browser.wait_dialog(title)
        texts = browser.dialog_texts(dialog)
        self.assertEqual(texts[0], site_of(self.home) + " 显示：", texts)
        if text is not None:
            entry = [a for a in harness.descendants(dialog) if harness.role(a) == pyatspi.ROLE_TEXT][0]
            entry.queryEditableText().setTextContents(text)
        browser.press_button(dialog, button)
        browser.wait_dialog_gone(dialog)
        return texts

    def test_alert_confirm_and_prompt_answer_the_page_in_chinese(self):
        browser = self.start("<script>addEventListener('load', function () { setTimeout(function () {"
                             " send(alert('欢迎光临')); send(confirm('加入购物车？'));"
                             " send(confirm('确定删除？')); send(prompt('数量', '1'));"
                             " send(prompt('备注')); }, 0); });</script>")
        cases = [  # (title, message, button, typed, value the page gets)
            ("提示", "欢迎光临", "确定", None, "undefined"),
            ("确认", "加入购物车？", "确定", None, "true"),
            ("确认", "确定删除？", "取消", None, "false"),
            ("输入", "数量", "确定", "3", "3"),
            ("输入", "备注", "取消", "不要", "null"),
        ]
        for number, (title, message, button, typed, value) in enumerate(cases, 1):
            with self.subTest(message=message):
                texts = self.answer(browser, title, button, typed)
                self.assertEqual(texts[1], message)
                if number == 1:
                    harness.screenshot(harness.artifact("page-dialog-alert.png"))
                self.proxy.wait_for_reports(lambda v, n=number: len(v) >= n)
                self.assertEqual(self.proxy.reports()[number - 1], value)

    def test_an_alert_loop_ends_when_the_user_refuses_further_dialogs(self):
        browser = self.start("<script>addEventListener('load', function () { setTimeout(function () {"
                             " var i = 0; while (i < 500) { alert('第 ' + i + ' 次'); i++; }"
                             " send('done ' + i); }, 0); });</script>")
        first = browser.wait_dialog("提示")
        self.assertEqual(self.check_box(first), [], "the first dialog offers no way out yet")
        browser.press_button(first, "确定")
        browser.wait_dialog_gone(first)
        second = browser.wait_dialog("提示")
        boxes = self.check_box(second)
        self.assertEqual([harness.name(b) for b in boxes], ["禁止此网页再显示对话框"])
        harness.screenshot(harness.artifact("page-dialog-opt-out.png"))
        browser.click(boxes[0])
        harness.wait_until(lambda: boxes[0].getState().contains(pyatspi.STATE_CHECKED), 10,
                           what="the check box to be checked")
        browser.press_button(second, "确定")
        self.proxy.wait_for_report("done 500")
        self.assertEqual(browser.dialogs(), [])

    def test_a_menu_command_leaves_a_page_that_loops_alert(self):
        browser = self.start("<script>addEventListener('load', function () { setTimeout(function () {"
                             " for (;;) alert('别走'); }, 0); });</script>")
        browser.press_button(browser.wait_dialog("提示"), "确定")
        browser.wait_dialog("提示")
        target = Settings.build["TRELVANE_COMPANION_SITE"] + "/taobao/index.htm"
        browser.activate_menu("淘宝活动", "淘宝活动")
        self.proxy.wait_for_request(target)
        browser.wait_caption(harness.default_title(target) + harness.APP_SUFFIX)
        harness.wait_until(lambda: browser.dialogs() == [], 10, what="the page's dialogs to go")


class Printing(unittest.TestCase):
    def setUp(self):
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def test_a_print_loop_stops_after_one_cancel_and_the_print_command_still_works(self):
        self.proxy.add(self.home, Page(title="首页", body=(
            "<p>订单</p><script>addEventListener('load', function () {"
            " setInterval(function () { window.print(); }, 300); });</script>")))
        with Browser(self.proxy) as browser:
            browser.wait_caption("首页 - Trelvane")
            dialog = browser.wait_dialog("打印")
            harness.screenshot(harness.artifact("page-print-dialog.png"))
            # GTK's print dialog, in Chinese as the rest of Trelvane, without a preview
            buttons = [harness.name(b) for b in browser.buttons(dialog) if harness.is_showing(b)]
            self.assertFalse([b for b in buttons if b.startswith(("预览", "Preview"))], buttons)
            browser.press_button(dialog, next(b for b in buttons if b.startswith("取消")))
            browser.wait_dialog_gone(dialog)
            harness.wait_until(lambda: "已阻止此网页反复打印" in browser.status_texts(), 10,
                               what=lambda: "the status text; the status bar reads %r"
                               % browser.status_texts())
            self.assertEqual(browser.dialogs(), [], "the page's next print() opened nothing")
            browser.focus()
            browser.key("ctrl+p")
            browser.wait_dialog("打印")
            # The open print dialog does not hold the window: its close box
            # still ends the program.
            browser.close()
            self.assertEqual(browser.wait_exit(15), 0)

    def test_print_to_file_proposes_the_page_title_as_the_file_name(self):
        # Titles a path or a hidden file could hide in, and a page without one.
        shop = urllib.parse.urljoin(self.home, "/invoice")
        self.proxy.add(self.home, Page(title="订单 2026/01 <发票>: ../../.bashrc",
                                       body="<p>订单</p><p><a href='/invoice'>发票</a></p>"))
        self.proxy.add(shop, Page(title="", body="<p>发票</p>"))
        with Browser(self.proxy) as browser:
            browser.wait_caption("订单 2026/01 <发票>: ../../.bashrc - Trelvane")
            cases = [("订单 2026_01 <发票>: .._.._.bashrc.pdf", None),
                     (site_of(shop) + ".pdf", shop)]
            for expected, address in cases:
                with self.subTest(expected=expected):
                    if address:
                        browser.click(browser.find_in_page(lambda a: harness.name(a) == "发票"))
                        self.proxy.wait_for_request(address)
                        browser.wait_caption(lambda c: c is not None and "发票>" not in c)
                    browser.focus()
                    browser.key("ctrl+p")
                    dialog = browser.wait_dialog("打印")
                    # The file printer: its file button names the file it writes.
                    printer = harness.wait_until(lambda: [
                        a for a in harness.descendants(dialog)
                        if harness.role(a) == pyatspi.ROLE_TABLE_CELL
                        and harness.name(a) == "打印到文件"], 10,
                        what="the file printer in the list")[0]
                    browser.click(printer)
                    file_button = harness.wait_until(lambda: [
                        a for a in harness.descendants(dialog)
                        if harness.role(a) == pyatspi.ROLE_PUSH_BUTTON and harness.is_showing(a)
                        and harness.name(a).endswith(".pdf")], 10, what="the file's name")[0]
                    # The button may shorten the folder in front ("...").
                    shown = harness.name(file_button)
                    self.assertTrue(shown.endswith("/" + expected) or (
                        shown.startswith("...") and ("/" + expected).endswith(shown[3:])), shown)
                    harness.screenshot(harness.artifact("print-to-file.png"))
                    buttons = [harness.name(b) for b in browser.buttons(dialog) if harness.is_showing(b)]
                    browser.press_button(dialog, next(b for b in buttons if b.startswith("打印")))
                    browser.wait_dialog_gone(dialog)
                    # Written under that name, in the folder proposed.
                    path = os.path.join(browser.cwd, expected)
                    harness.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 20,
                                       what=lambda: "%s; the folder holds %r" % (path, os.listdir(browser.cwd)))
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(5), b"%PDF-")


class Leaving(unittest.TestCase):
    GUARDED = ("<input id='i' style='font-size:24px' aria-label='留言'>"
               "<script>addEventListener('beforeunload', function (e) {"
               " e.preventDefault(); e.returnValue = ''; });</script>")

    def setUp(self):
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def test_the_close_box_asks_before_typed_text_is_lost(self):
        self.proxy.add(self.home, Page(title="留言", body=self.GUARDED,
                                       head=harness.report_script()))
        with Browser(self.proxy) as browser:
            browser.wait_caption("留言 - Trelvane")
            field = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_ENTRY, title="留言")
            browser.focus()
            browser.click(field)
            browser.type("明天送货")
            # as a person does, close once the text is on screen: keys still on
            # their way to the page are not yet something the page was given
            harness.wait_until(lambda: harness.text_of(field) == "明天送货", 10,
                               what="the typed text in the field")
            browser.close()
            dialog = browser.wait_dialog("离开此页面")
            self.assertIn("离开此页面？您输入的内容可能不会保存。", browser.dialog_texts(dialog))
            harness.screenshot(harness.artifact("page-leave-question.png"))
            browser.press_button(dialog, "留下")
            browser.wait_dialog_gone(dialog)
            self.assertTrue(browser.running())
            self.assertEqual(harness.text_of(field), "明天送货", "the typed text is still there")
            browser.close()
            browser.press_button(browser.wait_dialog("离开此页面"), "离开")
            self.assertEqual(browser.wait_exit(15), 0)

    def test_a_busy_page_does_not_keep_its_window_open(self):
        self.proxy.add(self.home, Page(title="忙", head=harness.report_script("busy", "'yes'"),
                                       body="<script>addEventListener('load', function () {"
                                            " setTimeout(function () { report(); while (true) {} },"
                                            " 0); });</script>"))
        with Browser(self.proxy) as browser:
            self.proxy.wait_for_report("yes", name="busy")
            browser.close()
            self.assertEqual(browser.wait_exit(10), 0)


class LogIn(unittest.TestCase):
    def test_a_site_asks_for_a_password_in_chinese(self):
        with Proxy() as proxy:
            home = Settings.home_page
            members = urllib.parse.urljoin(home, "/members")

            proxy.add(home, Page(title="首页", body="<p><a style='font-size:24px' href='%s'>会员</a></p>"
                                 % members))

            def protected(number):
                if number == 1:
                    return Page(status=401, title="401",
                                headers={"WWW-Authenticate": 'Basic realm="Shop Members"'})
                return Page(title="会员中心")

            proxy.add(members, protected)
            with Browser(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                browser.focus()
                browser.click(browser.find_in_page(lambda a: harness.name(a) == "会员", title="首页"))
                dialog = browser.wait_dialog("需要登录")
                texts = browser.dialog_texts(dialog)
                self.assertIn(site_of(home) + " 要求您登录。", texts)
                self.assertIn("该网站显示：Shop Members", texts)
                self.assertIn("用户名", texts)
                self.assertIn("密码", texts)
                fields = {harness.name(a): a for a in harness.descendants(dialog)
                          if harness.role(a) in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT)}
                fields["用户名"].queryEditableText().setTextContents("shopper")
                fields["密码"].queryEditableText().setTextContents("秘密1")
                harness.screenshot(harness.artifact("page-log-in.png"))
                browser.press_button(dialog, "登录")
                browser.wait_caption("会员中心 - Trelvane")
                sent = proxy.headers(members)[-1].get("authorization", "")
                self.assertEqual(base64.b64decode(sent.split()[1]).decode("utf-8"), "shopper:秘密1")


if __name__ == "__main__":
    harness.main()
