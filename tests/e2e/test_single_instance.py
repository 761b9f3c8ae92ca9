"""A web address as the argument, and one Trelvane per user session.

"trelvane URL" opens that page in place of the home page; any other argument
is a document as ever. While Trelvane runs, a start with a web address opens
it in a new window of the running session (its lasting log-ins, no second
process), and a start without an argument brings the main window forward.
Without a session bus every start runs on its own, as before."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import APP_SUFFIX, Browser, Page, Proxy, Settings, xdotool

LOGIN = "login=shopper42"
APP_ID = "com.trelvane.Trelvane"  # the desktop entry's id, packaging/APP_ID.desktop
IN_USE = "无法使用保存的登录信息（另一个正在运行的 Trelvane 正在使用它们），本次的登录信息将不会被保存。"


def cookies_sent(proxy, url, index=-1):
    """The cookies of the INDEXth request for URL, as a set of "name=value"."""
    headers = proxy.headers(url)
    if not headers:
        raise AssertionError("no request for %s" % url)
    return {c.strip() for c in headers[index].get("cookie", "").split(";") if c.strip()}


def trelvane_processes():
    """The pids of every trelvane program in this sandbox (not its web processes)."""
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/comm" % entry) as f:
                    if f.read().strip() == "trelvane":
                        pids.append(int(entry))
            except OSError:
                pass
    return sorted(pids)


def bus_name_owned(name):
    out = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                          "--object-path", "/org/freedesktop/DBus",
                          "--method", "org.freedesktop.DBus.NameHasOwner", name],
                         capture_output=True, text=True, timeout=20).stdout
    return "true" in out


def stacking_order():
    """X windows from bottom to top: the window manager's list when one runs,
    else the root window's children."""
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"],
                         capture_output=True, text=True).stdout
    if "#" in out:
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    # xwininfo lists the children from the top of the stack down.
    return [int(w, 16) for w in reversed(re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M))]


def above(window, other):
    order = stacking_order()
    return order.index(window) > order.index(other)


