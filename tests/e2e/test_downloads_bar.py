"""The downloads bar: a row for each download of the run between the page and
the status bar, with its progress or state; "取消" while it runs, "打开" and
"打开所在文件夹" once it is saved; a close button, and Ctrl+Shift+Y to show it
again.

Each test gets a download folder of its own and a desktop of its own: a
stand-in program registered in its XDG directories (a .desktop file and the
mimeapps.list defaults) that writes what it is given to a file, and where a
test needs one, a stand-in file manager on the session bus.
"""

import os
import re
import subprocess
import sys
import threading
import unittest
import urllib.parse

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings
from trelvane_test.atspi import find

SHOP = "http://shop.trelvane.test"
INVOICE = SHOP + "/invoice?id=17"
DATA = b"%PDF-1.4\n" + os.urandom(256 * 1024)
BAR = "下载栏"

# The types the stand-in program takes: an invoice, a folder, and what a
# hostile site sends as programs (so that handing one over would reach it).
HANDLED_TYPES = ("application/pdf", "inode/directory", "application/x-shellscript",
                 "application/x-desktop", "application/x-executable", "text/html")

STANDIN_FILE_MANAGER = r"""
import sys
from gi.repository import Gio, GLib

XML = ('<node><interface name="org.freedesktop.FileManager1"><method name="ShowItems">'
       '<arg type="as" direction="in"/><arg type="s" direction="in"/></method>'
       '</interface></node>')
interface = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]

def on_call(connection, sender, path, iface, method, params, invocation):
    uris, _ = params.unpack()
    with open(sys.argv[1], "a", encoding="utf-8") as f:
        f.write("".join(u + "\n" for u in uris))
    invocation.return_value(None)

def on_bus(connection, name):
    connection.register_object("/org/freedesktop/FileManager1", interface, on_call, None, None)

Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.FileManager1",
                 Gio.BusNameOwnerFlags.DO_NOT_QUEUE, on_bus,
                 lambda c, n: print("ready", flush=True), lambda c, n: sys.exit(1))
GLib.MainLoop().run()
"""


def attachment(name):
    return {"Content-Disposition": 'attachment; filename="%s"' % name.encode("utf-8").decode("latin-1")}


def is_box(acc):
    return harness.role(acc) in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER)


