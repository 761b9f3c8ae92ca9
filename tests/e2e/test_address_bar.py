"""The address bar on demand (Ctrl+L, Alt+D, F6) and links dropped on the
page from another program, in the main window and in a pop-up: what opens,
what is refused with the links' message, and text that is no address."""

import os
import re
import subprocess
import sys
import unittest
import urllib.parse

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings
from trelvane_test.atspi import find, status_texts

REFUSED = "已阻止打开此链接："
HERE = os.path.dirname(os.path.abspath(__file__))


def script_report(name):
    """A javascript: address that, if it ever ran, would tell the proxy."""
    return "javascript:new Image().src='http://%s/%s?n=1&v=ran'" % (harness.REPORT_HOST, name)


class AddressBar(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        # The page tells which keys reach it.
        self.proxy.add(Settings.home_page, Page(
            title="首页", head=harness.report_script("key", "event.key"),
            body='<script>addEventListener("keydown", function (e) { event = e; report(); });'
                 '</script><p style="font-size:24px">欢迎光临</p>'
                 '<p style="font-size:24px"><a href="/shop" target="_blank">新窗口里的商店</a></p>'))
        self.proxy.add(urllib.parse.urljoin(Settings.home_page, "/shop"), Page(title="商店"))
        self.browser = harness.start_browser(self, self.proxy, "首页 - Trelvane")

    # the bar, read over the accessibility bus
    def entry(self, window=None):
        """The bar's field while it is on screen in WINDOW (the main window), else None."""
        window = window or self.browser.main_window()
        return find(window, lambda a: harness.name(a) == "地址" and harness.is_showing(a)
                            and harness.role(a) in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT),
                            prune=harness.in_web_content)

    def bar_labels(self, window=None):
        """The texts of the labels on the bar's row."""
        entry = self.entry(window)
        _, y, _, h = harness.extents(entry)
        return [harness.text_of(a) for a in harness.descendants(
                    window or self.browser.main_window(), prune=harness.in_web_content)
                if harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)
                and abs(harness.extents(a)[1] + harness.extents(a)[3] / 2 - (y + h / 2)) < h]

    def open_bar(self, key, window=None):
        self.browser.key(key)
        return harness.wait_until(lambda: self.entry(window), 10, what="%s to open the address bar" % key)

    def wait_status(self, text, window=None):
        # The status bar of the main window, or of the pop-up WINDOW.
        def status():
            if window is None:
                return self.browser.status_texts()
            return status_texts(window, prune=harness.in_web_content)
        harness.wait_until(lambda: text in status(), 10,
                           what=lambda: "%r in the status bar; it reads %r" % (text, status()))

    def go(self, text):
        """Replaces what the bar holds with TEXT and presses Enter."""
        self.browser.key("ctrl+a")
        self.browser.type(text)
        harness.wait_until(lambda: harness.text_of(self.entry()) == text, 10,
                           what=lambda: "%r typed; the bar holds %r" % (text, harness.text_of(self.entry())))
        self.browser.key("Return")

    def test_keys_open_the_bar_with_the_address_selected_and_escape_gives_the_page_its_keys(self):
        browser = self.browser
        self.assertIsNone(self.entry())
        for key in ("ctrl+l", "alt+d", "F6"):
            with self.subTest(key=key):
                entry = self.open_bar(key)
                self.assertEqual(harness.text_of(entry), Settings.home_page)
                self.assertIn(pyatspi.STATE_FOCUSED, harness.states(entry))
                self.assertEqual(entry.queryText().getSelection(0), (0, len(Settings.home_page)))
                labels = self.bar_labels()
                self.assertIn("地址：", labels)
                self.assertIn("不安全", labels, "the http page's connection state beside the field")
                # Between the page and the status bar.
                page = browser.web_document(title="首页")
                self.assertGreaterEqual(harness.extents(entry)[1], sum(harness.extents(page)[1::2]) - 1)
                if key == "ctrl+l":
                    harness.screenshot(harness.artifact("address-bar.png"))
                browser.key("Escape")
                harness.wait_until(lambda: self.entry() is None, 10, what="Escape to close the bar")
                browser.type("q")
                self.proxy.wait_for_reports(lambda v: v[-1:] == ["q"], "key",
                                            what="a key typed after Escape to reach the page")
                browser.type("w")
                self.proxy.wait_for_reports(lambda v: v[-1:] == ["w"], "key",
                                            what="the page to keep the focus")
        self.assertFalse({"l", "d", "F6"} & set(self.proxy.reports("key")),
                         "the bar's keys do not reach the page")
        self.assertEqual(browser.menu_tree()[-1][0], "帮助(H)", "the menus stay as they are")

    def test_a_typed_address_opens_over_http_and_the_caption_follows(self):
        self.open_bar("ctrl+l")
        self.browser.type("www.shop.trelvane.test/活动")
        self.browser.key("Return")
        address = "http://www.shop.trelvane.test/%E6%B4%BB%E5%8A%A8"
        self.proxy.wait_for_request(address)
        self.browser.wait_caption(harness.default_title(address) + harness.APP_SUFFIX)
        harness.wait_until(lambda: self.entry() is None, 10, what="the bar to close")

    def test_refused_schemes_go_nowhere(self):
        self.open_bar("ctrl+l")
        cases = [
            (script_report("typed"), REFUSED + script_report("typed")),
            ("file:///etc/hostname", REFUSED + "file:///etc/hostname"),
            ("data:text/html,<title>数据</title>", REFUSED + "data:text/html,<title>数据</title>"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                self.go(text)
                self.wait_status(message)
                self.assertIsNotNone(self.entry(), "the bar stays for the text to be put right")
        harness.screenshot(harness.artifact("address-bar-refused.png"))
        # One that opens, after which anything the others started would have shown.
        self.go("localhost:8080/订单")
        address = "http://localhost:8080/%E8%AE%A2%E5%8D%95"
        self.proxy.wait_for_request(address)
        self.browser.wait_caption(harness.default_title(address) + harness.APP_SUFFIX)
        self.assertEqual(self.proxy.reports("typed"), [], "the script did not run")

    def test_words_search_the_shop(self):
        search = Settings.build.get("TRELVANE_SEARCH_ADDRESS", "https://s.taobao.com/search?q=%s")
        search_host = urllib.parse.urlsplit(search).netloc
        if ":" not in search_host:
            search_host += ":443" if search.startswith("https:") else ":80"

        def navigations():
            # The program's debug trace names every navigation it starts;
            # the proxy sees no more than the host of an https address.
            with open(self.browser.log_path, encoding="utf-8", errors="replace") as f:
                return re.findall(r"navigation to (\S+)", f.read())

        for words in ("苹果手机", "iphone 15", "hello world.com"):
            with self.subTest(words=words):
                if self.entry() is None:
                    self.open_bar("ctrl+l")
                expected = search.replace("%s", urllib.parse.quote(words, safe="-._~"))
                self.go(words)
                harness.wait_until(lambda: expected in navigations(), 10,
                                   what=lambda: "a navigation to %s; there were %r" % (expected, navigations()))
                self.proxy.wait_for(lambda reqs: ("CONNECT", search_host) in reqs,
                                    what="the search page to be asked for")
        self.assertNotIn("请输入网址", self.browser.status_texts())
        harness.screenshot(harness.artifact("address-bar-search.png"))
        hosts = {urllib.parse.urlsplit(u).hostname for m, u in self.proxy.requests() if m != "CONNECT"}
        self.assertFalse(hosts & {"hello", "苹果手机", "iphone", "world.com"},
                         "words go to the search page alone: %r" % hosts)

    def test_a_pop_up_has_its_own_bar(self):
        browser = self.browser
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "新窗口里的商店", title="首页"))
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["商店 - Trelvane"],
                                     what="the shop's pop-up")
        window = browser.popup_window("商店 - Trelvane")
        browser.focus(popups[0][0])
        entry = self.open_bar("ctrl+l", window)
        shop = urllib.parse.urljoin(Settings.home_page, "/shop")
        self.assertEqual(harness.text_of(entry), shop)
        self.assertIn("不安全", self.bar_labels(window))
        harness.screenshot(harness.artifact("address-bar-pop-up.png"))
        browser.key("ctrl+a")
        browser.type(script_report("popup"))
        browser.key("Return")
        self.wait_status(REFUSED + script_report("popup"), window)
        browser.key("ctrl+a")
        browser.type("cart.trelvane.test")
        browser.key("Return")
        browser.wait_popups(lambda p: [c for _, c in p] == ["页面 cart.trelvane.test/ - Trelvane"],
                            what="the pop-up to open the typed address")
        self.assertEqual(browser.caption(), "首页 - Trelvane", "the main window stays as it was")
        self.assertEqual(self.proxy.reports("popup"), [])


