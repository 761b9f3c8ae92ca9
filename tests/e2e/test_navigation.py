"""Following a link, then 后退, 前进 and 刷新 from the 导航 menu."""

import threading
import time
import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

SECOND = "http://shop.trelvane.test/second?from=home"
# a one-pixel image
GIF = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00"
       b"\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;")


def second_page(number):
    # each load of the second page has its own title, so the caption shows
    # which load it comes from
    return Page(title="第二页 %d" % number, body="<p>第二页</p>")


class Navigation(unittest.TestCase):
    def test_link_back_forward_refresh(self):
        home = Settings.home_page
        with Proxy() as proxy:
            proxy.add(home, title="首页",
                      body='<p><a href="%s" style="font-size:40px">去第二页</a></p>' % SECOND)
            proxy.add(SECOND, second_page)
            with Browser(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")

                # at the start of the history 后退 does nothing; the refresh after it
                # shows the keys were handled and the home page is still on display
                browser.activate_menu("导航", "后退")
                browser.activate_menu("导航", "刷新")
                proxy.wait_for_request(home, count=2)
                browser.wait_caption("首页 - Trelvane")
                self.assertEqual([u for _, u in proxy.requests()].count(home), 2, proxy.requests())

                link = browser.find_in_page(
                    lambda a: harness.role(a) == pyatspi.ROLE_LINK and harness.name(a) == "去第二页",
                    title="首页", what="the link 去第二页")
                browser.click(link)
                proxy.wait_for_request(SECOND)
                browser.wait_caption("第二页 1 - Trelvane")

                browser.activate_menu("导航", "后退")
                browser.wait_caption("首页 - Trelvane")

                browser.activate_menu("导航", "前进")
                browser.wait_caption(lambda c: c is not None and c.startswith("第二页 ")
                                     and c.endswith(" - Trelvane"))

                # at the end of the history 前进 does nothing either
                browser.activate_menu("导航", "前进")
                loads = proxy.count(SECOND)
                browser.activate_menu("导航", "刷新")
                proxy.wait_for_request(SECOND, count=loads + 1)
                browser.wait_caption("第二页 %d - Trelvane" % (loads + 1))
                harness.screenshot(harness.artifact("navigation.png"))
                others = [r for r in proxy.requests() if r[1] not in (home, SECOND)
                          and not r[1].endswith("/favicon.ico")]
                self.assertEqual(others, [], "only the two pages were asked for")

    def test_the_caption_names_the_finished_document(self):
        # Each page names itself another way; a link leads from each to the
        # next. (address, page, the caption once it has loaded)
        base = "http://shop.trelvane.test/caption/"
        # a second after the grace in which a late title still counts
        later = ("<script>onload = () => setTimeout(() => { document.title = '标题变了'; report(); },"
                 " 2000);</script>")
        cases = [
            ("spaces", Page(title="  促销\n   活动  "), "促销 活动"),
            ("parsed", Page(title="旧标题", body="<script>document.title = '脚本标题';</script>"),
             "脚本标题"),
            ("onload", Page(title="加载中", body="<script>onload = () => { document.title = '已加载'; };"
                            "</script>"), "已加载"),
            ("domready", Page(title="解析中", body="<script>addEventListener('DOMContentLoaded',"
                              " () => { document.title = '已解析'; });</script>"), "已解析"),
            # painted before its image arrives, renamed once it has loaded
            ("painted", Page(title="图片加载中", body='<img src="%s"><script>onload = () => {'
                             ' document.title = "图片已加载"; };</script>' % (base + "slow.gif")),
             "图片已加载"),
            ("untitled", Page(), base + "untitled"),
            ("later", Page(title="商品", head=harness.report_script("later", "document.title"),
                           body=later), "商品"),
        ]
        link = '<p><a href="%s" style="font-size:40px">下一个</a></p>'
        home = Settings.home_page
        image_sent = threading.Event()
        with Proxy() as proxy:
            proxy.add(base + "slow.gif", Page(content=GIF, content_type="image/gif", gate=image_sent))
            pages = [(home, Page(title="首页"))] + [(base + name, page) for name, page, _ in cases]
            for (address, page), (following, _) in zip(pages, pages[1:] + [(None, None)]):
                if following:
                    page.body += link % following
                proxy.add(address, page)
            with Browser(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                shown = "首页"  # the document that has the link to the next
                for name, page, caption in cases:
                    if name == "painted":
                        threading.Timer(0.5, image_sent.set).start()
                    browser.click(browser.find_in_page(lambda a: harness.name(a) == "下一个",
                                                       title=shown, what="the link 下一个"))
                    browser.wait_caption(caption + " - Trelvane")
                    shown = caption if name != "untitled" else ""
                # A title the page sets well after it has loaded does not
                # reach the caption: a page cannot keep renaming the window.
                proxy.wait_for_report("标题变了", name="later")
                time.sleep(0.5)
                self.assertEqual(browser.caption(), "商品 - Trelvane")

    def test_history_a_page_adds_by_itself_is_skipped_by_back_and_forward(self):
        # A page that fills the history with entries of its own as soon as it
        # loads (as many as the engine lets it), without the user doing a
        # thing; and a shop's list whose button adds one when clicked.
        home = Settings.home_page
        flood = "http://shop.trelvane.test/flood"
        listing = "http://shop.trelvane.test/list"
        with Proxy() as proxy:
            proxy.add(home, title="首页", body=(
                '<p><a href="%s" style="font-size:40px">去活动页</a></p>'
                '<p><a href="%s" style="font-size:40px">去列表页</a></p>' % (flood, listing)))
            proxy.add(flood, Page(title="活动页", head=harness.report_script("flood", "v"), body=(
                "<p>活动</p><script>var v; addEventListener('load', function () { var n = 0;"
                " for (var i = 0; i < 100000; i++) {"
                "  try { history.pushState({i: i}, '', '?step=' + i); n++; } catch (e) {} }"
                " v = n + ' ' + history.length; report(); });</script>")))
            proxy.add(listing, Page(title="列表页", head=harness.report_script("list", "v"), body=(
                "<button style='font-size:40px' onclick=\"history.pushState({}, '', '?page=2');"
                " v = 'page 2 of ' + history.length; report();\">下一页</button>"
                "<script>var v; addEventListener('popstate', function () {"
                " v = 'back to ' + location.href; report(); });</script>")))
            with Browser(proxy) as browser:
                browser.wait_caption("首页 - Trelvane")
                # The honest page: the user's click adds an entry, and 后退 goes
                # back along it before it leaves the page.
                browser.click(browser.find_in_page(lambda a: harness.name(a) == "去列表页", title="首页"))
                browser.wait_caption("列表页 - Trelvane")
                browser.click(browser.find_in_page(lambda a: harness.name(a) == "下一页", title="列表页"))
                proxy.wait_for_report("page 2 of 3", name="list")
                browser.activate_menu("导航", "后退")
                proxy.wait_for_report("back to " + listing, name="list")
                browser.activate_menu("导航", "后退")
                browser.wait_caption("首页 - Trelvane")
                # The flood: one 后退 leaves it, however many entries it tried to add.
                browser.click(browser.find_in_page(lambda a: harness.name(a) == "去活动页", title="首页"))
                browser.wait_caption("活动页 - Trelvane")
                [loaded] = proxy.wait_for_reports(lambda v: len(v) == 1, name="flood")
                pushed, length = map(int, loaded.split())
                self.assertGreater(pushed, 1, "the page's calls went through")
                self.assertEqual(length, 2, "none added an entry: the home page and this one")
                browser.activate_menu("导航", "后退")
                browser.wait_caption("首页 - Trelvane")
                browser.find_in_page(lambda a: harness.name(a) == "去活动页", title="首页")
                browser.activate_menu("导航", "前进")
                browser.wait_caption("活动页 - Trelvane")
                harness.screenshot(harness.artifact("history-flood.png"))

if __name__ == "__main__":
    harness.main()
