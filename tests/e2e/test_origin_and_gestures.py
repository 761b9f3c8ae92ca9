"""Every pop-up window says where its page comes from, whatever the page calls
itself; one click or key press of the user gives a page at most one window and
one start of the mail program, and what is refused is said in the status bar."""

import os
import shutil
import ssl
import subprocess
import tempfile
import threading
import socket
import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings
from test_new_windows import DesktopHandlers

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


class TlsSite:
    """A loopback https server for one page. TRUSTED: its certificate is signed
    by a test authority that the sandbox's system trust store is given (a bind
    mount in the sandbox's own mount namespace); otherwise it is self-signed."""

    def __init__(self, title, trusted):
        self.dir = tempfile.mkdtemp(prefix="trelvane-tls-")
        self.title = title

        def path(name):
            return os.path.join(self.dir, name)

        def openssl(*args):
            subprocess.run(("openssl",) + args, check=True, capture_output=True)

        san = "subjectAltName=IP:127.0.0.1"
        if trusted:
            openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    "/CN=Trelvane Test Authority", "-keyout", path("ca.key"), "-out", path("ca.pem"))
            openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                    "-keyout", path("key.pem"), "-out", path("req.pem"))
            with open(path("ext.cnf"), "w") as f:
                f.write(san + "\n")
            openssl("x509", "-req", "-in", path("req.pem"), "-CA", path("ca.pem"), "-CAkey",
                    path("ca.key"), "-CAcreateserial", "-days", "1", "-extfile", path("ext.cnf"),
                    "-out", path("cert.pem"))
            with open("/etc/ssl/certs/ca-certificates.crt", "rb") as f:
                bundle = f.read()
            with open(path("bundle.crt"), "wb") as f, open(path("ca.pem"), "rb") as ca:
                f.write(bundle + b"\n" + ca.read())
            subprocess.run(["mount", "--bind", path("bundle.crt"),
                            "/etc/ssl/certs/ca-certificates.crt"], check=True)
            self.mounted = True
        else:
            openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    "/CN=127.0.0.1", "-addext", san, "-keyout", path("key.pem"),
                    "-out", path("cert.pem"))
            self.mounted = False
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(path("cert.pem"), path("key.pem"))
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.url = "https://127.0.0.1:%d/pay" % self.sock.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            try:
                tls = self.context.wrap_socket(conn, server_side=True)
                tls.settimeout(5)
                if tls.recv(4096):
                    body = ("<title>%s</title><p>支付</p>" % self.title).encode("utf-8")
                    tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                b"Content-Length: %d\r\nConnection: close\r\n\r\n%s"
                                % (len(body), body))
                tls.close()
            except (OSError, ssl.SSLError):
                conn.close()

    def close(self):
        self.sock.close()
        if self.mounted:
            subprocess.run(["umount", "/etc/ssl/certs/ca-certificates.crt"], check=False)
        shutil.rmtree(self.dir, ignore_errors=True)


def button(label, onclick):
    return ('<p><button style="font-size:24px" onclick="%s">%s</button></p>'
            % (onclick.replace('"', "&quot;"), label))


class OriginAndGestures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.handlers = DesktopHandlers()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.handlers.dir, ignore_errors=True)

    def setUp(self):
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body, head="", **kwargs):
        self.proxy.add(self.home, Page(title="首页", head=head, body=body))
        browser = Browser(self.proxy, **kwargs).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption("首页 - Trelvane")
        return browser

    def click(self, browser, label):
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == label, title="首页",
                                           what="the button %r" % label))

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
                site = TlsSite(title, trusted)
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