class DroppedLinks(unittest.TestCase):
    """Links dragged from another program onto the page."""

    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(Settings.home_page, Page(title="首页", body='<p style="font-size:24px">把链接拖到这里</p>'))
        self.browser = Browser(self.proxy).__enter__()
        self.addCleanup(self.browser.__exit__, None, None, None)
        self.browser.wait_caption("首页 - Trelvane")

    def drop(self, kind, text):
        """Drags TEXT (offered as KIND, "uri-list" or "text") from another
        program's window onto the middle of the page, as a person would."""
        source = subprocess.Popen([sys.executable, os.path.join(HERE, "drag_source.py"), kind, text,
                                   "1100", "900"], stdout=subprocess.PIPE, text=True)
        self.addCleanup(source.wait)
        self.addCleanup(lambda: source.poll() is None and source.kill())
        line = source.stdout.readline().split()
        self.assertEqual(line[:1], ["ready"], "the drag source did not start")
        x, y, w, h = map(int, line[1:])
        px, py, pw, ph = harness.extents(self.browser.web_document())
        harness.xdotool("mousemove", x + w // 2, y + h // 2)
        harness.xdotool("mousedown", 1)
        steps = 12
        for i in range(1, steps + 1):
            harness.xdotool("mousemove", x + w // 2 + (px + pw // 2 - x - w // 2) * i // steps,
                            y + h // 2 + (py + ph // 2 - y - h // 2) * i // steps)
        harness.xdotool("mousemove", px + pw // 2 + 3, py + ph // 2 + 3)
        harness.xdotool("mouseup", 1)
        outcome = source.stdout.readline().strip()
        source.wait(10)
        return outcome

    def test_dropped_addresses_open_and_other_schemes_are_refused(self):
        browser = self.browser
        with self.subTest("a refused scheme"):
            for kind, text in (("uri-list", script_report("dropped")), ("text", script_report("dropped")),
                               ("uri-list", "file:///etc/hostname")):
                self.drop(kind, text)
                harness.wait_until(lambda: browser.status_texts()[0] == REFUSED + text, 10,
                                   what=lambda: "the refusal in the status bar; it reads %r"
                                   % browser.status_texts()[0])
        with self.subTest("a link"):
            link = "http://drop.trelvane.test/item?id=9"
            self.drop("uri-list", link)
            self.proxy.wait_for_request(link)
            browser.wait_caption(harness.default_title(link) + harness.APP_SUFFIX)
        self.assertEqual(self.proxy.reports("dropped"), [], "the script did not run")
        self.assertNotIn("hostname", browser.caption())


if __name__ == "__main__":
    harness.main()
