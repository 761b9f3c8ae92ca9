"""Windows as shops open them: a payment window after the server replied to
the click, an invoice PDF of the shop's own in a window of its own, a result
opened in a new window with the middle button or Ctrl or Shift held; and the
tricks beside them: a flood of windows from one click, a window long after
the click, HTML from a data: address."""

import base64
import os
import time
import unittest
import urllib.parse

import harness
from harness import Page, Proxy, Settings
from test_origin_and_gestures import address_line

BLOCKED = "已阻止弹出窗口"
SHOP = "http://shop.trelvane.test"
LOGIN = "http://login.trelvane.test/login"


def pdf(text):
    """A one-page PDF that shows TEXT."""
    stream = b"BT /F1 36 Tf 72 700 Td (%s) Tj ET" % text.encode("ascii")
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
               b" /Resources << /Font << /F1 5 0 R >> >> >>",
               b"<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


def delayed(page, seconds):
    """A fixture that answers with PAGE after SECONDS, as a busy server does."""
    def respond(_number):
        time.sleep(seconds)
        return page
    return respond


def button(label, onclick):
    return ('<p><button style="font-size:24px" onclick="%s">%s</button></p>'
            % (onclick.replace('"', "&quot;"), label))


def opener_report():
    """A page that reports, when it loads, whether it has an opener."""
    return harness.report_script("opener", "String(window.opener !== null)") + \
        "<script>addEventListener('load', function () { report(); });</script>"


