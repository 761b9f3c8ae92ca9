"""Downloads a page starts by itself: the first of a page load is saved, the
rest wait behind one question; downloads from the user's clicks never ask;
failures never stack message boxes and never keep the main window from
closing.

Each test gets a download folder of its own (XDG_DOWNLOAD_DIR in its own
user-dirs.dirs).
"""

import os
import shutil
import tempfile
import threading
import unittest
import urllib.parse

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

SHOP = "http://shop.trelvane.test"
FLOOD = 20
QUESTION = "此网站要下载多个文件。允许？"


def file_url(n):
    return SHOP + "/files/%d.bin" % n


def attachment(name):
    return {"Content-Disposition": 'attachment; filename="%s"' % name}


LATE = 5  # started by the page a little later, in the same page load
CLICKED = SHOP + "/clicked"


def frames_script(first, last):
    return ("for (var i = %d; i <= %d; i++) { var f = document.createElement('iframe');"
            " f.style.display = 'none'; f.src = '%s/files/' + i + '.bin';"
            " document.body.appendChild(f); }" % (first, last, SHOP))


def flood_page():
    """A page that starts FLOOD downloads as soon as it loads, with no click,
    each in a hidden frame of its own, and LATE more a moment later; with a
    link the user may click."""
    return Page(title="首页", body='<p><a style="font-size:30px" href="%s">点击下载</a></p>'
                "<script>%s setTimeout(function () { %s }, 1500);</script>"
                % (CLICKED, frames_script(1, FLOOD), frames_script(FLOOD + 1, FLOOD + LATE)))


