"""Clearing browsing data (Ctrl+Shift+Delete): the history, the log-ins and
the site's stored cart chosen are gone, also after a restart; what is not
chosen, or kept by 取消, stays."""

import os
import shutil
import sqlite3
import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

LOGIN = "login=shopper42"
DONE = "已清除浏览数据"


def cookies_sent(proxy, url):
    headers = proxy.headers(url)
    if not headers:
        raise AssertionError("no request for %s" % url)
    return {c.strip() for c in headers[-1].get("cookie", "").split(";") if c.strip()}


class ClearData(unittest.TestCase):
    def setUp(self):
        self.profile = harness.Profile(self)
        self.home = Settings.home_page

    def start(self, proxy):
        return Browser(proxy, env=self.profile.env)

    def close(self, browser):
        browser.close()
        self.assertEqual(browser.wait_exit(), 0)

    def control(self, dialog, label, kind):
        for a in harness.descendants(dialog):
            if harness.role(a) == kind and harness.name(a) == label:
                return a
        raise AssertionError("no %r in the dialog" % label)

    def test_clearing_takes_the_chosen_log_ins_for_good(self):
        site = "Cookie 和网站数据"
        cases = (
            # what, the range, what to untick, the button: the log-in kept, the history kept
            ("all of it", "全部", (), "清除", False, False),
            ("the last hour: cookies cannot be told apart by age", "最近一小时", (), "清除",
             False, False),
            ("only the cache", "全部", ("浏览历史", site), "清除", True, True),
            ("only the history", "今天", (site, "缓存"), "清除", True, False),
            ("取消", "全部", (), "取消", True, True),
        )
        for what, span, untick, button, kept, history_kept in cases:
            with self.subTest(what), Proxy() as proxy:
                shutil.rmtree(self.profile.data, True)
                # The log-in from the server, the cart in the page's storage,
                # both on the first visit only; each visit reports the cart.
                proxy.add(self.home, lambda n: Page(
                    title="首页",
                    headers={"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"} if n == 1 else {},
                    head=harness.report_script("cart", "localStorage.getItem('cart')"),
                    body="<script>if (%d === 1) localStorage.setItem('cart', '3'); report();"
                         "</script>" % n))
                with self.start(proxy) as browser:
                    self.clear(browser, proxy, span, untick, button)
                self.assertEqual(self.visits(), 2 if history_kept else 0)
                requests = proxy.count(self.home)
                with self.start(proxy) as browser:
                    browser.wait_caption("首页 - Trelvane")
                    proxy.wait_for_request(self.home, requests + 1)
                    self.assertEqual(cookies_sent(proxy, self.home), {LOGIN} if kept else set())
                    reports = proxy.wait_for_reports(lambda v: len(v) == 3, "cart",
                                                     what="the page to report its cart")
                    self.assertEqual(reports[-1], "3" if kept else "null")
                    self.close(browser)
                self.assertEqual(self.visits(), 3 if history_kept else 1)

    def visits(self):
        """The home page's visits in the history file."""
        path = os.path.join(self.profile.data, "history.sqlite")
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
            rows = db.execute("SELECT visit_count FROM history WHERE address = ?",
                              (self.home,)).fetchall()
        return rows[0][0] if rows else 0

    def clear(self, browser, proxy, span, untick, button):
        """Logs in, then clears SPAN with the boxes UNTICK unticked by BUTTON."""
        radio, check = pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX
        browser.wait_caption("首页 - Trelvane")
        # The log-in is there: the next load sends it.
        browser.activate_menu("导航", "刷新")
        proxy.wait_for_request(self.home, 2)
        self.assertEqual(cookies_sent(proxy, self.home), {LOGIN})
        self.assertEqual(proxy.wait_for_reports(lambda v: len(v) == 2, "cart")[-1], "3")

        browser.focus()
        browser.key("ctrl+shift+Delete")
        dialog = browser.wait_dialog("清除浏览数据")
        browser.click(self.control(dialog, span, radio))
        for label in untick:
            browser.click(self.control(dialog, label, check))
        harness.wait_until(
            lambda: pyatspi.STATE_CHECKED in harness.states(self.control(dialog, span, radio)),
            what="the range chosen")
        note = [harness.text_of(a) for a in harness.descendants(dialog)
                if harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)
                and "Cookie 无法按时间区分" in harness.text_of(a)]
        self.assertEqual(bool(note), span != "全部" and "Cookie 和网站数据" not in untick, note)
        harness.screenshot(harness.artifact("clear-data-%s-%d.png" % (span, len(untick))))
        browser.press_button(dialog, button)
        browser.wait_dialog_gone(dialog)
        if button == "清除":
            harness.wait_until(lambda: DONE in browser.status_texts(),
                               what="the status bar to say so")
        self.close(browser)

if __name__ == "__main__":
    harness.main()
