"""Site data that lasts: a log-in cookie outlives a close and a killed program,
a session cookie does not, everything stays in Trelvane's own private
directories; a damaged cookie store is set aside and log-ins are saved again,
a linked or busy one costs only this run's log-ins."""

import os
import shutil
import signal
import stat
import tempfile
import unittest

import harness
from trelvane_test import procs  # noqa: E402 (its path comes with harness)
from harness import Browser, Page, Proxy, Settings

LOGIN = "login=shopper42"
CART = "cart=3"  # a session cookie: no expiry
MESSAGE = "无法使用保存的登录信息（%s），本次的登录信息将不会被保存。"
SQLITE_HEADER = b"SQLite format 3\0"


def cookies_sent(proxy, url, index=-1):
    """The cookies of the INDEXth request for URL, as a set of "name=value"."""
    headers = proxy.headers(url)
    if not headers:
        raise AssertionError("no request for %s" % url)
    return {c.strip() for c in headers[index].get("cookie", "").split(";") if c.strip()}


def profile_files(profile):
    """Every file in the profile, relative to its HOME."""
    out = []
    for root, _, files in os.walk(profile.top):
        out.extend(os.path.relpath(os.path.join(root, f), profile.top) for f in files)
    return out


def close_main_window(browser):
    """Closes the main window with its close button and waits for the program to end."""
    harness.close_window(browser.window_id())
    return browser.wait_exit()