class DownloadFloods(unittest.TestCase):
    def setUp(self):
        self.folder, self.env = harness.download_folder(self, "下载", prefix="trelvane-floods-")
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def serve_files(self, count=FLOOD, **kwargs):
        # Each on a connection of its own (a cut one is closed anyway): the
        # engine may reuse the connection of a download it cancelled, and
        # fail on it.
        headers = {} if kwargs.get("cut") else {"Connection": "close"}
        for n in range(1, count + 1):
            self.proxy.add(file_url(n), Page(content=b"%d" % n * 1000, content_type="application/pdf",
                                             headers=dict(attachment("%d.bin" % n), **headers),
                                             **kwargs))

    def start(self):
        # Site data of each start's own: the one before may still be ending.
        data = tempfile.mkdtemp(prefix="trelvane-floods-data-")
        self.addCleanup(shutil.rmtree, data, True)
        env = dict(self.env, XDG_DATA_HOME=os.path.join(data, "share"),
                   XDG_CACHE_HOME=os.path.join(data, "cache"))
        browser = Browser(self.proxy, env=env).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        # The page's load ends only once its frames' downloads are decided.
        browser.main_window()
        self.proxy.wait_for_request(Settings.home_page)
        return browser

    def files(self):
        return sorted(os.listdir(self.folder))

    def saved(self):
        """The whole files in the folder (no temporary ones)."""
        return [f for f in self.files() if f.endswith(".bin")]

    def wait_files(self, predicate, what):
        return harness.wait_until(lambda: (lambda f: f if predicate(f) else None)(self.files()),
                                  what=lambda: "%s; the folder holds %r" % (what, self.files()))

    def question(self, browser):
        """The question box (a failure's box may be up beside it)."""
        box = harness.wait_until(
            lambda: next((d for d in browser.dialogs() if browser.dialog_texts(d) == [QUESTION]), None),
            what=lambda: "the question; boxes: %r" % [browser.dialog_texts(d) for d in browser.dialogs()])
        self.assertEqual(browser.dialog_icons(box), ["询问"])
        return box

    def click_link(self, browser, text):
        link = browser.find_in_page(lambda a: harness.role(a) == pyatspi.ROLE_LINK
                                    and harness.name(a) == text, title="首页", what="the link " + text)
        browser.click(link)

    def requested(self, first, last):
        return lambda r: {u for _, u in r} >= {file_url(n) for n in range(first, last + 1)}

    def test_a_page_gets_one_download_then_asks_once(self):
        for answer in ("拒绝", "允许"):
            with self.subTest(answer=answer):
                for name in self.files():
                    os.unlink(os.path.join(self.folder, name))
                self.proxy.add(Settings.home_page, flood_page())
                self.serve_files(FLOOD + LATE)
                self.proxy.add(CLICKED, Page(content=b"clicked", content_type="application/pdf",
                                             headers=attachment("点击.pdf".encode().decode("latin-1"))))
                browser = self.start()
                box = self.question(browser)
                self.wait_files(lambda f: len(f) == 1 and f[0].endswith(".bin"), "one file saved")
                harness.screenshot(harness.artifact("download-flood-question.png"))
                self.assertEqual(len(browser.dialogs()), 1, "one question: %r"
                                 % [browser.dialog_texts(d) for d in browser.dialogs()])
                self.assertEqual(len(self.saved()), 1, "the others wait for the answer")
                first = self.saved()
                browser.press_button(box, answer)
                harness.screenshot(harness.artifact("download-flood-answered.png"))
                browser.wait_dialog_gone(box)
                self.proxy.wait_for(self.requested(1, FLOOD + LATE),
                                    what="the later downloads asked for")
                if answer == "允许":
                    # Saved before the user clicks on: the engine may stop a page's
                    # loads still under way when a click navigates its window.
                    self.wait_files(lambda f: len(self.saved()) == FLOOD + LATE, "every file saved")
                # A download the user starts with a click goes either way.
                self.click_link(browser, "点击下载")
                self.wait_files(lambda f: "点击.pdf" in f, "the clicked file")
                if answer == "允许":
                    self.wait_files(lambda f: len(f) == FLOOD + LATE + 1, "nothing else in the folder")
                    for n in range(1, FLOOD + LATE + 1):
                        with open(os.path.join(self.folder, "%d.bin" % n), "rb") as f:
                            self.assertEqual(f.read(), b"%d" % n * 1000)
                else:
                    self.assertEqual(self.files(), sorted(first + ["点击.pdf"]),
                                     "no more files, nothing left behind")
                self.assertEqual(browser.dialogs(), [], "asked once")
                browser.kill()

    def test_downloads_from_clicks_never_ask(self):
        # The page uses up its one download without a click; the user then
        # clicks three download links, one marked for download (which the
        # engine honours on the page's own site only).
        links = [(SHOP + "/a", "甲.pdf", ""), (SHOP + "/b", "乙.pdf", ""),
                 (urllib.parse.urljoin(Settings.home_page, "/c.txt"), "c.txt", " download")]
        self.proxy.add(Settings.home_page, Page(title="首页", body="".join(
            '<p><a style="font-size:30px" href="%s"%s>%s</a></p>' % (url, attr, name)
            for url, name, attr in links) + "<script>%s</script>" % frames_script(1, 1)))
        self.serve_files(1)
        for url, name, attr in links:
            self.proxy.add(url, Page(content=name.encode() * 10, content_type="text/plain" if attr
                                     else "application/pdf", headers={} if attr else attachment(
                                         name.encode("utf-8").decode("latin-1"))))
        browser = self.start()
        browser.wait_caption("首页 - Trelvane")
        self.wait_files(lambda f: f == ["1.bin"], "the page's one file")
        for _, name, _ in links:
            self.click_link(browser, name)
            self.wait_files(lambda f, name=name: name in f, "the clicked file " + name)
        self.assertEqual(self.files(), sorted(["1.bin"] + [n for _, n, _ in links]))
        self.assertEqual(browser.dialogs(), [], "no question")

    def test_failures_count_into_one_box_that_blocks_nothing(self):
        cut = threading.Event()
        cut.set()
        self.proxy.add(Settings.home_page, flood_page())
        self.serve_files(FLOOD + LATE, gate=cut, hold_after=500, cut=True)
        browser = self.start()
        question = self.question(browser)
        # The first download's failure comes while the question is up, in a
        # box of its own that may cover it: the question's button is pressed
        # through the accessibility tree.
        harness.wait_until(lambda: len(browser.dialogs()) == 2, what="the first failure's box")
        allow = next(b for b in browser.buttons(question) if harness.name(b) == "允许")
        allow.queryAction().doAction(0)
        # The first failure's box, then every other counted into it.
        total = FLOOD + LATE
        box = harness.wait_until(
            lambda: next((d for d in browser.dialogs() if browser.dialog_texts(d)[1:]
                          == ["另有 %d 个下载失败" % (total - 1)]), None),
            what=lambda: "one box counting %d failures; boxes: %r"
            % (total - 1, [browser.dialog_texts(d) for d in browser.dialogs()]))
        texts = browser.dialog_texts(box)
        self.assertRegex(texts[0], r"^无法下载“\d+\.bin”：网络连接中断。$")
        self.assertEqual(len(browser.dialogs()), 1, "one box")
        harness.screenshot(harness.artifact("download-failures-counted.png"))
        self.assertEqual(self.files(), [])
        # The main window's close box closes it while the box is up.
        browser.close()
        self.assertEqual(browser.wait_exit(15), 0)


if __name__ == "__main__":
    harness.main()
