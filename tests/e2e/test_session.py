"""The pages back after a killed run: the main window's page with its back
and forward list and the pop-ups, offered in a bar and brought back on
恢复页面; 忽略, a clean exit, a second instance and a forwarded start offer
nothing; a damaged or foreign session file is set aside with one message."""

import glob
import os
import shutil
import signal
import stat
import struct
import subprocess
import unittest
import urllib.parse

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

OFFER = "Trelvane 上次没有正常关闭。"


def link(label, href, target=None):
    return '<p style="font-size:24px"><a href="%s"%s>%s</a></p>' % (
        href, ' target="%s"' % target if target else "", label)


class Profile(harness.Profile):
    """The test's own profile, with its session file."""

    def __init__(self, test):
        super().__init__(test)
        self.session = os.path.join(self.data, "session.bin")

    def session_bytes(self):
        try:
            with open(self.session, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""


def offer_labels(browser):
    return [harness.text_of(a)
            for a in harness.descendants(browser.main_window(), prune=harness.in_web_content)
            if harness.role(a) == pyatspi.ROLE_LABEL and harness.text_of(a) == OFFER
            and harness.is_showing(a)]


def offer_button(browser, label):
    for a in harness.descendants(browser.main_window(), prune=harness.in_web_content):
        if harness.role(a) == pyatspi.ROLE_PUSH_BUTTON and harness.name(a) == label \
                and harness.is_showing(a):
            return a
    return None


class Session(unittest.TestCase):
    def setUp(self):
        self.profile = Profile(self)
        self.home = Settings.home_page
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.pages = [urllib.parse.urljoin(self.home, "/item/%d" % n) for n in (1, 2, 3)]
        self.popups = [urllib.parse.urljoin(self.home, "/pop/%s" % n) for n in ("a", "b")]

    def start(self, *args, **kwargs):
        browser = Browser(self.proxy, args=args, env=self.profile.env, **kwargs).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        return browser

    def click_link(self, browser, window, title, label):
        browser.focus()
        # A pop-up opened from a link covers its opener without taking the focus.
        harness.xdotool("windowraise", browser.window_id())
        if window is None:
            target = browser.find_in_page(lambda a: harness.name(a) == label, title=title,
                                          what="the link %r" % label)
        else:
            target = browser.find_in_page_of(window, lambda a: harness.name(a) == label,
                                             what="the link %r" % label)
        browser.click(target)

    def kill_with_pages_open(self):
        """A run three loads deep in the main window with two pop-ups open,
        killed once the session on disk holds them all."""
        titles = ["商品一", "商品二", "商品三"]
        self.proxy.add(self.home, Page(title="首页", body=link("商品一", self.pages[0])))
        for n, url in enumerate(self.pages):
            body = link(titles[n + 1], self.pages[n + 1]) if n + 1 < len(self.pages) else (
                link("弹出甲", self.popups[0], "_blank") + link("弹出乙", self.popups[1], "_blank"))
            self.proxy.add(url, Page(title=titles[n], body=body))
        for url, title in zip(self.popups, ("弹窗甲", "弹窗乙")):
            self.proxy.add(url, Page(title=title, body="<h1>%s</h1>" % title))

        browser = self.start()
        browser.wait_caption("首页 - Trelvane")
        for n, title in enumerate(titles):
            self.click_link(browser, None, "首页" if n == 0 else titles[n - 1], title)
            browser.wait_caption("%s - Trelvane" % title)
        for label, caption in (("弹出甲", "弹窗甲 - Trelvane"), ("弹出乙", "弹窗乙 - Trelvane")):
            self.click_link(browser, None, "商品三", label)
            browser.wait_popups(lambda p: caption in [c for _, c in p], what=caption)
        harness.wait_until(
            lambda: all(u.encode() in self.profile.session_bytes() for u in self.pages + self.popups),
            20, events=(), what="the session file to hold every window")
        self.assertEqual(stat.S_IMODE(os.stat(self.profile.session).st_mode), 0o600)
        os.kill(browser.pid, signal.SIGKILL)
        browser.wait_exit()
        browser.kill()  # its web processes
        return titles

    def test_a_killed_run_is_brought_back(self):
        titles = self.kill_with_pages_open()
        # A home page that holds the user with an alert once it has loaded.
        self.proxy.add(self.home, Page(
            title="首页", body="<script>onload = () => setTimeout(() => alert('欢迎'), 0);</script>"))
        requests = self.proxy.count(self.pages[2])
        home_requests = self.proxy.count(self.home)

        browser = self.start()
        with self.subTest("the home page loads as always, and the bar offers the pages"):
            self.proxy.wait_for_request(self.home, home_requests + 1)
            alert = browser.wait_dialog()
            harness.wait_until(lambda: offer_labels(browser), what="the offer")
            harness.screenshot(harness.artifact("session-offer.png"))
            self.assertEqual(self.proxy.count(self.pages[2]), requests, "nothing restored unasked")
            self.assertEqual(browser.popups(), [])

        browser.focus()
        browser.click(offer_button(browser, "恢复页面"))
        with self.subTest("恢复页面: the page's alert goes, the main page and both pop-ups come"):
            browser.wait_dialog_gone(alert)
            browser.wait_caption("商品三 - Trelvane")
            popups = browser.wait_popups(
                lambda p: sorted(c for _, c in p) == ["弹窗乙 - Trelvane", "弹窗甲 - Trelvane"],
                what="both pop-ups back")
            self.assertEqual(len(popups), 2)
            harness.wait_until(lambda: not offer_labels(browser), what="the bar to go")
            harness.screenshot(harness.artifact("session-restored.png"))
        with self.subTest("后退 goes back through the restored list"):
            browser.focus()
            for title in reversed(titles[:-1]):
                browser.activate_menu("导航", "后退")
                browser.wait_caption("%s - Trelvane" % title)

        with self.subTest("a clean exit removes the session and offers nothing"):
            self.proxy.add(self.home, Page(title="首页"))
            browser.close()
            self.assertEqual(browser.wait_exit(), 0)
            self.assertFalse(os.path.exists(self.profile.session))
            again = self.start()
            again.wait_caption("首页 - Trelvane")
            self.assertEqual(offer_labels(again), [])

    def test_ignore_brings_nothing_back_and_others_offer_nothing(self):
        self.kill_with_pages_open()
        self.proxy.add(self.home, Page(title="首页"))
        requests = [self.proxy.count(u) for u in self.pages + self.popups]

        browser = self.start()
        browser.wait_caption("首页 - Trelvane")
        harness.wait_until(lambda: offer_labels(browser), what="the offer")
        with self.subTest("a start forwarded to the running one offers nothing more"):
            forwarded = subprocess.run([Settings.binary], env=dict(os.environ, **self.profile.env),
                                       cwd=self.profile.top, timeout=60, capture_output=True)
            self.assertEqual(forwarded.returncode, 0, forwarded.stderr)
            self.assertEqual(len(offer_labels(browser)), 1)
        with self.subTest("a second instance without the data lock neither offers nor writes"):
            # A start with a document runs on its own, without the data
            # directory: had it a session, its clean exit would remove the file.
            harness.wait_until(lambda: self.pages[2].encode() not in self.profile.session_bytes(),
                               20, events=(), what="this run's own session on disk")
            before = self.profile.session_bytes()
            self.assertIn(self.home.encode(), before)
            document = os.path.join(self.profile.top, "清单.txt")
            open(document, "w").close()
            self.proxy.add(self.home, Page(title="第二个"))
            second = self.start(document)
            second.wait_caption("第二个 - Trelvane")
            notice = second.wait_dialog("Trelvane")
            self.assertIn("本次的登录信息将不会被保存", " ".join(second.dialog_texts(notice)))
            second.press_button(notice, "确定")
            second.wait_dialog_gone(notice)
            self.assertEqual(offer_labels(second), [])
            second.close()
            self.assertEqual(second.wait_exit(), 0)
            self.assertEqual(self.profile.session_bytes(), before)
        browser.focus()
        browser.click(offer_button(browser, "忽略"))
        harness.wait_until(lambda: not offer_labels(browser), what="the bar to go")
        self.assertEqual(browser.caption(), "首页 - Trelvane")
        self.assertEqual(browser.popups(), [])
        self.assertEqual([self.proxy.count(u) for u in self.pages + self.popups], requests)

    def test_a_damaged_session_file_is_set_aside_with_one_message(self):
        magic = b"TRVSESS\n"
        cases = (("not ours", b"<html>not a session</html>\n" * 20),
                 ("cut short", magic + struct.pack("<II", 1, 1) + b"\0" + struct.pack("<I", 99) + b"x"),
                 ("ours, but bytes the engine refuses",
                  magic + struct.pack("<II", 1, 1) + b"\0" + struct.pack("<I", 12) + b"not a state!"))
        self.proxy.add(self.home, Page(title="首页"))
        for what, content in cases:
            with self.subTest(what):
                shutil.rmtree(self.profile.data, ignore_errors=True)
                os.makedirs(self.profile.data, mode=0o700)
                with open(self.profile.session, "wb") as f:
                    f.write(content)
                browser = self.start()
                dialog = browser.wait_dialog("Trelvane")
                texts = " ".join(browser.dialog_texts(dialog))
                self.assertIn("上次打开的网页的记录已损坏", texts)
                harness.screenshot(harness.artifact("session-damaged.png"))
                aside = glob.glob(self.profile.session + ".damaged-*")
                self.assertEqual(len(aside), 1)
                self.assertIn(aside[0], texts)
                with open(aside[0], "rb") as f:
                    self.assertEqual(f.read(), content)
                browser.press_button(dialog, "确定")
                browser.wait_dialog_gone(dialog)
                browser.wait_caption("首页 - Trelvane")
                self.assertEqual(browser.dialogs(), [])
                self.assertEqual(offer_labels(browser), [])
                browser.close()
                self.assertEqual(browser.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