class SiteData(unittest.TestCase):
    def setUp(self):
        self.profile = harness.Profile(self)
        self.cookies = os.path.join(self.profile.data, "cookies.sqlite")
        self.home = Settings.home_page

    def start(self, proxy, **kwargs):
        return Browser(proxy, env=self.profile.env, **kwargs)

    def test_a_log_in_outlives_a_close_and_a_killed_program(self):
        with Proxy() as proxy:
            # The lasting cookie comes from the server, the session cookie from
            # the page's script, both on the first visit only.
            proxy.add(self.home, lambda n: Page(
                title="首页",
                headers={"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"} if n == 1 else {},
                head=harness.report_script("cookie", "document.cookie"),
                body="<script>if (%d === 1) document.cookie = '%s; path=/'; report();</script>"
                     % (n, CART)))

            with self.start(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                proxy.wait_for_reports(lambda v: v and CART in v[-1] and LOGIN in v[-1], "cookie",
                                       what="both cookies set")
                with self.subTest("private directories"):
                    for path in (self.profile.data, self.profile.cache):
                        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o700, path)
                    with open(self.cookies, "rb") as f:
                        self.assertEqual(f.read(16), SQLITE_HEADER)
                self.assertEqual(close_main_window(browser), 0)

            with self.subTest("after a close: the log-in is back, the session cookie is gone"):
                with self.start(proxy) as browser:
                    browser.wait_caption("首页 - Trelvane")
                    self.assertEqual(cookies_sent(proxy, self.home), {LOGIN})

                    # A page sets a new lasting cookie; then the program is killed.
                    proxy.add(self.home, Page(title="再次", head=harness.report_script("set", "document.cookie"),
                                         body="<script>document.cookie = 'seen=2; max-age=86400; path=/';"
                                              " report();</script>"))
                    browser.activate_menu("导航", "刷新")
                    proxy.wait_for_reports(lambda v: v and "seen=2" in v[-1], "set",
                                           what="the page to set its cookie")
                    helpers = procs.child_processes(browser.pid)
                    os.kill(browser.pid, signal.SIGKILL)
                    browser.wait_exit()
                    # Its network process notices and ends by itself.
                    harness.wait_until(lambda: not any(os.path.exists("/proc/%d" % p) for p in helpers),
                                       20, what="the engine's processes to end")

            with self.subTest("after a killed program: both lasting cookies are back"):
                requests = len(proxy.headers(self.home))
                with self.start(proxy) as browser:
                    browser.wait_caption("再次 - Trelvane")
                    self.assertEqual(len(proxy.headers(self.home)), requests + 1)
                    self.assertEqual(cookies_sent(proxy, self.home), {LOGIN, "seen=2"})

        with self.subTest("nothing outside Trelvane's directories holds site data"):
            strays = [f for f in profile_files(self.profile)
                      if not f.startswith((".local/share/trelvane/", ".cache/trelvane/"))
                      and ("webkit" in f.lower() or "cookie" in f.lower())]
            self.assertEqual(strays, [])

    def make_store_with_cookies(self, proxy, count=150):
        """A real cookie store, written by the engine: a page sets COUNT
        lasting cookies; the program is then closed."""
        proxy.add(self.home, Page(
            title="首页", head=harness.report_script("set", "document.cookie.split(';').length"),
            body="<script>for (var i = 0; i < %d; i++) document.cookie = 'c' + i + '=' +"
                 " 'v'.repeat(40) + '; max-age=86400; path=/'; report();</script>" % count))
        with self.start(proxy) as browser:
            proxy.wait_for_reports(lambda v: v and v[-1] == str(count), "set",
                                   what="the page to set its cookies")
            self.assertEqual(close_main_window(browser), 0)

    def test_a_damaged_cookie_store_is_set_aside_and_log_ins_are_saved_again(self):
        def cut_mid_page(data):
            # The header and the first pages stay; the file ends inside a page.
            self.assertGreater(len(data), 4 * 4096, "a store of several pages")
            return data[:(len(data) // 4096 // 2) * 4096 + 1000]

        cases = (("cut mid-page", cut_mid_page),
                 ("not a database", lambda data: b"this is not a database\n" * 100))
        for what, damage in cases:
            with self.subTest(what), Proxy() as proxy:
                shutil.rmtree(self.profile.data, ignore_errors=True)
                self.make_store_with_cookies(proxy)
                with open(self.cookies, "rb") as f:
                    damaged = damage(f.read())
                with open(self.cookies, "wb") as f:
                    f.write(damaged)

                proxy.add(self.home, Page(title="首页", headers={
                    "Set-Cookie": "fresh=1; Max-Age=86400; Path=/"}))
                with self.start(proxy) as browser:
                    box = browser.wait_dialog("Trelvane")
                    texts = browser.dialog_texts(box)
                    harness.screenshot(harness.artifact("damaged-cookie-store.png"))
                    aside = [f for f in os.listdir(self.profile.data)
                             if f.startswith("cookies.sqlite.damaged-")]
                    self.assertEqual(len(aside), 1, os.listdir(self.profile.data))
                    self.assertRegex(aside[0], r"^cookies\.sqlite\.damaged-\d{8}-\d{6}$")
                    moved = os.path.join(self.profile.data, aside[0])
                    self.assertEqual(texts, [
                        "保存登录信息的文件已损坏，已改名为 %s 保留。之前保存的登录信息无法使用，"
                        "需要重新登录；从现在起新的登录信息会照常保存。" % moved])
                    with open(moved, "rb") as f:
                        self.assertEqual(f.read(), damaged, "the damaged store is kept as it was")
                    browser.press_button(box, "确定")
                    browser.wait_dialog_gone(box)
                    browser.wait_caption("首页 - Trelvane")
                    self.assertEqual(cookies_sent(proxy, self.home), set(), "the old log-ins are gone")
                    self.assertEqual(close_main_window(browser), 0)

                with self.start(proxy) as browser:
                    browser.wait_caption("首页 - Trelvane")
                    self.assertEqual(cookies_sent(proxy, self.home), {"fresh=1"},
                                     "the new log-in was saved and is sent")
                    self.assertEqual(browser.dialogs(), [], "one message, once")
                    self.assertEqual(close_main_window(browser), 0)
                os.unlink(moved)

    def test_a_cookie_store_reached_through_a_link_is_refused(self):
        os.makedirs(self.profile.data, mode=0o700)
        target = os.path.join(self.profile.top, "elsewhere", "cookies.sqlite")
        os.symlink(target, self.cookies)  # dangling: nothing there yet
        with Proxy() as proxy:
            proxy.add(self.home, Page(title="首页", headers={"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"}))
            with self.start(proxy) as browser:
                box = browser.wait_dialog("Trelvane")
                self.assertEqual(browser.dialog_texts(box),
                                 [MESSAGE % ("文件 %s 是一个符号链接" % self.cookies)])
                browser.press_button(box, "确定")
                browser.wait_dialog_gone(box)
                browser.wait_caption("首页 - Trelvane")
                self.assertEqual(close_main_window(browser), 0)
        self.assertFalse(os.path.lexists(target), "nothing is made where it points")
        self.assertEqual(os.readlink(self.cookies), target)

    def test_two_instances_at_once(self):
        page_b = "http://second.trelvane.test/"
        with Proxy() as proxy:
            proxy.add(self.home, Page(title="首页", headers={"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"}))
            proxy.add(page_b, Page(title="第二个", headers={"Set-Cookie": "second=1; Max-Age=86400; Path=/"}))
            with self.start(proxy) as first:
                first.wait_caption("首页 - Trelvane")
                cwd = tempfile.mkdtemp(prefix="trelvane-cwd-")
                self.addCleanup(shutil.rmtree, cwd, True)
                with open(os.path.join(cwd, "address.txt"), "wb") as f:
                    f.write(page_b.encode() + b"\0" * (50 - len(page_b)))
                # Without a session bus: with one, the second start would
                # hand itself over to the first instead.
                with Browser(proxy, cwd=cwd,
                             env=dict(self.profile.env, DBUS_SESSION_BUS_ADDRESS="")) as second:
                    box = second.wait_dialog("Trelvane")
                    self.assertEqual(second.dialog_texts(box),
                                     [MESSAGE % "另一个正在运行的 Trelvane 正在使用它们"])
                    second.press_button(box, "确定")
                    second.wait_dialog_gone(box)
                    second.wait_caption("首页 - Trelvane")
                    # The second one has the first one's log-in neither on disk
                    # nor in its own memory, and browses on its own.
                    self.assertEqual(cookies_sent(proxy, self.home), set())
                    second.activate_menu("导航", "返回主页")
                    proxy.wait_for_request(page_b)
                    second.wait_caption("第二个 - Trelvane")
                    self.assertEqual(close_main_window(second), 0)
                self.assertEqual(first.dialogs(), [])
                # The first one still works, and its store is whole.
                first.activate_menu("导航", "刷新")
                proxy.wait_for_request(self.home, count=3)
                self.assertEqual(cookies_sent(proxy, self.home), {LOGIN})
                self.assertEqual(close_main_window(first), 0)
            with self.start(proxy, cwd=cwd) as third:
                third.wait_caption("首页 - Trelvane")
                self.assertEqual(third.dialogs(), [])
                self.assertEqual(cookies_sent(proxy, self.home), {LOGIN}, "the first one's log-in is kept")
                third.activate_menu("导航", "返回主页")
                proxy.wait_for_request(page_b, count=2)
                self.assertEqual(cookies_sent(proxy, page_b), set(),
                                 "nothing of the second one's reached the store")


if __name__ == "__main__":
    harness.main()
