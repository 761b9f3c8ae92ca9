"""Following a link, then 后退, 前进 and 刷新 from the 导航 menu."""

import unittest

import harness
import pyatspi
from harness import Browser, Page, Proxy, Settings

SECOND = "http://shop.trelvane.test/second?from=home"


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


if __name__ == "__main__":
    harness.main()
