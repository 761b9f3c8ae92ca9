"""The context menu of a page: Trelvane's own items in Chinese, opened with the
right button or the keyboard's Menu key. A link or a picture opens in a
window of its own without an opener, and downloads as the user's own; a link
that a click would not open (a local file) offers neither."""

import os
import struct
import unittest
import zlib

import harness
import pyatspi
from harness import Page, Proxy, Settings
from test_origin_and_gestures import address_line

SHOP = "http://shop.trelvane.test"
ITEM = SHOP + "/item?id=9"
PICTURE = SHOP + "/phone.png"


def png(width, height):
    """A red picture of WIDTH x HEIGHT as PNG bytes."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


MENU_ROLES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)


def menu_items(browser):
    """The items of the context menu on screen, in order ([] when none is)."""
    for window in browser.toplevels():
        if harness.role(window) != pyatspi.ROLE_WINDOW:
            continue
        items = [a for a in harness.descendants(window)
                 if harness.role(a) in MENU_ROLES and harness.is_showing(a)]
        if items:
            return items
    return []


def open_menu(browser, target, how, start=None):
    """Opens the context menu on TARGET, an element of the page: with the right
    button, or with the Menu key once Tab from START (the text before it) has
    given it the focus; returns the names of its items once they show."""
    browser.focus()
    if how == "right":
        browser.click(target, button=3)
    else:
        browser.click(start)
        browser.key("Tab")
        harness.wait_until(lambda: pyatspi.STATE_FOCUSED in harness.states(target), 10,
                           what="the element to have the focus")
        browser.key("Menu")
    items = harness.wait_until(lambda: menu_items(browser), 20, what="the context menu")
    return [harness.name(i) for i in items]


def choose(browser, label):
    """Activates the item LABEL of the context menu on screen."""
    items = {harness.name(i): i for i in menu_items(browser)}
    if label not in items:
        raise AssertionError("no item %r; the menu has %r" % (label, list(items)))
    items[label].queryAction().doAction(0)
    harness.wait_until(lambda: not menu_items(browser), 10, what="the menu to close")


def close_menu(browser):
    browser.key("Escape")
    harness.wait_until(lambda: not menu_items(browser), 10, what="the menu to close")


class ContextMenu(unittest.TestCase):
    def setUp(self):
        self.folder, env = harness.download_folder(self, "下载", prefix="trelvane-menu-")
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)
        self.proxy.add(ITEM, Page(
            title="商品 9", body='<p style="font-size:30px">商品参数</p>',
            head=harness.report_script("opener", "String(window.opener !== null)")
            + "<script>addEventListener('load', function () { report(); });</script>"))
        self.proxy.add(PICTURE, Page(content=png(120, 120), content_type="image/png"))
        self.proxy.add(SHOP + "/auto.pdf", Page(
            content=b"auto", content_type="application/pdf",
            headers={"Content-Disposition": 'attachment; filename="auto.pdf"'}))
        self.proxy.add(Settings.home_page, Page(
            title="首页",
            body='<p style="font-size:30px">商品说明</p>'
            + '<p><a id="item" style="font-size:30px" href="%s">手机详情</a></p>' % ITEM
            + '<p><a id="local" style="font-size:30px" href="file:///etc/passwd">本地文件</a></p>'
            + '<p><a id="app" style="font-size:30px" href="trelvane-test://x">打开应用</a></p>'
            + '<p><img alt="手机图片" src="%s" width="120" height="120"></p>' % PICTURE
            # The page's own download, without a click: its one free one.
            + '<iframe style="display:none" src="%s/auto.pdf"></iframe>' % SHOP))
        self.browser = harness.start_browser(self, self.proxy, "首页 - Trelvane", env=env)
        harness.wait_until(lambda: "auto.pdf" in os.listdir(self.folder), 30,
                           what="the page's own download")

    def element(self, name):
        return self.browser.find_in_page(
            lambda a: harness.name(a) == name or (harness.role(a) == pyatspi.ROLE_PARAGRAPH
                                                  and harness.text_of(a) == name),
            title="首页", what=repr(name))

    def test_every_item_is_chinese_and_obeys_the_link_rules(self):
        browser = self.browser
        cases = (
            ("手机详情", "right", ["打开链接", "在新窗口中打开链接", "下载链接的文件", "复制链接地址"]),
            ("本地文件", "right", []),
            ("打开应用", "right", []),
            ("手机图片", "right", ["在新窗口中打开图像", "保存图像", "复制图像", "复制图像地址"]),
            ("商品说明", "right", ["后退", "前进", "刷新"]),
            ("手机详情", "key", ["打开链接", "在新窗口中打开链接", "下载链接的文件", "复制链接地址"]),
        )
        for name, how, wanted in cases:
            with self.subTest(name=name, how=how):
                if not wanted:
                    # Nothing a click would allow, so no menu: the page's
                    # menu asked for next is the first to show.
                    browser.focus()
                    browser.click(self.element(name), button=3)
                    items = open_menu(browser, self.element("商品说明"), "right")
                    close_menu(browser)
                    self.assertEqual([i for i in items if "链接" in i], [], items)
                    continue
                items = open_menu(browser, self.element(name), how, self.element("商品说明"))
                harness.screenshot(harness.artifact("context-menu-%s-%s.png" % (how, len(wanted))))
                close_menu(browser)
                for item in items:
                    self.assertRegex(item, r"^[\u4e00-\u9fff]+$", "every item in Chinese")
                self.assertTrue(set(wanted) <= set(items), items)
                self.assertNotIn("检查元素", items)

    def test_links_and_pictures_open_in_a_window_of_their_own(self):
        browser = self.browser
        with self.subTest("a link"):
            open_menu(browser, self.element("手机详情"), "right")
            choose(browser, "在新窗口中打开链接")
            popups = browser.wait_popups(lambda p: [c for _, c in p] == ["商品 9 - Trelvane"],
                                         what="the link's window")
            self.proxy.wait_for_report("false", "opener")
            self.assertEqual(browser.caption(), "首页 - Trelvane")
            harness.close_window(popups[0][0])
            browser.wait_popups(lambda p: not p, what="the window to close")
        with self.subTest("a picture"):
            open_menu(browser, self.element("手机图片"), "right")
            choose(browser, "在新窗口中打开图像")
            popups = browser.wait_popups(lambda p: len(p) == 1, what="the picture's window")
            harness.wait_until(lambda: any(address_line(w) == ("不安全", PICTURE)
                                           for w in browser.toplevels()), 20,
                               what="the picture's address in its window")
            harness.screenshot(harness.artifact("context-menu-picture-window.png"))
            harness.close_window(popups[0][0])
            browser.wait_popups(lambda p: not p, what="the window to close")

    def test_reload_and_back_are_the_users_own_commands(self):
        browser = self.browser
        home = Settings.home_page
        with self.subTest("刷新"):
            before = self.proxy.count(home)
            open_menu(browser, self.element("商品说明"), "right")
            choose(browser, "刷新")
            harness.wait_until(lambda: self.proxy.count(home) > before, 20,
                               what="the page asked for again")
            browser.wait_caption("首页 - Trelvane")
        with self.subTest("后退"):
            browser.focus()
            browser.click(self.element("手机详情"))
            browser.wait_caption("商品 9 - Trelvane")
            open_menu(browser, browser.find_in_page(
                lambda a: harness.role(a) == pyatspi.ROLE_PARAGRAPH
                and harness.text_of(a) == "商品参数", title="商品 9", what="the item's text"),
                "right")
            choose(browser, "后退")
            browser.wait_caption("首页 - Trelvane")

    def test_the_users_downloads_never_ask(self):
        browser = self.browser
        for name, label, saved in (("手机详情", "下载链接的文件", "item"),
                                   ("手机图片", "保存图像", "phone.png")):
            with self.subTest(label):
                open_menu(browser, self.element(name), "key" if name == "手机详情" else "right",
                          self.element("商品说明"))
                choose(browser, label)
                harness.wait_until(lambda saved=saved: any(f.startswith(saved) and not f.endswith(".part")
                                                           for f in os.listdir(self.folder)), 30,
                                   what=lambda: "the file saved; the folder holds %r"
                                   % os.listdir(self.folder))
                self.assertEqual([browser.dialog_texts(d) for d in browser.dialogs()], [],
                                 "no question")
        self.assertEqual(browser.caption(), "首页 - Trelvane")


if __name__ == "__main__":
    harness.main()
