"""Downloads: saved whole into the download folder, never over another file.

Each test gets a download folder of its own (XDG_DOWNLOAD_DIR in its own
user-dirs.dirs) and clicks links on the home page with the mouse.
"""

import errno
import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import threading
import unittest

import harness
import pyatspi
from harness import Page, Proxy, Settings

SHOP = "http://shop.trelvane.test"
INVOICE = SHOP + "/invoice?id=17"
BINARY = SHOP + "/files/report.bin"
DATA = os.urandom(256 * 1024)
OTHER_DATA = os.urandom(200 * 1024)
# Half the invoice sent (the engine may hold back a little of what it has received).
HALF_OF_INVOICE = re.compile("正在下载 发票.pdf（(4[5-9]|50)%）")


def attachment(name):
    """A Content-Disposition header naming NAME the way sites send it: UTF-8 bytes."""
    return {"Content-Disposition": 'attachment; filename="%s"' % name.encode("utf-8").decode("latin-1")}


class Downloads(unittest.TestCase):
    def setUp(self):
        self.folder, self.env = harness.download_folder(self, "我的下载")
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(Settings.home_page, Page(title="首页", body="".join(
            '<p><a style="font-size:30px" href="%s"%s>%s</a></p>' % (url, target, text)
            for url, target, text in ((INVOICE, "", "发票"), (BINARY, "", "报告"),
                                      (INVOICE, ' target="_blank"', "新窗口发票")))
            + '<p style="height:400px"></p>'))

    def start(self):
        return harness.start_browser(self, self.proxy, "首页 - Trelvane", env=self.env)

    def click_link(self, browser, text):
        """Clicks the link, then rests the pointer where there is none, so the
        message pane shows the download rather than the link's address."""
        link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK
                                    and harness.name(a) == text, title="首页", what="the link " + text)
        browser.click(link)
        x, y, w, h = harness.extents(link)
        harness.xdotool("mousemove", x + w // 2, y + 300)

    def wait_message(self, browser, expected, timeout=harness.DEFAULT_TIMEOUT):
        """Waits until the message pane reads EXPECTED (a string or a compiled
        pattern); returns what it reads."""
        test = expected.fullmatch if hasattr(expected, "fullmatch") else expected.__eq__
        return harness.wait_until(
            lambda: (lambda t: t if test(t) else None)(browser.status_texts()[0]), timeout,
            what=lambda: "the message pane to read %r; it reads %r"
            % (getattr(expected, "pattern", expected), browser.status_texts()[0]))

    def files(self):
        return sorted(os.listdir(self.folder))

    def assertPartial(self, names):
        """While NAMES download, the folder holds their partial files, none under
        its final name."""
        files = self.files()
        self.assertTrue(files, "no partial file")
        for name in files:
            self.assertTrue(any(name.startswith(n + ".") and ".part" in name for n in names),
                            "%r in the folder while %r download" % (name, names))

    def contents(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_the_same_file_twice_gives_two_whole_files(self):
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf")))
        browser = self.start()
        for name in ("发票.pdf", "发票 (1).pdf"):
            with self.subTest(name=name):
                self.click_link(browser, "发票")
                self.wait_message(browser, "已下载：" + os.path.join(self.folder, name))
        self.assertEqual(self.files(), ["发票 (1).pdf", "发票.pdf"])
        self.assertEqual(self.contents("发票.pdf"), DATA)
        self.assertEqual(self.contents("发票 (1).pdf"), DATA)
        self.assertEqual(browser.caption(), "首页 - Trelvane", "the page stays")
        self.assertEqual(browser.dialogs(), [])

    def test_a_new_window_link_to_a_file_downloads_it_and_leaves_no_empty_window(self):
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf")))
        browser = self.start()
        self.click_link(browser, "新窗口发票")
        # The message pane may be showing something else by now: a window
        # came and went under the pointer.
        harness.wait_until(lambda: self.files() == ["发票.pdf"],
                           what=lambda: "the file; the folder holds %r" % self.files())
        browser.wait_popups(lambda popups: not popups, what="no pop-up window left")
        self.assertEqual(self.contents("发票.pdf"), DATA)

    def test_several_at_once_each_complete_and_show_their_progress(self):
        # The invoice is an attachment; the report a type no page can show.
        gates = [threading.Event(), threading.Event()]
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf"), gate=gates[0],
                                     hold_after=len(DATA) // 2))
        self.proxy.add(BINARY, Page(content=OTHER_DATA, content_type="application/x-trelvane-report",
                                    gate=gates[1], hold_after=len(OTHER_DATA) // 4))
        browser = self.start()
        try:
            self.click_link(browser, "发票")
            self.wait_message(browser, HALF_OF_INVOICE)
            self.click_link(browser, "报告")
            self.wait_message(browser, re.compile("正在下载 report.bin（2[0-5]%）"))
            harness.screenshot(harness.artifact("download-progress.png"))
            self.assertPartial(["发票.pdf", "report.bin"])
        finally:
            for gate in gates:
                gate.set()
        harness.wait_until(lambda: self.files() == ["report.bin", "发票.pdf"],
                           what=lambda: "both files; the folder holds %r" % self.files())
        self.wait_message(browser, re.compile("已下载：" + re.escape(self.folder) + "/.*"))
        self.assertEqual(self.contents("发票.pdf"), DATA)
        self.assertEqual(self.contents("report.bin"), OTHER_DATA)

    def failure_box(self, browser, text):
        box = browser.wait_dialog("Trelvane")
        self.assertEqual(browser.dialog_texts(box), [text])
        self.assertEqual(browser.dialog_icons(box), ["警告"], "the exclamation icon")
        return box

    def test_a_lost_connection_is_told_and_leaves_nothing(self):
        gate = threading.Event()
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf"), gate=gate,
                                     hold_after=len(DATA) // 2, cut=True))
        browser = self.start()
        self.click_link(browser, "发票")
        self.wait_message(browser, HALF_OF_INVOICE)
        self.assertPartial(["发票.pdf"])
        gate.set()
        box = self.failure_box(browser, "无法下载“发票.pdf”：网络连接中断。")
        harness.screenshot(harness.artifact("download-failed.png"))
        browser.press_button(box, "确定")
        browser.wait_dialog_gone(box)
        self.assertEqual(self.files(), [])
        self.wait_message(browser, "就绪")

    def test_a_read_only_folder_is_told_and_leaves_nothing(self):
        # Read-only for root too: a read-only file system over the folder.
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=1m", "tmpfs", self.folder],
                                capture_output=True, text=True)
        if result.returncode != 0:
            self.skipTest("cannot mount a read-only folder here: " + result.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", self.folder])
        with self.assertRaises(OSError) as written:
            open(os.path.join(self.folder, "probe"), "w").close()
        self.assertEqual(written.exception.errno, errno.EROFS)

        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf")))
        browser = self.start()
        self.click_link(browser, "发票")
        box = self.failure_box(browser, "无法下载“发票.pdf”：没有写入下载文件夹“%s”的权限。"
                               % self.folder)
        browser.press_button(box, "确定")
        browser.wait_dialog_gone(box)
        self.assertEqual(self.files(), [])
        self.assertEqual(browser.caption(), "首页 - Trelvane")
        self.assertTrue(browser.running())

    def test_a_full_disk_and_a_file_for_a_folder_are_named(self):
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf")))
        with self.subTest("a full disk"):
            # A small file system of its own, smaller than the invoice.
            result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", self.folder],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                self.skipTest("cannot mount a small folder here: " + result.stderr.strip())
            try:
                browser = self.start()
                self.click_link(browser, "发票")
                box = self.failure_box(browser, "无法下载“发票.pdf”：下载文件夹“%s”所在的磁盘空间不足。"
                                       % self.folder)
                harness.screenshot(harness.artifact("download-disk-full.png"))
                browser.press_button(box, "确定")
                browser.wait_dialog_gone(box)
                self.assertEqual(self.files(), [], "nothing left on the full disk")
                browser.kill()
            finally:
                subprocess.run(["umount", self.folder])
        with self.subTest("a file where the folder should be"):
            os.rmdir(self.folder)
            with open(self.folder, "w") as f:
                f.write("not a folder")
            # Site data of its own: the engine of the one before may still be ending.
            data = tempfile.mkdtemp(prefix="trelvane-downloads-data-")
            self.addCleanup(shutil.rmtree, data, True)
            self.env = dict(self.env, XDG_DATA_HOME=data, XDG_CACHE_HOME=data)
            browser = self.start()
            self.click_link(browser, "发票")
            box = self.failure_box(browser, "无法下载“发票.pdf”：下载文件夹“%s”不是文件夹，而是一个文件。"
                                   % self.folder)
            browser.press_button(box, "确定")
            browser.wait_dialog_gone(box)
            with open(self.folder) as f:
                self.assertEqual(f.read(), "not a folder")
            browser.kill()
        with self.subTest("a long path wraps and the box stays on the screen"):
            deep = os.path.join(os.path.dirname(self.folder), *["很长的文件夹名称" * 8] * 10)
            os.makedirs(os.path.dirname(deep))
            with open(deep, "w") as f:
                f.write("not a folder")
            with open(os.path.join(self.env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w",
                      encoding="utf-8") as f:
                f.write('XDG_DOWNLOAD_DIR="%s"\n' % deep)
            browser = self.start()
            self.click_link(browser, "发票")
            box = self.failure_box(browser, "无法下载“发票.pdf”：下载文件夹“%s”不是文件夹，而是一个文件。"
                                   % deep)
            harness.screenshot(harness.artifact("download-long-path.png"))
            x, y, w, h = harness.extents(box)
            self.assertTrue(0 <= x and 0 <= y and x + w <= 1280 and y + h <= 1024,
                            "the box at %r is not within the screen" % ((x, y, w, h),))

    def test_leftovers_of_a_run_that_ended_are_tidied_at_start(self):
        ours = ["发票.pdf.a1B2c3.part", "发票.pdf.a1B2c3.part.wkdownload", "旧.zip.Zz9Yy8.part"]
        foreign = ["报告.part", "报告.pdf.part", "a.b.part.wkdownload", "发票.pdf"]
        running = "大文件.iso.Qw3Er4.part"
        for name in ours + foreign + [running, running + ".wkdownload"]:
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(b"partial")
        # Another running Trelvane downloading into the same folder holds its
        # file locked, as every running download does.
        held = os.open(os.path.join(self.folder, running), os.O_RDONLY)
        self.addCleanup(os.close, held)
        fcntl.flock(held, fcntl.LOCK_EX)
        browser = self.start()
        harness.wait_until(lambda: not set(ours) & set(self.files()),
                           what=lambda: "our leftovers to go; the folder holds %r" % self.files())
        self.assertEqual(self.files(), sorted(foreign + [running, running + ".wkdownload"]))
        self.assertTrue(browser.running())

    def test_closing_during_a_download_asks_nothing_and_leaves_nothing(self):
        gate = threading.Event()
        self.addCleanup(gate.set)
        self.proxy.add(INVOICE, Page(content=DATA, content_type="application/pdf",
                                     headers=attachment("发票.pdf"), gate=gate,
                                     hold_after=len(DATA) // 2))
        browser = self.start()
        self.click_link(browser, "发票")
        self.wait_message(browser, HALF_OF_INVOICE)
        browser.close()
        self.assertEqual(browser.wait_exit(15), 0)
        self.assertEqual(self.files(), [])


if __name__ == "__main__":
    harness.main()