class ShopWindows(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.home = Settings.home_page

    def start(self, body, title="首页", head=""):
        self.proxy.add(self.home, Page(title=title, head=head, body=body))
        self.folder, env = harness.download_folder(self, "下载", prefix="trelvane-shop-")
        return harness.start_browser(self, self.proxy, title + " - Trelvane", env=env)

    def click(self, browser, label, button_number=1, title="首页"):
        browser.focus()
        browser.click(browser.find_in_page(lambda a: harness.name(a) == label, title=title,
                                           what="%r" % label), button=button_number)

    def wait_status(self, browser, text):
        harness.wait_until(lambda: browser.status_texts()[0] == text, 20,
                           what=lambda: "%r in the status bar; it reads %r"
                           % (text, browser.status_texts()[0]))

    def test_a_window_opened_after_the_server_replied_to_the_click(self):
        order = urllib.parse.urljoin(self.home, "/order?ms=")
        for ms in (300, 2000):
            self.proxy.add(order + str(ms), delayed(Page(content=b"{}"), ms / 1000))
        browser = self.start(
            "".join(button("付款 %d" % ms, "go('/order?ms=%d', 1)" % ms) for ms in (300, 2000))
            + button("付款十次", "go('/order?ms=300', 10)")
            + button("稍后付款", "setTimeout(function () { report(String(window.open('%s?late')"
                     " !== null)); }, 6000)" % LOGIN)
            + "<script>addEventListener('keydown', function (e) { if (e.key === 'Escape')"
              " report(String(window.open('%s?escape') !== null)); });</script>" % LOGIN,
            head=harness.report_script("opened", "v")
            .replace("function report()", "function report(v)")
            + "<script>async function go(order, times) {"
              " await fetch(order, {method: 'POST'});"
              " var got = 0; for (var i = 0; i < times; i++)"
              "  if (window.open('%s?n=' + i, 'login' + i, 'width=420,height=300')) got++;"
              " report(String(got)); }</script>" % LOGIN)
        for n, label in enumerate(("付款 300", "付款 2000", "付款十次"), 1):
            with self.subTest(label):
                self.click(browser, label)
                self.proxy.wait_for_reports(lambda v, n=n: len(v) == n, "opened",
                                            what="the page to try")
                self.assertEqual(self.proxy.reports("opened")[-1], "1")
                caption = harness.default_title(LOGIN + "?n=0") + " - Trelvane"
                popups = browser.wait_popups(lambda p: [c for _, c in p] == [caption],
                                             what="one pop-up, its page shown")
                if label == "付款十次":
                    self.wait_status(browser, BLOCKED)
                    self.assertEqual([u for _, u in self.proxy.requests() if u.startswith(LOGIN)
                                      and "n=" in u and u != LOGIN + "?n=0"], [])
                    harness.screenshot(harness.artifact("payment-window-after-reply.png"))
                harness.close_window(popups[0][0])
                browser.wait_popups(lambda p: not p, what="the pop-up to close")
        with self.subTest("six seconds after the click"):
            self.click(browser, "稍后付款")
            self.proxy.wait_for_reports(lambda v: len(v) == 4, "opened", what="the late try")
            self.assertEqual(self.proxy.reports("opened")[-1], "false")
            self.wait_status(browser, BLOCKED)
            self.assertEqual(browser.popups(), [])
            self.assertEqual(self.proxy.count(LOGIN + "?late"), 0)
        with self.subTest("Escape is the user's way out, not a gesture"):
            browser.key("Escape")
            self.proxy.wait_for_reports(lambda v: len(v) == 5, "opened", what="the Escape try")
            self.assertEqual(self.proxy.reports("opened")[-1], "false")
            self.assertEqual(browser.popups(), [])
            self.assertEqual(self.proxy.count(LOGIN + "?escape"), 0)

    def test_an_invoice_of_the_shop_opens_in_a_window_of_its_own(self):
        invoice = SHOP + "/invoice.pdf"
        self.proxy.add(invoice, Page(content=pdf("INVOICE 2027-001"), content_type="application/pdf"))
        self.proxy.add(SHOP + "/page.html", Page(content=b"<title>x</title><script>1</script>"))
        shop = SHOP + "/orders"
        self.proxy.add(shop, Page(
            title="我的订单",
            head=harness.report_script("tried", "v").replace("function report()", "function report(v)")
            + "<script>async function blobOf(url) {"
              " return URL.createObjectURL(await (await fetch(url)).blob()); }"
              # Told once its report is out: a refused load may stop the page's others.
              "function go(what, url) { var img = new Image();"
              " img.onload = img.onerror = function () { location = url; };"
              " img.src = 'http://%s/tried?n=' + (++reportCount) + '&v=' + what; }"
              "var pdfData = 'data:application/pdf;base64,%s';</script>"
              % (harness.REPORT_HOST, base64.b64encode(pdf("DATA 7")).decode()),
            body=button("查看发票", "blobOf('/invoice.pdf').then(function (u) { window.open(u); })")
            + button("数据发票", "window.open(pdfData)")
            + button("数据网页", "report(String(window.open('data:text/html,<title>fake</title>"
                     "<script>alert(1)</script>') !== null))")
            + button("网页文件", "blobOf('/page.html').then(function (u) { window.open(u); })")
            + button("本窗口打开", "blobOf('/invoice.pdf').then(function (u) { go('blob', u); })")
            + button("本窗口数据", "go('data', pdfData)")
            + button("保存发票", "blobOf('/invoice.pdf').then(function (u) { save(u, '发票.pdf'); })")
            + button("保存数据发票", "save(pdfData, '数据发票.pdf')")
            + "<script>function save(u, name) { var a = document.createElement('a');"
              " a.href = u; a.download = name; document.body.appendChild(a); a.click(); }</script>"))
        browser = self.start('<p><a style="font-size:24px" href="%s">订单</a></p>' % shop)
        self.click(browser, "订单")
        browser.wait_caption("我的订单 - Trelvane")
        origin = "blob:" + SHOP

        def document_window(what):
            popups = browser.wait_popups(lambda p: len(p) == 1, what=what)
            window = harness.wait_until(
                lambda: next((w for w in browser.toplevels() if (address_line(w) or ("", ""))[1]
                              .startswith(origin)), None), 20,
                what=lambda: "%s with the line %s…; lines: %r" % (
                    what, origin, [address_line(w) for w in browser.toplevels()]))
            return popups[0][0], window

        for label, shot in (("查看发票", "invoice-blob.png"), ("数据发票", "invoice-data.png")):
            with self.subTest(label):
                self.click(browser, label, title="我的订单")
                wid, window = document_window("the invoice's window")
                try:
                    line = address_line(window)
                    self.assertEqual(line[0], "不安全")
                    if label == "数据发票":
                        self.assertEqual(line[1], origin)
                    # The PDF itself is drawn in the window (a web process of
                    # its own for a data: one, slow to start on a busy machine).
                    text = "INVOICE" if label == "查看发票" else "DATA"
                    browser.find_in_page_of(window, lambda a: text in (harness.text_of(a) or "")
                                            or text in harness.name(a), timeout=90,
                                            what="the invoice's text")
                    harness.screenshot(harness.artifact(shot))
                finally:
                    harness.close_window(wid)
                    browser.wait_popups(lambda p: not p, what="the invoice's window to close")
        with self.subTest("HTML from data: opens no window"):
            self.click(browser, "数据网页", title="我的订单")
            self.proxy.wait_for_report("false", "tried")
            self.wait_status(browser, "已阻止打开此链接：data:text/html,<title>fake</title>"
                             "<script>alert(1)</script>")
            self.assertEqual(browser.popups(), [])
        with self.subTest("a blob of the shop's that is a page opens no window"):
            self.click(browser, "网页文件", title="我的订单")
            harness.wait_until(lambda: browser.status_texts()[0].startswith(
                "已阻止打开此链接：" + origin), 20, what=lambda: "the refusal; the status bar reads %r"
                % browser.status_texts()[0])
            browser.wait_popups(lambda p: not p, what="the window to go")
        with self.subTest("the main window goes to no blob: or data: address"):
            # The data: address first: the engine stops it without a word, so
            # the blob's refusal, which comes after a reply, shows both are done.
            self.click(browser, "本窗口数据", title="我的订单")
            self.proxy.wait_for_report("data", "tried")
            self.click(browser, "本窗口打开", title="我的订单")
            self.proxy.wait_for_report("blob", "tried")
            harness.wait_until(lambda: browser.status_texts()[0].startswith(
                "已阻止打开此链接：" + origin), 20, what=lambda: "the refusal; the status bar reads %r"
                % browser.status_texts()[0])
            self.assertEqual(browser.caption(), "我的订单 - Trelvane")
            self.assertEqual(browser.popups(), [])
        with self.subTest("an invoice the shop saves for the shopper"):
            for label, name in (("保存发票", "发票.pdf"), ("保存数据发票", "数据发票.pdf")):
                self.click(browser, label, title="我的订单")
                harness.wait_until(lambda name=name: name in os.listdir(self.folder), 20,
                                   what=lambda: "%s saved; the folder holds %r"
                                   % (name, os.listdir(self.folder)))
            with open(os.path.join(self.folder, "发票.pdf"), "rb") as f:
                self.assertEqual(f.read(), pdf("INVOICE 2027-001"))
            self.assertEqual(browser.caption(), "我的订单 - Trelvane")

    def test_a_result_opens_in_a_new_window_on_a_middle_click_or_ctrl_or_shift(self):
        results = SHOP + "/search?q=phone"
        items = ["%s/item?id=%d" % (SHOP, n) for n in range(4)]
        for n, item in enumerate(items):
            self.proxy.add(item, Page(title="商品 %d" % n, head=opener_report()))
        self.proxy.add(results, Page(
            title="搜索结果",
            body="".join('<p><a style="font-size:24px" href="%s">结果 %d</a></p>' % (u, n)
                         for n, u in enumerate(items))
            + '<p><a style="font-size:24px" href="trelvane-test://app">打开应用</a></p>'
            + '<p><a style="font-size:24px" href="%s" target="_blank">新窗口结果</a></p>' % items[0]
            + button("点开全部", "document.querySelectorAll('a[href^=http]').forEach(function (a) {"
                     " a.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true,"
                     " ctrlKey: true})); })")))
        browser = self.start('<p><a style="font-size:24px" href="%s">搜索</a></p>' % results)
        self.click(browser, "搜索")
        browser.wait_caption("搜索结果 - Trelvane")
        for n, how in enumerate(("middle", "ctrl", "shift")):
            with self.subTest(how):
                link = browser.find_in_page(lambda a: harness.name(a) == "结果 %d" % n,
                                            title="搜索结果")
                browser.focus()
                if how == "middle":
                    browser.click(link, button=2)
                else:
                    harness.xdotool("keydown", how)
                    try:
                        browser.click(link)
                    finally:
                        harness.xdotool("keyup", how)
                popups = browser.wait_popups(lambda p: [c for _, c in p] == ["商品 %d - Trelvane" % n],
                                             what="the result in a pop-up")
                self.proxy.wait_for_reports(lambda v, n=n: len(v) == n + 1, "opener")
                self.assertEqual(self.proxy.reports("opener")[-1], "false", "it has no opener")
                if how == "middle":
                    harness.screenshot(harness.artifact("middle-click-result.png"))
                self.assertEqual(browser.caption(), "搜索结果 - Trelvane", "the results stay")
                harness.close_window(popups[0][0])
                browser.wait_popups(lambda p: not p, what="the pop-up to close")
        with self.subTest("a link with a target, middle-clicked"):
            browser.focus()
            browser.click(browser.find_in_page(lambda a: harness.name(a) == "新窗口结果",
                                               title="搜索结果"), button=2)
            popups = browser.wait_popups(lambda p: [c for _, c in p] == ["商品 0 - Trelvane"],
                                         what="the result in a pop-up")
            self.proxy.wait_for_reports(lambda v: len(v) == 4, "opener")
            self.assertEqual(self.proxy.reports("opener")[-1], "false", "it has no opener")
            harness.close_window(popups[0][0])
            browser.wait_popups(lambda p: not p, what="the pop-up to close")
        with self.subTest("a refused link"):
            browser.focus()
            browser.click(browser.find_in_page(lambda a: harness.name(a) == "打开应用",
                                               title="搜索结果"), button=2)
            self.wait_status(browser, "已阻止打开此链接：trelvane-test://app")
            self.assertEqual(browser.popups(), [])
        with self.subTest("Ctrl+clicks a script makes up on one click"):
            # The engine takes them for the page's own clicks: the page goes
            # to the last link, and no window opens.
            self.click(browser, "点开全部", title="搜索结果")
            browser.wait_caption("商品 3 - Trelvane")
            self.assertEqual(browser.popups(), [])

if __name__ == "__main__":
    harness.main()