class SingleInstance(unittest.TestCase):
    def setUp(self):
        self.home = Settings.home_page
        self.top = tempfile.mkdtemp(prefix="trelvane-profile-")
        self.addCleanup(shutil.rmtree, self.top, True)
        # One user's profile, shared by every start in a test.
        self.env = {"HOME": self.top}
        for var, sub in (("XDG_DATA_HOME", ".local/share"), ("XDG_CACHE_HOME", ".cache"),
                         ("XDG_CONFIG_HOME", ".config"), ("XDG_STATE_HOME", ".local/state")):
            self.env[var] = os.path.join(self.top, sub)
            os.makedirs(self.env[var])

    def start(self, proxy, args=(), **env):
        return Browser(proxy, args=args, env=dict(self.env, **env))

    def test_a_web_address_opens_in_place_of_the_home_page(self):
        cases = [("http://shop.trelvane.test/item?id=7", "http://shop.trelvane.test/item?id=7"),
                 ("HTTP://Shop.Trelvane.Test/cart", "http://shop.trelvane.test/cart"),
                 # an international host (its first letter is Cyrillic): a web
                 # address, not a file, asked for by its ASCII name
                 ("http://аlipay.trelvane.test/login", "http://xn--lipay-3ve.trelvane.test/login")]
        for address, loaded in cases:
            with self.subTest(address=address), Proxy() as proxy:
                proxy.add(loaded, Page(title="商品详情"))
                with self.start(proxy, [address]) as browser:
                    proxy.wait_for_request(loaded)
                    browser.wait_caption("商品详情 - Trelvane")
                    if address.startswith("http:"):
                        harness.screenshot(harness.artifact("web-address-argument.png"))
                    self.assertEqual(browser.popups(), [])
                    self.assertEqual(proxy.count(self.home), 0, "the home page is not loaded")
                    self.assertTrue(bus_name_owned(APP_ID), "registered under the desktop id")

    def test_other_arguments_stay_documents(self):
        # Not web addresses: each is a document path, here of a missing file,
        # also while another Trelvane runs (a document is never handed over).
        # The first has a profile of its own, so the site data is not in use.
        cases = ["ftp://files.trelvane.test/a.doc", "shop.trelvane.test/item",
                 "javascript:alert(1)", "file:///etc/hostname"]
        other = tempfile.mkdtemp(prefix="trelvane-profile-")
        self.addCleanup(shutil.rmtree, other, True)
        with Proxy() as proxy, Browser(proxy, env={"HOME": other, "XDG_DATA_HOME": other,
                                                   "XDG_CACHE_HOME": other}) as first:
            first.wait_caption(re.compile(".+" + re.escape(APP_SUFFIX)))
            for argument in cases:
                with self.subTest(argument=argument), self.start(proxy, [argument]) as browser:
                    box = browser.wait_dialog("Trelvane")
                    [text] = browser.dialog_texts(box)
                    self.assertTrue(text.startswith("没有找到 ") and text.endswith("。"), text)
                    browser.press_button(box, "确定")
                    self.assertNotEqual(browser.wait_exit(), 0)
            self.assertEqual(first.popups(), [])
            self.assertEqual([u for _, u in proxy.requests() if "trelvane.test" in u], [],
                             "nothing is loaded for an argument that is not a web address")

    def shop(self, item):
        """A proxy serving the home page, which sets a lasting log-in, and ITEM."""
        proxy = Proxy()
        proxy.add(self.home, Page(title="首页", headers={"Set-Cookie": LOGIN + "; Max-Age=86400; Path=/"}))
        proxy.add(item, Page(title="商品详情"))
        return proxy

    def test_a_second_start_opens_its_address_in_the_running_session(self):
        item = self.home + "item?id=7"
        with self.shop(item) as proxy:
            with self.start(proxy) as first:
                first.wait_caption("首页 - Trelvane")
                with self.start(proxy, [item]) as second:
                    self.assertEqual(second.wait_exit(), 0, "the second start hands over and ends")
                proxy.wait_for_request(item)
                [(popup, _)] = first.wait_popups(lambda p: len(p) == 1 and p[0][1] == "商品详情 - Trelvane",
                                                 what="the address in a window of the first")
                self.assertEqual(cookies_sent(proxy, item), {LOGIN}, "the session's lasting log-in")
                self.assertEqual(trelvane_processes(), [first.pid])
                self.assertEqual(first.dialogs(), [], "no warning about site data in use")
                harness.screenshot(harness.artifact("forwarded-address.png"))

                # Addresses of other kinds are documents: never handed over.
                # A caller on the bus that sends one anyway gets nothing.
                for uri in ("file:///etc/hostname", "javascript:alert(1)", "about:blank"):
                    subprocess.run(["gdbus", "call", "--session", "--dest", APP_ID,
                                    "--object-path", "/" + APP_ID.replace(".", "/"),
                                    "--method", "org.freedesktop.Application.Open",
                                    "['%s']" % uri, "{}"], check=True, capture_output=True, timeout=20)
                # A second start without an argument: the main window comes
                # to the front, over the window just opened.
                main, opened = int(first.window_id()), int(popup)
                self.assertFalse(above(main, opened), "the new window opens on top")
                with self.start(proxy) as third:
                    self.assertEqual(third.wait_exit(), 0)
                harness.wait_until(lambda: above(main, opened)
                                   and int(xdotool("getwindowfocus").strip()) == main,
                                   what="the main window on top, with the focus")
                self.assertEqual(first.popups(), [(popup, "商品详情 - Trelvane")],
                                 "nothing opened for the refused addresses")
                self.assertEqual(trelvane_processes(), [first.pid])
                harness.screenshot(harness.artifact("raised-main-window.png"))
                self.assertEqual(proxy.count(self.home), 1, "the main window's page stays")

    def test_a_flood_of_open_calls_gives_twenty_windows_and_one_notice(self):
        def call_open(*uris):
            subprocess.run(["gdbus", "call", "--session", "--dest", APP_ID,
                            "--object-path", "/" + APP_ID.replace(".", "/"),
                            "--method", "org.freedesktop.Application.Open",
                            "[%s]" % ", ".join("'%s'" % u for u in uris), "{}"],
                           check=True, capture_output=True, timeout=20)

        def notices(browser):
            return [d for d in browser.dialogs() if "尚未打开" in " ".join(browser.dialog_texts(d))]

        with Proxy() as proxy:
            proxy.add(self.home, Page(title="首页"))
            with self.start(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                # One call, three addresses: one window, two wait.
                first = ["http://shop%d.trelvane.test/" % i for i in range(3)]
                call_open(*first)
                harness.wait_until(lambda: notices(browser), what="the notice")
                # Then a program calls once a address, twenty times: the
                # window count reaches twenty within the minute, the rest wait.
                more = ["http://item%d.trelvane.test/" % i for i in range(20)]
                for uri in more:
                    call_open(uri)
                opened = [first[0]] + more[:19]
                waiting = first[1:] + more[19:]
                for uri in opened:
                    proxy.wait_for_request(uri)
                browser.wait_popups(lambda p: len(p) == 20, what="twenty windows")
                [notice] = harness.wait_until(
                    lambda: [d for d in notices(browser)
                             if "以下 3 个网址" in " ".join(browser.dialog_texts(d))],
                    what=lambda: "one notice of three; the dialogs say %r"
                    % [browser.dialog_texts(d) for d in browser.dialogs()])
                texts = "\n".join(browser.dialog_texts(notice))
                for uri in waiting:
                    self.assertIn(uri, texts)
                harness.screenshot(harness.artifact("forwarded-flood-notice.png"))
                self.assertEqual([u for _, u in proxy.requests() if u in waiting], [],
                                 "nothing waiting has been asked for")
                self.assertEqual(len(browser.popups()), 20)
                # The notice stays above the windows (the window manager keeps
                # it there); without one, the windows that opened after it
                # cover it until it is raised, as a person would raise it.
                if not os.environ.get("TRELVANE_SANDBOX_WM"):
                    box = harness.extents(notice)
                    for wid, geometry, _ in browser.x_windows():
                        if tuple(geometry) == tuple(box):
                            xdotool("windowraise", wid)
                # The user opens them: they are the user's own, beyond the limit.
                browser.press_button(notice, "全部打开")
                for uri in waiting:
                    proxy.wait_for_request(uri)
                browser.wait_popups(lambda p: len(p) == 23, what="the waiting addresses' windows")
                self.assertEqual(notices(browser), [])
                self.assertEqual(trelvane_processes(), [browser.pid])

    def test_without_a_session_bus_each_start_runs_on_its_own(self):
        item = self.home + "item?id=7"
        with self.shop(item) as proxy:
            with self.start(proxy) as first:
                first.wait_caption("首页 - Trelvane")
                # Unset, and a bus address where no bus listens.
                nowhere = os.path.join(self.top, "no-bus")
                open(nowhere, "w").close()
                for bus in ("", "unix:path=" + nowhere):
                    with self.subTest(bus=bus), \
                            self.start(proxy, [item], DBUS_SESSION_BUS_ADDRESS=bus) as second:
                        box = second.wait_dialog("Trelvane")
                        self.assertEqual(second.dialog_texts(box), [IN_USE])
                        second.press_button(box, "确定")
                        second.wait_caption("商品详情 - Trelvane")
                        self.assertEqual(first.popups(), [])
                        harness.close_window(second.window_id())
                        self.assertEqual(second.wait_exit(), 0)
                self.assertEqual(trelvane_processes(), [first.pid])


if __name__ == "__main__":
    harness.main()
