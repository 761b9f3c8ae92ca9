"""Every pop-up window says where its page comes from, whatever the page calls
itself; one click or key press of the user gives a page at most one window and
one start of the mail program, and what is refused is said in the status bar."""

import harness
import pyatspi
from harness import Page
from trelvane_test.tls import TlsServer

BLOCKED = "已阻止弹出窗口"
STATES = ("安全连接", "不安全", "证书错误")


def address_line(window):
    """(security state, address) of the line that says where a pop-up's page
    comes from: the state is the lock's accessible name, the address the text
    of the labels beside it."""
    for acc in harness.descendants(window, prune=harness.in_web_content):
        if harness.role(acc) in (pyatspi.ROLE_ICON, pyatspi.ROLE_IMAGE) and harness.name(acc) in STATES:
            labels = [c for c in harness.children(acc.parent)
                      if harness.role(c) == pyatspi.ROLE_LABEL and harness.is_showing(c)]
            texts = [harness.text_of(c) for c in labels]
            # The state spelled out when it is not secure, then the address.
            if texts and texts[0] in STATES:
                texts = texts[1:]
            return harness.name(acc), "".join(texts)
    return None


def wait_line(window, expected, what):
    return harness.wait_until(lambda: address_line(window) == expected, 20,
                              what=lambda: "%s: %r; the line reads %r"
                              % (what, expected, address_line(window)))


def button(label, onclick):
    return ('<p><button style="font-size:24px" onclick="%s">%s</button></p>'
            % (onclick.replace('"', "&quot;"), label))