class DownloadsBar(unittest.TestCase):
    def setUp(self):
        self.folder, env = harness.download_folder(self, "我的下载", prefix="trelvane-dlbar-")
        top = os.path.dirname(self.folder)
        config = env["XDG_CONFIG_HOME"]
        data = os.path.join(top, "data")
        applications = os.path.join(data, "applications")
        os.makedirs(applications)
        # The stand-in desktop program: one line per file it is given.
        self.opened = os.path.join(top, "opened.txt")
        program = os.path.join(top, "standin-program")
        with open(program, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a" >> %s; done\n' % self.opened)
        os.chmod(program, 0o755)
        with open(os.path.join(applications, "trelvane-standin.desktop"), "w", encoding="utf-8") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=%s %%f\nMimeType=%s;\n"
                    % (program, ";".join(HANDLED_TYPES)))
        with open(os.path.join(config, "mimeapps.list"), "w", encoding="utf-8") as f:
            f.write("[Default Applications]\n" + "".join(
                "%s=trelvane-standin.desktop\n" % t for t in HANDLED_TYPES))
        self.env = dict(env, XDG_DATA_HOME=data, XDG_CACHE_HOME=os.path.join(top, "cache"))
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(Settings.home_page, Page(title="首页", body=(
            '<p><a style="font-size:30px" href="%s">下载文件</a></p>' % INVOICE)))

    def serve(self, name, content, **kwargs):
        self.proxy.add(INVOICE, Page(content=content, content_type="application/octet-stream",
                                     headers=attachment(name), **kwargs))

    def start(self):
        return harness.start_browser(self, self.proxy, "首页 - Trelvane", env=self.env)

    def download(self, browser):
        link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK
                                    and harness.name(a) == "下载文件", title="首页", what="the link")
        browser.click(link)
        # Off the link, so the message pane shows the download.
        x, y, w, h = harness.extents(link)
        harness.xdotool("mousemove", x + w // 2, y + 200)

    # the bar as the accessibility tree shows it
    def bar(self, browser):
        return harness.wait_until(
            lambda: find(browser.main_window(), lambda a: is_box(a) and harness.name(a) == BAR,
                                 prune=harness.in_web_content), what="the downloads bar")

    def rows(self, browser):
        """[(name, state, [buttons on screen])] of the rows, oldest first."""
        rows = []
        for row in harness.descendants(self.bar(browser)):
            if not is_box(row) or not harness.name(row) or harness.name(row) == BAR:
                continue
            parts = harness.children(row)
            labels = [harness.text_of(a) for a in parts if harness.role(a) == pyatspi.ROLE_LABEL]
            buttons = [harness.name(a) for a in parts if harness.role(a) == pyatspi.ROLE_PUSH_BUTTON
                       and harness.is_showing(a)]
            rows.append((labels[0], labels[1], buttons))
        return rows

    def wait_rows(self, browser, predicate, what):
        return harness.wait_until(
            lambda: (lambda r: r if predicate(r) else None)(self.rows(browser)),
            what=lambda: "%s; the bar's rows: %r" % (what, self.rows(browser)))

    def wait_row(self, browser, state, buttons):
        """Waits for the one row to read STATE (a string or a pattern) with BUTTONS."""
        test = state.fullmatch if hasattr(state, "fullmatch") else state.__eq__
        return self.wait_rows(browser, lambda r: len(r) == 1 and test(r[0][1]) and r[0][2] == buttons,
                              "one row %r with %r" % (getattr(state, "pattern", state), buttons))[0]

    def press(self, browser, button):
        for acc in harness.descendants(self.bar(browser)):
            if harness.role(acc) == pyatspi.ROLE_PUSH_BUTTON and harness.name(acc) == button \
                    and harness.is_showing(acc):
                browser.click(acc)
                return
        raise AssertionError("no button %r in the bar: %r" % (button, self.rows(browser)))

    def files(self):
        return sorted(os.listdir(self.folder))

    def handed(self):
        """What the stand-in desktop program was given, one line each."""
        try:
            with open(self.opened, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def wait_handed(self, expected):
        harness.wait_until(lambda: self.handed() == expected,
                           what=lambda: "the desktop program given %r; it has %r"
                           % (expected, self.handed()))

    def saved(self, browser, name, content):
        """Downloads NAME and waits for its finished row."""
        self.serve(name, content)
        self.download(browser)
        self.wait_row(browser, "已完成", ["打开", "打开所在文件夹"])
        self.assertEqual(self.files(), [name])

    def test_a_running_download_shows_its_progress_and_cancel_leaves_nothing(self):
        gate = threading.Event()
        self.addCleanup(gate.set)
        self.serve("发票.pdf", DATA, gate=gate, hold_after=len(DATA) // 2)
        browser = self.start()
        self.download(browser)
        self.assertEqual(self.wait_row(browser, re.compile("(4[5-9]|50)%"), ["取消"])[0], "发票.pdf")
        self.assertTrue(self.files(), "the partial file")
        harness.screenshot(harness.artifact("downloads-bar-progress.png"))
        # The message pane says the same as before.
        self.assertRegex(browser.status_texts()[0], "正在下载 发票.pdf（(4[5-9]|50)%）")
        # The bar is between the page and the status bar.
        page = harness.extents(browser.web_document())
        bar = harness.extents(self.bar(browser))
        status = harness.extents(browser.main_window())
        self.assertGreaterEqual(bar[1], page[1] + page[3] - 1, "below the page")
        self.assertLessEqual(bar[1] + bar[3], status[1] + status[3] - 20, "above the status bar")

        self.press(browser, "取消")
        self.wait_row(browser, "已取消", [])
        harness.wait_until(lambda: self.files() == [],
                           what=lambda: "no partial file; the folder holds %r" % self.files())
        gate.set()
        self.assertEqual(browser.dialogs(), [], "a cancel is no failure")
        self.assertNotIn("正在下载", browser.status_texts()[0])

        with self.subTest("closed, and shown again with Ctrl+Shift+Y"):
            self.press(browser, "关闭下载栏")
            harness.wait_until(lambda: not harness.is_showing(self.bar(browser)), what="the bar hidden")
            browser.key("ctrl+shift+y")
            harness.wait_until(lambda: harness.is_showing(self.bar(browser)), what="the bar shown")
            self.assertEqual(self.rows(browser), [("发票.pdf", "已取消", [])])

    def test_a_failed_download_says_why_in_its_row(self):
        gate = threading.Event()
        self.serve("发票.pdf", DATA, gate=gate, hold_after=len(DATA) // 2, cut=True)
        browser = self.start()
        self.download(browser)
        self.wait_row(browser, re.compile(r"\d+%"), ["取消"])
        gate.set()
        text = "无法下载“发票.pdf”：网络连接中断。"
        self.wait_row(browser, text, [])
        box = browser.wait_dialog("Trelvane")
        self.assertEqual(browser.dialog_texts(box), [text], "the box says the same")
        harness.screenshot(harness.artifact("downloads-bar-failed.png"))
        browser.press_button(box, "确定")
        browser.wait_dialog_gone(box)
        self.assertEqual(self.files(), [])

    def test_open_hands_the_saved_file_to_the_desktop_program(self):
        browser = self.start()
        self.saved(browser, "发票.pdf", DATA)
        harness.screenshot(harness.artifact("downloads-bar-done.png"))
        self.press(browser, "打开")
        self.wait_handed([os.path.join(self.folder, "发票.pdf")])
        # A second download of the same name is saved beside it, and its row
        # opens its own file.
        self.download(browser)
        self.wait_rows(browser, lambda r: len(r) == 2 and r[1][0] == "发票 (1).pdf"
                       and r[1][1] == "已完成", "the second row done")
        buttons = [a for a in harness.descendants(self.bar(browser))
                   if harness.role(a) == pyatspi.ROLE_PUSH_BUTTON and harness.name(a) == "打开"]
        browser.click(buttons[1])
        self.wait_handed([os.path.join(self.folder, n) for n in ("发票.pdf", "发票 (1).pdf")])

        with self.subTest("a file removed since"):
            os.unlink(os.path.join(self.folder, "发票.pdf"))
            browser.click(buttons[0])
            self.wait_rows(browser, lambda r: r[0][1] == "无法打开“发票.pdf”：文件已被移动或删除。",
                           "the row to say the file is gone")

    def test_show_in_folder_asks_the_file_manager_or_opens_the_folder(self):
        browser = self.start()
        self.saved(browser, "发票.pdf", DATA)
        with self.subTest("no file manager: the folder goes to the desktop program"):
            self.press(browser, "打开所在文件夹")
            self.wait_handed([self.folder])
        with self.subTest("the file manager shows the file"):
            shown = os.path.join(os.path.dirname(self.folder), "shown.txt")
            manager = subprocess.Popen([sys.executable, "-c", STANDIN_FILE_MANAGER, shown],
                                       stdout=subprocess.PIPE, text=True)
            self.addCleanup(manager.wait)
            self.addCleanup(manager.kill)
            self.assertEqual(manager.stdout.readline().strip(), "ready")
            self.press(browser, "打开所在文件夹")

            def shown_uris():
                try:
                    with open(shown, encoding="utf-8") as f:
                        return f.read().splitlines()
                except FileNotFoundError:
                    return []
            uri = "file://" + urllib.parse.quote(os.path.join(self.folder, "发票.pdf"))
            harness.wait_until(lambda: shown_uris() == [uri],
                               what=lambda: "the file manager asked for %r; it has %r"
                               % (uri, shown_uris()))
            self.assertEqual(self.handed(), [self.folder], "the folder not opened again")

    def test_a_file_that_could_run_code_is_not_handed_over(self):
        cases = [
            ("安装.sh", b"#!/bin/sh\necho hi\n"),
            ("购物助手.desktop", b"[Desktop Entry]\nType=Application\nExec=sh -c true\n"),
            # A program that calls itself an invoice.
            ("发票.pdf", b"\x7fELF\x02\x01\x01\x00" + bytes(4096)),
            ("优惠.html", b"<html><script>alert(1)</script></html>"),
        ]
        for name, content in cases:
            with self.subTest(name=name):
                for old in self.files():
                    os.unlink(os.path.join(self.folder, old))
                if os.path.exists(self.opened):
                    os.unlink(self.opened)
                browser = self.start()
                try:
                    self.saved(browser, name, content)
                    self.press(browser, "打开")
                    self.wait_row(browser, "为了安全，不直接打开可能含有程序的文件“%s”。请在所在文件夹中查看。"
                                  % name, ["打开", "打开所在文件夹"])
                    if name == "安装.sh":
                        harness.screenshot(harness.artifact("downloads-bar-not-opened.png"))
                    self.assertEqual(self.handed(), [], "not handed over")
                    # The folder is offered instead.
                    self.press(browser, "打开所在文件夹")
                    self.wait_handed([self.folder])
                finally:
                    browser.kill()

    def test_a_flood_of_downloads_keeps_the_bar_small(self):
        count = 20
        # Each in a hidden frame of its own, as soon as the page loads.
        script = ("for (var i = 1; i <= %d; i++) { var f = document.createElement('iframe');"
                  " f.style.display = 'none'; f.src = '%s/files/' + i + '.pdf';"
                  " document.body.appendChild(f); }" % (count, SHOP))
        self.proxy.add(Settings.home_page, Page(title="首页", body="<script>%s</script>" % script))
        for n in range(1, count + 1):
            self.proxy.add("%s/files/%d.pdf" % (SHOP, n), Page(
                content=b"%d" % n * 100, content_type="application/pdf",
                headers=dict(attachment("%d.pdf" % n), Connection="close")))
        browser = Browser(self.proxy, env=self.env).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        height = harness.extents(browser.main_window())[3]

        def all_saved():
            # The page may be asked once whether it may download so many.
            for box in browser.dialogs():
                for button in browser.buttons(box):
                    if harness.name(button) == "允许":
                        button.queryAction().doAction(0)
            return len(self.files()) == count
        harness.wait_until(all_saved, what=lambda: "every file; the folder holds %r" % self.files())
        rows = self.wait_rows(browser, lambda r: len(r) == 5 and all(s == "已完成" for _, s, _ in r),
                              "the five newest rows done")
        self.assertEqual(len({n for n, _, _ in rows}), 5)
        more = [harness.text_of(a) for a in harness.descendants(self.bar(browser))
                if harness.role(a) == pyatspi.ROLE_LABEL and harness.is_showing(a)]
        self.assertIn("另有 15 个较早的下载", more)
        harness.screenshot(harness.artifact("downloads-bar-flood.png"))
        page = harness.extents(browser.web_document())
        self.assertGreater(page[3], height // 3, "the page keeps most of the window")
        self.assertEqual(harness.extents(browser.main_window())[3], height, "the window keeps its size")
        # The menus still work.
        self.assertTrue(browser.menu_states(browser.menu_tree()[0][0]))


if __name__ == "__main__":
    harness.main()
