"""No address passes as another site's: a host too long for its window gives
way from the left and its site stays in view, the window stays within the
screen, and the user part of an address is never shown, in a pop-up's line
and in the address bar."""

import subprocess
import unittest

import harness
import pyatspi
from harness import Page, Proxy, Settings
from trelvane_test.atspi import find
from test_origin_and_gestures import address_line, button

LONG = "http://www.alipay.com." + "secure-login-verify-account." * 7 + "attacker.test/pay"
USER_PART = "http://www.taobao.com@attacker.test/"
SCREEN_WIDTH = 1280


def window_width(wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                         capture_output=True, text=True, check=True).stdout
    return int(dict(line.split("=", 1) for line in out.split())["WIDTH"])


def address_label(window):
    """The label of the address beside the connection's sign in WINDOW."""
    return find(window, lambda a: harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)
                and "attacker.test" in harness.text_of(a), prune=harness.in_web_content)


def bold_ranges(acc):
    """[(start, end)] of the bold runs of an accessible text."""
    text = acc.queryText()
    runs, offset = [], 0
    while offset < text.characterCount:
        attributes, start, end = text.getAttributeRun(offset, False)
        if end <= offset:
            break
        if any(a in ("weight:700", "weight:bold") for a in attributes):
            runs.append((start, end))
        offset = end
    return runs


class LongHosts(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(LONG, Page(title="支付宝", body="<p>支付密码 <input type=password></p>"))
        # The proxy is asked for the address as the page names it.
        for address in (USER_PART, "http://attacker.test/"):
            self.proxy.add(address, Page(
                title="淘宝网", body='<p style="font-size:24px"><a href="%s">付款</a></p>' % LONG))
        self.proxy.add(Settings.home_page, Page(title="首页", body=button(
            "付款", "window.open('%s', '', 'width=320,height=240')" % LONG)
            + '<p style="font-size:24px"><a href="%s">淘宝</a></p>' % USER_PART))
        self.browser = harness.start_browser(self, self.proxy, "首页 - Trelvane")

    def assert_site_in_view(self, label, window_extents, what):
        text = harness.text_of(label)
        self.assertRegex(text, r"^http://…[-a-z.]*attacker\.test/", "%s: %r" % (what, text))
        x, _, w, _ = harness.extents(label)
        wx, _, ww, _ = window_extents
        self.assertGreaterEqual(x, wx, what)
        self.assertLessEqual(x + w, min(wx + ww, SCREEN_WIDTH), "%s: the label is cut off" % what)

    def test_a_pop_up_of_a_long_host_stays_within_the_screen_and_shows_its_site(self):
        browser = self.browser
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "付款", title="首页"))
        popups = browser.wait_popups(lambda p: [c for _, c in p] == ["支付宝 - Trelvane"],
                                     what="the long host's pop-up")
        window = browser.popup_window("支付宝 - Trelvane")
        harness.wait_until(lambda: address_line(window) and "attacker.test" in address_line(window)[1],
                           20, what=lambda: "the line to show the site; it reads %r" % (address_line(window),))
        harness.screenshot(harness.artifact("long-host-pop-up.png"))
        self.assertLessEqual(window_width(popups[0][0]), SCREEN_WIDTH)
        self.assertLess(window_width(popups[0][0]), 700, "the page asked for 320 pixels")
        self.assert_site_in_view(address_label(window), harness.extents(window), "the pop-up's line")
        self.assertEqual(address_line(window)[0], "不安全")

    def test_the_address_bar_shows_no_user_part_and_keeps_the_site_in_view(self):
        browser = self.browser
        link = browser.find_in_page(lambda a: harness.name(a) == "淘宝", title="首页")
        with self.subTest("a link under the pointer"):
            x, y, w, h = harness.extents(link)
            harness.xdotool("mousemove", x + w // 2, y + h // 2)
            harness.wait_until(lambda: browser.status_texts()[0] == "http://attacker.test/", 10,
                               what=lambda: "the link's address without its user part; the "
                               "status bar reads %r" % browser.status_texts())
        browser.click(link)
        browser.wait_caption("淘宝网 - Trelvane")
        with self.subTest("in the field"):
            browser.key("ctrl+l")
            entry = harness.wait_until(lambda: find(
                browser.main_window(), lambda a: harness.name(a) == "地址" and harness.is_showing(a)
                and harness.role(a) in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT),
                prune=harness.in_web_content), 10, what="the address bar")
            harness.wait_until(lambda: harness.text_of(entry) == "http://attacker.test/", 10,
                               what=lambda: "the address without its user part; the field holds %r"
                               % harness.text_of(entry))
            self.assertEqual(bold_ranges(entry), [(7, 20)], "the host in bold")
            harness.screenshot(harness.artifact("address-bar-user-part.png"))
        with self.subTest("the page has the focus"):
            page = browser.web_document(title="淘宝网")
            browser.click(page, offset=(harness.extents(page)[2] // 2, harness.extents(page)[3] - 20))
            label = harness.wait_until(lambda: address_label(browser.main_window()), 10,
                                       what="the bar to show the address beside the sign")
            self.assertEqual(harness.text_of(label), "http://attacker.test/")
            self.assertEqual(bold_ranges(label), [(7, 20)], "the host in bold")
            self.assertFalse(harness.is_showing(entry), "the field makes way for the address")
        with self.subTest("a long host"):
            browser.click(browser.find_in_page(lambda a: harness.name(a) == "付款", title="淘宝网"))
            browser.wait_caption("支付宝 - Trelvane")
            label = harness.wait_until(
                lambda: (lambda l: l if l and "…" in harness.text_of(l) else None)(
                    address_label(browser.main_window())), 10,
                what="the bar to follow the page to the long host")
            harness.screenshot(harness.artifact("address-bar-long-host.png"))
            self.assert_site_in_view(label, harness.extents(browser.main_window()), "the bar")
        with self.subTest("back in the field"):
            browser.key("ctrl+l")
            harness.wait_until(lambda: harness.text_of(entry) == LONG, 10,
                               what=lambda: "all of the address to edit; the field holds %r"
                               % harness.text_of(entry))


if __name__ == "__main__":
    harness.main()
