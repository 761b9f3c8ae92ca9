"""Files that are not what they seem: a pipe, a device or a huge name where a
file is expected, and links to the real file where one is written."""

import os
import subprocess
import tempfile
import unittest

import harness
import pyatspi
from harness import Browser, Proxy, Settings

PROFILE_DIR = "Local AppWizard-Generated Applications"
NOT_REGULAR = "%s 不是普通文件（是管道或套接字），无法作为文件读写。"
DEVICE = "%s 是设备，不是普通文件，无法作为文件读写。"


def screen_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


def is_fifo(path):
    import stat
    return stat.S_ISFIFO(os.lstat(path).st_mode)


class DocumentArgument(unittest.TestCase):
    """trelvane PATH with what is no document: one message that fits the screen,
    then the end, never a hang."""

    def test_pipe_device_and_huge_name(self):
        with tempfile.TemporaryDirectory(prefix="trelvane-cwd-") as cwd:
            fifo = os.path.join(cwd, "管道")
            os.mkfifo(fifo)
            huge = "/" + "长" * 2000 + "x" * 94000  # about 100 kB, no spaces
            cases = [
                ("a pipe", fifo, lambda texts: texts == [NOT_REGULAR % fifo]),
                ("a device", "/dev/tty", lambda texts: texts == [DEVICE % "/dev/tty"]),
                ("a huge name", huge,
                 lambda texts: len(texts) == 1 and texts[0].startswith("/长长")
                 and texts[0].endswith("xxx 中包含无效的路径。") and len(texts[0]) < 400),
            ]
            width, height = screen_size()
            for what, argument, expected in cases:
                with self.subTest(what), Proxy() as proxy, \
                        Browser(proxy, args=[argument], cwd=cwd) as browser:
                    box = browser.wait_dialog()
                    texts = browser.dialog_texts(box)
                    self.assertTrue(expected(texts), [t[:300] for t in texts])
                    self.assertEqual(browser.dialog_icons(box), ["警告"])
                    x, y, w, h = harness.extents(box)
                    self.assertLessEqual(w, width, "the box is no wider than the screen")
                    self.assertLessEqual(h, height, "the box is no taller than the screen")
                    if argument == huge:
                        harness.screenshot(harness.artifact("huge-argument.png"))
                    browser.press_button(box, "确定")
                    self.assertNotEqual(browser.wait_exit(), 0)
                    self.assertNotIn(Settings.home_page, [u for _, u in proxy.requests()])
            self.assertTrue(is_fifo(fifo), "the pipe stays a pipe")


class Profile(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="trelvane-config-")
        self.config = self.tmp.name
        self.profile_dir = os.path.join(self.config, PROFILE_DIR)
        os.makedirs(self.profile_dir)
        self.profile = os.path.join(self.profile_dir, "Trelvane.ini")

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_pipe_as_the_profile_starts_with_defaults(self):
        os.mkfifo(self.profile)
        with Proxy() as proxy, Browser(proxy, env={"XDG_CONFIG_HOME": self.config}) as browser:
            browser.wait_caption(harness.default_title(Settings.home_page) + harness.APP_SUFFIX)
            self.assertEqual(browser.dialogs(), [])
            browser.close()
            self.assertEqual(browser.wait_exit(), 0)
        self.assertTrue(is_fifo(self.profile), "the pipe is not replaced by a file")

    def test_a_linked_profile_is_written_to_its_file(self):
        real_dir = os.path.join(self.config, "dotfiles")
        os.makedirs(real_dir)
        real = os.path.join(real_dir, "trelvane.ini")
        with open(real, "w") as f:
            f.write("[Settings]\nKept=1\n")
        os.symlink(os.path.relpath(real, self.profile_dir), self.profile)
        with tempfile.TemporaryDirectory(prefix="trelvane-cwd-") as cwd:
            document = os.path.join(cwd, "opened.htm")
            with open(document, "w") as f:
                f.write("")
            with Proxy() as proxy, Browser(proxy, args=[document], cwd=cwd,
                                           env={"XDG_CONFIG_HOME": self.config}) as browser:
                browser.wait_caption(harness.default_title(Settings.home_page) + harness.APP_SUFFIX)
                browser.close()
                self.assertEqual(browser.wait_exit(), 0)
        self.assertTrue(os.path.islink(self.profile), "the link is still a link")
        with open(real, encoding="utf-8") as f:
            saved = f.read()
        self.assertIn("Kept=1", saved)
        self.assertIn(document, saved, "the recent file list went to the real file")
        self.assertEqual(sorted(os.listdir(self.profile_dir)), ["Trelvane.ini"])


class HomeRecordPipe(unittest.TestCase):
    def test_going_home_to_a_pipe(self):
        with Proxy() as proxy, Browser(proxy) as browser:
            caption = browser.wait_caption(harness.default_title(Settings.home_page)
                                           + harness.APP_SUFFIX)
            os.mkfifo(os.path.join(browser.cwd, "address.txt"))
            before = proxy.requests()
            browser.activate_menu("导航", "返回主页")
            box = browser.wait_dialog()
            self.assertEqual(browser.dialog_texts(box), [NOT_REGULAR % "address.txt"])
            self.assertEqual(browser.dialog_icons(box), ["错误"])
            browser.press_button(box, "确定")
            browser.wait_dialog_gone(box)
            self.assertEqual(browser.caption(), caption)
            self.assertEqual(proxy.requests(), before)
            browser.close()
            self.assertEqual(browser.wait_exit(), 0, "the close box works")


class SaveThroughALink(unittest.TestCase):
    def test_saving_over_a_link_writes_its_file(self):
        with tempfile.TemporaryDirectory(prefix="trelvane-cwd-") as cwd:
            os.makedirs(os.path.join(cwd, "real"))
            real = os.path.join(cwd, "real", "page.htm")
            with open(real, "w") as f:
                f.write("old content")
            link = os.path.join(cwd, "link.htm")
            os.symlink("real/page.htm", link)
            with Proxy() as proxy, Browser(proxy, cwd=cwd) as browser:
                browser.wait_caption(harness.default_title(Settings.home_page) + harness.APP_SUFFIX)
                browser.focus()
                browser.key("ctrl+s")
                chooser = browser.wait_dialog()
                self.assertEqual(harness.role(chooser), pyatspi.ROLE_FILE_CHOOSER)
                browser.key("ctrl+a")
                browser.type(link)
                browser.key("Return")
                # GTK asks before it replaces a file that exists.
                confirm = harness.wait_until(
                    lambda: next((d for d in browser.dialogs() if d != chooser
                                  and any(harness.name(b).replace("_", "") in ("替换(R)", "Replace")
                                          for b in browser.buttons(d))), None),
                    what="the question whether to replace the file")
                button = next(b for b in browser.buttons(confirm)
                              if harness.name(b).replace("_", "") in ("替换(R)", "Replace"))
                browser.click(button)
                browser.wait_caption("link.htm" + harness.APP_SUFFIX)
                self.assertEqual(browser.dialogs(), [])
            self.assertTrue(os.path.islink(link), "the link is still a link")
            with open(real) as f:
                self.assertEqual(f.read(), "", "the saved (empty) document went to the real file")
            self.assertEqual(sorted(os.listdir(cwd)), ["link.htm", "real"])
            self.assertEqual(os.listdir(os.path.join(cwd, "real")), ["page.htm"])


if __name__ == "__main__":
    harness.main()