class OriginAndGestures(harness.PageWindowsTest):
    def open_popup(self, browser, label, caption):
        self.click(browser, label)
        browser.wait_popups(lambda p: [c for _, c in p] == [caption], what="the pop-up %r" % caption)
        return browser.popup_window(caption)

    def test_a_pop_up_shows_its_real_address_and_follows_it(self):
        fake = "http://attacker.test/alipay/login?from=cart"
        redirect = "http://attacker.test/next"
        landing = "http://landing.attacker.test/done#paid"
        self.proxy.add(fake, Page(
            title="支付宝 - 安全支付",
            body='<p>支付密码 <input type="password"></p>'
                 '<p style="font-size:24px"><a href="%s">下一步</a></p>' % redirect))
        self.proxy.add(redirect, Page(status=302, headers={"Location": landing}))
        self.proxy.add(landing.split("#")[0], Page(
            title="完成", body=button("返回", "history.back()")))
        browser = self.start(button("付款", "window.open('%s')" % fake))
        window = self.open_popup(browser, "付款", "支付宝 - 安全支付 - Trelvane")

        wait_line(window, ("不安全", fake), "the pop-up's real address")
        harness.screenshot(harness.artifact("pop-up-address-line.png"))
        with self.subTest("a redirect"):
            browser.click(browser.find_in_page_of(window, lambda a: harness.name(a) == "下一步"))
            browser.wait_popups(lambda p: [c for _, c in p] == ["完成 - Trelvane"],
                                what="the redirected page")
            window = browser.popup_window("完成 - Trelvane")
            wait_line(window, ("不安全", landing), "the address redirected to")
            self.assertEqual(self.proxy.count(redirect), 1)
        with self.subTest("a step back in history"):
            browser.click(browser.find_in_page_of(window, lambda a: harness.name(a) == "返回"))
            browser.wait_popups(lambda p: [c for _, c in p] == ["支付宝 - 安全支付 - Trelvane"],
                                what="the page before")
            wait_line(browser.popup_window("支付宝 - 安全支付 - Trelvane"), ("不安全", fake),
                      "the address stepped back to")

    def test_https_pop_ups_show_whether_the_certificate_is_trusted(self):
        for title, trusted, state in (("正规支付", True, "安全连接"), ("可疑支付", False, "证书错误")):
            with self.subTest(state):
                site = TlsServer(title, trusted, path="/pay")
                try:
                    browser = self.start(button("付款", "window.open('%s')" % site.url),
                                         env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
                    caption = "%s - Trelvane" % title if trusted else "无法打开此页面 - Trelvane"
                    self.click(browser, "付款")
                    browser.wait_popups(lambda p: len(p) == 1, what="the pop-up")
                    window = harness.wait_until(
                        lambda: next((w for w in browser.toplevels()
                                      if address_line(w) and address_line(w)[1] == site.url), None),
                        20, what="the pop-up to show %s" % site.url)
                    wait_line(window, (state, site.url), "the certificate's state")
                    harness.screenshot(harness.artifact("pop-up-https-%s.png" % trusted))
                    if trusted:
                        self.assertEqual(browser.popups()[0][1], caption)
                    browser.kill()
                finally:
                    site.close()

    def test_one_click_gives_one_window(self):
        item = "http://shop.trelvane.test/item"
        browser = self.start(
            button("打开很多窗口",
                   "for (var i = 0; i < 21; i++) window.open('%s?n=' + i, 'w' + i)" % item)
            + button("什么都不做", "0"),
            head="<script>addEventListener('load', function () {"
                 " setTimeout(function () { window.open('%s?auto=1'); }, 10); });</script>" % item)
        with self.subTest("without a click"):
            harness.wait_until(lambda: browser.status_texts()[0] == BLOCKED, 20,
                               what=lambda: "the notice; the status bar reads %r"
                               % browser.status_texts())
            self.assertEqual(browser.popups(), [])
        self.click(browser, "什么都不做")
        with self.subTest("21 in one click"):
            self.click(browser, "打开很多窗口")
            browser.wait_popups(lambda p: len(p) == 1, what="one pop-up")
            harness.wait_until(lambda: browser.status_texts()[0] == BLOCKED, 20,
                               what=lambda: "the notice; the status bar reads %r"
                               % browser.status_texts())
            harness.screenshot(harness.artifact("pop-ups-blocked.png"))
            requested = [u for _, u in self.proxy.requests() if u.startswith(item)]
            self.assertEqual(requested, [item + "?n=0"])
            self.assertEqual(len(browser.popups()), 1)

    def test_one_click_starts_the_mail_program_once(self):
        mail = "mailto:service@shop.trelvane.test"
        long_mail = mail + "?body=" + "a" * 200000
        browser = self.start(
            button("写信十次", "for (var i = 0; i < 5; i++) { window.open('%s?n=' + i);"
                   " location = '%s?m=' + i; }" % (mail, mail))
            + button("长邮件", "location = '%s'" % long_mail))
        with self.subTest("an address too long"):
            self.click(browser, "长邮件")
            harness.wait_until(lambda: browser.status_texts()[0] == "邮件地址过长，已阻止打开", 20,
                               what=lambda: "the notice; the status bar reads %r"
                               % browser.status_texts())
        with self.subTest("ten requests"):
            self.click(browser, "写信十次")
            harness.wait_until(lambda: self.handlers.started(), 20, what="the mail program")
            # The refusals of the other nine are said last.
            harness.wait_until(lambda: browser.status_texts()[0].startswith("已阻止打开此链接：mailto:"),
                               20, what=lambda: "the refusal; the status bar reads %r"
                               % browser.status_texts())
            started = self.handlers.started()
            self.assertEqual(len(started), 1, started)
            self.assertTrue(started[0].startswith(mail + "?"), started)

    def test_a_pointer_lock_is_said_and_escape_ends_it(self):
        locked = "网页已锁定鼠标指针，按 Esc 键退出"
        browser = self.start(
            button("锁定", "document.body.requestPointerLock()"),
            head=harness.report_script("lock", "document.pointerLockElement ? 'locked' : 'free'")
            + "<script>addEventListener('load', function () {"
              " document.addEventListener('pointerlockchange', report);"
              " document.addEventListener('pointerlockerror', report);"
              " setTimeout(function () { document.body.requestPointerLock(); }, 10); });"
              "</script>")
        with self.subTest("without a click"):
            self.proxy.wait_for_report("free", name="lock")
            self.assertNotEqual(browser.status_texts()[0], locked)
        with self.subTest("on a click"):
            self.click(browser, "锁定")
            self.proxy.wait_for_report("locked", name="lock")
            harness.wait_until(lambda: browser.status_texts()[0] == locked, 20,
                               what=lambda: "the notice; the status bar reads %r"
                               % browser.status_texts())
        with self.subTest("Escape"):
            browser.key("Escape")
            self.proxy.wait_for_report("free", name="lock")
            harness.wait_until(lambda: browser.status_texts()[0] != locked, 20,
                               what="the notice to go")

if __name__ == "__main__":
    harness.main()
