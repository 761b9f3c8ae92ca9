"""The browsing history: pages that loaded are kept across starts (and
pages that failed are not), the address bar offers them as the user types
(and words get the shop's search row) without asking any server, the
history bar (Ctrl+H) lists, filters, opens and deletes them, and a damaged
history file is set aside with one message."""

import os
import socket
import sqlite3
import stat
import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings
from trelvane_test.atspi import find

PHONE = "http://shop.trelvane.test/iphone"
CASE = "http://shop.trelvane.test/case"
NEWS = "http://news.trelvane.test/"
DEALS = "http://deals.trelvane.test/"


class Profile(harness.Profile):
    """The test's own profile, with its history file."""

    def __init__(self, test):
        super().__init__(test)
        self.history = os.path.join(self.data, "history.sqlite")

    def rows(self):
        """(address, title, visit_count) of every page in the history file."""
        with sqlite3.connect("file:%s?mode=ro" % self.history, uri=True) as db:
            return sorted(db.execute("SELECT address, title, visit_count FROM history"))


class History(unittest.TestCase):
    def setUp(self):
        self.profile = Profile(self)
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(Settings.home_page, Page(
            title="首页", body='<p style="font-size:24px"><a href="%s" target="_blank">今日特价</a></p>' % DEALS))
        self.proxy.add(DEALS, Page(title="特价"))
        self.proxy.add(PHONE, Page(title="苹果手机专卖"))
        self.proxy.add(CASE, Page(title="手机壳"))
        self.proxy.add(NEWS, Page(title="今日新闻"))

    def start(self, caption="首页 - Trelvane", **kwargs):
        env = dict(self.profile.env, **kwargs.pop("env", {}))
        return harness.start_browser(self, self.proxy, caption, env=env, **kwargs)

    # the address bar and its list
    def entry(self, browser):
        return find(browser.main_window(), lambda a: harness.name(a) == "地址" and harness.is_showing(a)
                    and harness.role(a) in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT),
                    prune=harness.in_web_content)

    def type_in_bar(self, browser, text):
        browser.key("ctrl+l")
        harness.wait_until(lambda: self.entry(browser), 10, what="the address bar")
        browser.key("ctrl+a")
        browser.type(text)
        harness.wait_until(lambda: harness.text_of(self.entry(browser)) == text, 10,
                           what=lambda: "%r typed; the bar holds %r" % (text, harness.text_of(self.entry(browser))))

    def visit(self, browser, address, title):
        self.type_in_bar(browser, address)
        browser.key("Return")
        browser.wait_caption(title + " - Trelvane")

    @staticmethod
    def list_rows(browser):
        """The texts of the cells of the list shown under the address bar, row by row."""
        for window in browser.toplevels():
            if harness.role(window) != pyatspi.ROLE_WINDOW or not harness.is_showing(window):
                continue
            table = find(window, lambda a: harness.role(a) in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE))
            if table is None:
                continue
            cells = [harness.name(c) for c in harness.descendants(table)
                     if harness.role(c) == pyatspi.ROLE_TABLE_CELL and not harness.children(c)]
            return [tuple(cells[i:i + 2]) for i in range(0, len(cells), 2)]
        return None

    def wait_list(self, browser, predicate, what):
        return harness.wait_until(lambda: (lambda rows: rows if rows is not None and predicate(rows) else None)(
            self.list_rows(browser)), 10, what=lambda: "%s; the list shows %r" % (what, self.list_rows(browser)))

    def test_visits_are_kept_and_completed_after_a_restart(self):
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        failing = "http://127.0.0.1:%d/" % closed.getsockname()[1]
        closed.close()  # nothing listens there: the load fails
        browser = self.start(env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
        # A pop-up's page is kept too.
        browser.click(browser.find_in_page(lambda a: harness.name(a) == "今日特价", title="首页"))
        browser.wait_popups(lambda p: [c for _, c in p] == ["特价 - Trelvane"], what="the pop-up")
        browser.focus()
        for address, title in ((PHONE, "苹果手机专卖"), (CASE, "手机壳"), (PHONE, "苹果手机专卖"),
                               (NEWS, "今日新闻")):
            self.visit(browser, address, title)
        self.visit(browser, failing, "无法打开此页面")
        self.visit(browser, "about:blank", "about:blank")
        browser.close()
        self.assertEqual(browser.wait_exit(), 0)

        self.assertEqual(stat.S_IMODE(os.stat(self.profile.history).st_mode), 0o600)
        self.assertEqual(self.profile.rows(), sorted([
            (NEWS, "今日新闻", 1), (CASE, "手机壳", 1), (PHONE, "苹果手机专卖", 2), (DEALS, "特价", 1),
            (Settings.home_page, "首页", 1)]), "loaded pages only, none that failed, no about:blank")

        browser = self.start()
        before = len(self.proxy.requests())
        self.type_in_bar(browser, "手机")
        rows = self.wait_list(browser, lambda r: len(r) == 3, "the pages with 手机 and the search row")
        harness.screenshot(harness.artifact("history-completion.png"))
        self.assertEqual(rows, [("在淘宝搜索“手机”", ""), ("苹果手机专卖", PHONE), ("手机壳", CASE)],
                         "the search row, then the page visited more often")
        self.assertEqual(self.proxy.requests()[before:], [], "typing asks no server")
        browser.key("Down")
        browser.key("Down")
        browser.key("Return")
        self.proxy.wait_for_request(PHONE, count=3)
        browser.wait_caption("苹果手机专卖 - Trelvane")
        harness.wait_until(lambda: self.entry(browser) is None, 10, what="the bar to close")

    def test_words_give_the_search_row_and_escape_closes_the_list(self):
        browser = self.start()
        self.visit(browser, PHONE, "苹果手机专卖")
        self.type_in_bar(browser, "苹果 专卖")
        rows = self.wait_list(browser, lambda r: len(r) == 2, "the search row and the page")
        self.assertEqual(rows, [("在淘宝搜索“苹果 专卖”", ""), ("苹果手机专卖", PHONE)])
        browser.key("Escape")
        harness.wait_until(lambda: self.list_rows(browser) is None, 10, what="Escape to close the list")
        self.assertIsNotNone(self.entry(browser), "the bar stays for the first Escape")
        # An address gets no search row; a page's host is what matches here.
        self.type_in_bar(browser, "shop.trelvane")
        rows = self.wait_list(browser, lambda r: len(r) == 1, "the page alone")
        self.assertEqual(rows, [("苹果手机专卖", PHONE)])
        browser.key("Escape")
        harness.wait_until(lambda: self.list_rows(browser) is None, 10, what="Escape to close the list")
        browser.key("Escape")
        harness.wait_until(lambda: self.entry(browser) is None, 10, what="a second Escape to close the bar")
        self.assertEqual(browser.caption(), "苹果手机专卖 - Trelvane", "nothing opened")

    # the history bar
    def history_rows(self, browser):
        """The pages (by name) and day headings the history bar lists, in order; None
        while it is not on screen."""
        window = browser.main_window()
        lst = find(window, lambda a: harness.name(a) == "历史记录" and harness.role(a) == pyatspi.ROLE_LIST_BOX
                   and harness.is_showing(a), prune=harness.in_web_content)
        if lst is None:
            return None
        return [harness.name(a) for a in harness.children(lst) if harness.role(a) == pyatspi.ROLE_LIST_ITEM]

    def wait_history(self, browser, expected, what):
        harness.wait_until(lambda: self.history_rows(browser) == expected, 10,
                           what=lambda: "%s; the bar lists %r" % (what, self.history_rows(browser)))

    def test_the_history_bar_filters_opens_and_deletes(self):
        browser = self.start()
        for address, title in ((PHONE, "苹果手机专卖"), (CASE, "手机壳"), (NEWS, "今日新闻")):
            self.visit(browser, address, title)
        browser.key("ctrl+h")
        self.wait_history(browser, ["今天", "今日新闻", "手机壳", "苹果手机专卖", "首页"], "every page, newest first")
        harness.screenshot(harness.artifact("history-bar.png"))
        browser.type("手机")
        self.wait_history(browser, ["今天", "手机壳", "苹果手机专卖"], "the filter's pages")
        browser.key("Down")  # to the list, on its first page
        browser.key("Down")
        browser.key("Return")
        browser.wait_caption("苹果手机专卖 - Trelvane")
        harness.wait_until(lambda: self.history_rows(browser) is None, 10, what="the bar to close")

        browser.key("ctrl+h")
        self.wait_history(browser, ["今天", "苹果手机专卖", "今日新闻", "手机壳", "首页"], "the page opened first")
        browser.key("Down")
        browser.key("Down")
        browser.key("Delete")
        self.wait_history(browser, ["今天", "苹果手机专卖", "手机壳", "首页"], "the page deleted")
        browser.key("Escape")
        harness.wait_until(lambda: self.history_rows(browser) is None, 10, what="Escape to close the bar")
        browser.close()
        self.assertEqual(browser.wait_exit(), 0)
        self.assertNotIn(NEWS, [r[0] for r in self.profile.rows()], "deleted on disk too")

    def test_a_damaged_history_is_set_aside_with_one_message(self):
        os.makedirs(self.profile.data, mode=0o700)
        damaged = b"this is no database\n" * 200
        with open(self.profile.history, "wb") as f:
            f.write(damaged)
        with Browser(self.proxy, env=self.profile.env) as browser:
            box = browser.wait_dialog("Trelvane")
            harness.screenshot(harness.artifact("damaged-history.png"))
            aside = [f for f in os.listdir(self.profile.data) if f.startswith("history.sqlite.damaged-")]
            self.assertEqual(len(aside), 1, os.listdir(self.profile.data))
            moved = os.path.join(self.profile.data, aside[0])
            self.assertEqual(browser.dialog_texts(box), [
                "保存浏览历史的文件已损坏，已改名为 %s 保留。之前的浏览历史无法使用；"
                "从现在起新的浏览历史会照常保存。" % moved])
            with open(moved, "rb") as f:
                self.assertEqual(f.read(), damaged, "kept as it was")
            browser.press_button(box, "确定")
            browser.wait_dialog_gone(box)
            browser.wait_caption("首页 - Trelvane")
            self.assertEqual(browser.dialogs(), [], "one message")
            browser.focus()
            self.visit(browser, PHONE, "苹果手机专卖")
            browser.close()
            self.assertEqual(browser.wait_exit(), 0)
        self.assertEqual([r[0] for r in self.profile.rows()], sorted([PHONE, Settings.home_page]),
                         "the new history is kept")

    def test_a_second_instance_keeps_its_history_in_memory(self):
        first = self.start()
        with Browser(self.proxy, env=dict(self.profile.env, DBUS_SESSION_BUS_ADDRESS="")) as second:
            box = second.wait_dialog("Trelvane")
            second.press_button(box, "确定")
            second.wait_dialog_gone(box)
            second.wait_caption("首页 - Trelvane")
            second.focus()
            self.visit(second, NEWS, "今日新闻")
            self.type_in_bar(second, "新闻")
            self.wait_list(second, lambda r: ("今日新闻", NEWS) in r, "its own visit offered")
            second.close()
            self.assertEqual(second.wait_exit(), 0)
        first.close()
        self.assertEqual(first.wait_exit(), 0)
        self.assertNotIn(NEWS, [r[0] for r in self.profile.rows()], "nothing of the second one's on disk")


if __name__ == "__main__":
    harness.main()
