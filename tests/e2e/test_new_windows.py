"""Windows that pages open: a Trelvane pop-up window in the same session for
http and https, the mail program for mailto, nothing at all for any other
scheme; the desktop's web browser never gets a thing."""

import socket
import urllib.parse

import harness
import pyatspi
from harness import Page, close_window

LOGIN = "login=shopper42"
CART = "cart=3"
MAIL = "mailto:service@shop.trelvane.test"


def status_text(window):
    """The text of a pop-up's status bar: the lowest label of the window (the
    line above it says where the page comes from)."""
    labels = [acc for acc in harness.descendants(window, prune=harness.in_web_content)
              if harness.role(acc) == pyatspi.ROLE_LABEL and harness.is_showing(acc)]
    if not labels:
        return None
    return harness.text_of(max(labels, key=lambda a: sum(harness.extents(a)[1::2])))


def window_labels(window):
    """The texts of the labels a window shows outside its page."""
    return [harness.text_of(a) for a in harness.descendants(window, prune=harness.in_web_content)
            if harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)]


def link(label, href, target="_blank"):
    return '<p style="font-size:24px"><a href="%s"%s>%s</a></p>' % (
        href, ' target="%s"' % target if target else "", label)


class NewWindows(harness.PageWindowsTest):
    # The home page logs the user in.
    HOME_HEADERS = {"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"}

    def test_a_link_with_a_target_opens_a_trelvane_window_in_the_same_session(self):
        item = urllib.parse.urljoin(self.home, "/item?id=7")
        detail = urllib.parse.urljoin(self.home, "/detail")
        self.proxy.add(item, Page(title="商品 7", body=link("详情", detail, target=None)
                                  + '<p style="font-size:24px">可复制的文字</p>'))
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        unreachable = "http://127.0.0.1:%d/" % closed.getsockname()[1]
        closed.close()
        browser = self.start(
            link("看看商品", item) + link("打不开的商品", unreachable)
            + "<script>document.cookie = '%s; path=/';</script>" % CART,
            env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
        main_caption = browser.caption()

        self.click(browser, "看看商品")
        self.proxy.wait_for_request(item)
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["商品 7 - Trelvane"],
                                     what="the item's pop-up window")
        wid = popups[0][0]
        with self.subTest("the request carries the session"):
            cookies = {c.strip() for c in self.proxy.headers(item)[0].get("cookie", "").split(";")}
            self.assertEqual(cookies, {LOGIN, CART})
        with self.subTest("its own status bar shows link targets"):
            window = browser.popup_window("商品 7 - Trelvane")
            self.assertEqual(status_text(window), "就绪")
            target = browser.find_in_page_of(window, lambda a: harness.name(a) == "详情")
            x, y, w, h = harness.extents(target)
            harness.xdotool("mousemove", x + w // 2, y + h // 2)
            harness.wait_until(lambda: status_text(window) == detail, 10,
                               what=lambda: "the link's address in the pop-up's status bar; it reads %r"
                               % status_text(window))
            harness.screenshot(harness.artifact("pop-up-window.png"))
            self.assertEqual(browser.caption(), main_caption, "the main window stays as it was")

        with self.subTest("closing the pop-up leaves the main window"):
            close_window(wid)
            browser.wait_popups(lambda p: not p, what="the pop-up to close")
            self.assertTrue(browser.running())
            browser.activate_menu("导航", "刷新")
            self.proxy.wait_for_request(self.home, count=2)
            browser.wait_caption("首页 - Trelvane")

        with self.subTest("a failed load in a pop-up shows why"):
            self.click(browser, "打不开的商品")
            browser.wait_popups(lambda p: [c for _, c in p] == ["无法打开此页面 - Trelvane"],
                                what="the error page in a pop-up")
        self.assertEqual(self.handlers.started(), [], "the desktop's browser got nothing")

    def test_window_open_returns_a_window_and_window_close_closes_it(self):
        pay = "http://pay.trelvane.test/checkout"
        blocked = "http://ads.trelvane.test/"
        self.proxy.add(pay, Page(
            title="付款", head=harness.report_script("opener", "String(!!window.opener)"),
            body='<script>report();</script>'
                 '<button style="font-size:24px" onclick="window.close()">付款完成</button>'))
        browser = self.start(
            '<button style="font-size:24px" onclick="w = window.open(\'%s\', \'pay\', '
            '\'width=480,height=360\'); report()">去付款</button>'
            "<script>report('%s' + String(window.open('%s')));</script>" % (pay, "load:", blocked),
            head="<script>var w = null; var reportCount = 0; function report(v) {"
                 " new Image().src = 'http://%s/opened?n=' + (++reportCount) + '&v='"
                 " + encodeURIComponent(v === undefined ? String(w && !w.closed) : v); }</script>"
                 % harness.REPORT_HOST)
        self.proxy.wait_for_reports(lambda v: v == ["load:null"], "opened",
                                    what="window.open without a click to give null")

        self.click(browser, "去付款")
        self.proxy.wait_for_reports(lambda v: v[-1:] == ["true"], "opened",
                                    what="window.open to give a window")
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["付款 - Trelvane"],
                                     what="the payment pop-up")
        self.proxy.wait_for_report("true", "opener")
        with self.subTest("the size the script asked for"):
            window = browser.popup_window("付款 - Trelvane")
            doc = browser.find_in_page_of(window, lambda a: harness.role(a) == pyatspi.ROLE_DOCUMENT_WEB)
            self.assertEqual(harness.extents(doc)[2:], (480, 360))

        button = browser.find_in_page_of(window, lambda a: harness.name(a) == "付款完成")
        browser.click(button)
        browser.wait_popups(lambda p: not p, what="window.close() to close the pop-up")
        self.assertTrue(browser.running())
        self.assertEqual(browser.caption(), "首页 - Trelvane")
        self.assertEqual(self.proxy.count(blocked), 0, "the window opened without a click")
        self.assertEqual(popups[0][0] in [w for w, _ in browser.popups()], False)

    def test_editing_and_print_keys_in_a_pop_up(self):
        form = urllib.parse.urljoin(self.home, "/form")
        self.proxy.add(form, Page(
            title="填写", head=harness.report_script(),
            body='<input id="i" style="font-size:28px;width:20em" oninput="report()">'))
        browser = self.start(link("填写地址", form))
        self.click(browser, "填写地址")
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["填写 - Trelvane"],
                                     what="the form's pop-up")
        window = browser.popup_window("填写 - Trelvane")
        browser.focus(popups[0][0])  # as a window manager would
        browser.click(browser.find_in_page_of(window, lambda a: harness.role(a) == pyatspi.ROLE_ENTRY))
        browser.type("abc")
        self.proxy.wait_for_reports(lambda v: v[-1:] == ["abc"], what="the typed text")
        clipboard = harness.Clipboard()
        self.addCleanup(clipboard.release)
        with self.subTest("copy and cut (the engine's keys)"):
            clipboard.set("旧的")
            browser.key("ctrl+a", "ctrl+c")
            harness.wait_until(lambda: clipboard.get() == "abc", 10, what="abc on the clipboard")
            browser.key("ctrl+x")
            self.proxy.wait_for_reports(lambda v: v[-1:] == [""], what="the text cut")
        with self.subTest("undo (ours)"):
            browser.key("ctrl+z")
            self.proxy.wait_for_reports(lambda v: v[-1:] == ["abc"], what="the cut undone")
        with self.subTest("print"):
            browser.key("ctrl+p")
            dialog = browser.wait_dialog()
            harness.screenshot(harness.artifact("pop-up-print.png"))
            self.assertEqual(harness.role(dialog), pyatspi.ROLE_DIALOG)
            browser.key("Escape")
            browser.wait_dialog_gone(dialog)
        self.assertEqual([c for _, c in browser.popups()], ["填写 - Trelvane"])

    def test_other_schemes_start_nothing(self):
        browser = self.start(
            link("自定义协议", "trelvane-test://open?item=7")
            + link("本地文件", "file:///etc/hostname")
            + link("数据地址", "data:text/html,<title>x</title>")
            + link("页面内的自定义协议", "trelvane-test://plain", target=None)
            + link("写信", MAIL))
        for label, message in (("自定义协议", "已阻止打开此链接：trelvane-test://open?item=7"),
                               ("本地文件", None),
                               ("数据地址", "已阻止打开此链接：data:text/html,<title>x</title>"),
                               ("页面内的自定义协议", "已阻止打开此链接：trelvane-test://plain")):
            with self.subTest(label):
                self.click(browser, label)
                if message:
                    harness.wait_until(lambda: browser.status_texts()[0] == message, 10,
                                       what=lambda: "%r in the status bar; it reads %r"
                                       % (message, browser.status_texts()[0]))
        harness.screenshot(harness.artifact("refused-link.png"))
        # The mail link is the one that does start a program: once it has, the
        # refused ones would have too.
        self.click(browser, "写信")
        harness.wait_until(lambda: self.handlers.started(), 20, what="the mail program to start")
        self.assertEqual(self.handlers.started(), [MAIL])
        self.assertEqual(self.handlers.engine_settings(), [],
                         "the mail program gets the user's environment, not what Trelvane "
                         "set for its own web engine")
        self.assertEqual(browser.popups(), [])
        self.assertEqual(browser.caption(), "首页 - Trelvane")

    def test_a_redirect_to_another_scheme_is_refused_in_words(self):
        # A shop's links that answer with a redirect to a local file or to
        # another program's scheme, in the page and in a new window; and the
        # honest redirect beside them. The engine ends the web process over
        # a redirect to a file before anyone is asked: the link is refused.
        redirects = [("本地文件", "file:///etc/hostname", None),
                     ("支付程序", "trelvane-test://pay?order=7", None),
                     ("新窗口里的支付程序", "trelvane-test://pay?order=8", "_blank"),
                     ("新窗口里的本地文件", "file:///etc/hostname", "_blank")]
        body, refused = "", {}
        for i, (label, target, window) in enumerate(redirects):
            redirect = urllib.parse.urljoin(self.home, "/go/%d" % i)
            self.proxy.add(redirect, Page(status=302, headers={"Location": target}))
            body += link(label, redirect, target=window)
            refused[label] = "已阻止打开此链接：" + (redirect if target.startswith("file:") else target)
        landing = urllib.parse.urljoin(self.home, "/landing")
        self.proxy.add(landing, Page(title="落地页"))
        honest = urllib.parse.urljoin(self.home, "/go/honest")
        self.proxy.add(honest, Page(status=302, headers={"Location": landing}))
        browser = self.start(body + link("正常跳转", honest, target=None))
        for label in ("本地文件", "支付程序"):
            with self.subTest(label):
                self.click(browser, label)
                harness.wait_until(lambda: browser.status_texts()[0] == refused[label], 10,
                                   what=lambda: "%r in the status bar; it reads %r"
                                   % (refused[label], browser.status_texts()[0]))
                # The shop's page is back, not the page of a stopped web process.
                browser.find_in_page(lambda a: harness.name(a) == "正常跳转", title="首页")
                self.assertEqual(browser.caption(), "首页 - Trelvane")
        harness.screenshot(harness.artifact("refused-redirect.png"))
        # In a new window, the window says so and shows nothing.
        for label in ("新窗口里的支付程序", "新窗口里的本地文件"):
            with self.subTest(label):
                self.click(browser, label)
                [(wid, _)] = browser.wait_popups(lambda p: len(p) == 1, what="the pop-up")
                harness.wait_until(lambda: [w for w in browser.toplevels()
                                            if harness.role(w) == pyatspi.ROLE_FRAME
                                            and refused[label] in window_labels(w)],
                                   10, what="the refusal in the pop-up's status bar")
                self.assertNotIn("页面已停止运行", dict(browser.popups())[wid])
                close_window(wid)
                browser.wait_popups(lambda p: p == [], what="the pop-up to close")
        self.click(browser, "正常跳转")
        browser.wait_caption("落地页 - Trelvane")
        self.assertEqual(self.handlers.started(), [], "no program was started")

    def test_closing_the_main_window_ends_the_program_with_its_pop_ups(self):
        item = urllib.parse.urljoin(self.home, "/item?id=8")
        browser = self.start(link("看看商品", item))
        self.click(browser, "看看商品")
        browser.wait_popups(lambda p: len(p) == 1, what="the pop-up")
        close_window(browser.window_id())
        self.assertEqual(browser.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
