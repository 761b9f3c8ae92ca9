"""Every shopping item of the menus opens its own fixed page, once, and changes
nothing else: New afterwards still goes to the home page."""

import unittest

import harness
from harness import Browser, Proxy, Settings


def expected_rows():
    """(menu, item, address) in menu order, composed from the build settings."""
    s = Settings.build
    companion = s["TRELVANE_COMPANION_SITE"]

    def channel(site, page, event):
        return "%s/go/chn/tbk_channel/%s.php?pid=%s&eventid=%s" % (
            s[site], page, s["TRELVANE_AFFILIATE_ID"], event)

    return [
        ("淘宝活动", "淘宝活动", companion + "/taobao/index.htm"),
        ("搜索", "淘宝搜索", companion + "/taobao/sousuo.htm"),
        ("搜索", "天猫搜索", companion + "/taobao/tmss.htm"),
        ("搜索", "一淘搜索", companion + "/taobao/ytss.htm"),
        ("频道购物", "家装频道", channel("TRELVANE_SHOP_SITE", "baby", 101326)),
        ("频道购物", "美容频道", channel("TRELVANE_SHOP_SITE", "beauty", 101328)),
        ("频道购物", "综合频道", channel("TRELVANE_SHOP_SITE", "channelcode", 101329)),
        ("频道购物", "男人频道", channel("TRELVANE_SHOP_SITE", "man", 101330)),
        ("频道购物", "饰品鞋包", channel("TRELVANE_SHOP_SITE", "jewelry", 101331)),
        ("频道购物", "数码频道", channel("TRELVANE_SHOP_SITE", "digital", 101332)),
        ("频道购物", "天猫频道", channel("TRELVANE_MALL_SITE", "tmall_new", 101334)),
        ("频道购物", "女装频道", channel("TRELVANE_SHOP_SITE", "lady", 101345)),
        ("频道购物", "机票频道", channel("TRELVANE_SHOP_SITE", "trip", 101829)),
        ("频道购物", "食品频道", channel("TRELVANE_SHOP_SITE", "food", 101865)),
        ("频道购物", "母婴频道", channel("TRELVANE_SHOP_SITE", "child", 102185)),
        ("快捷便充", "充值框", companion + "/taobao/gj.htm"),
        ("返利购物", "返利购物", companion + "/fl/"),
    ]


class Destinations(unittest.TestCase):
    def test_each_item_opens_its_page_once(self):
        self.assertIn("TRELVANE_SHOP_SITE", Settings.build, "build settings unknown: build first")
        home = Settings.home_page
        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(harness.default_title(home) + " - Trelvane")
            for menu, item, address in expected_rows():
                with self.subTest(item=item):
                    before = len(proxy.requests())
                    browser.activate_menu(menu, item)
                    try:
                        browser.wait_caption(harness.default_title(address) + " - Trelvane")
                    except AssertionError as e:
                        raise AssertionError("%s; requests since the command: %r"
                                             % (e, proxy.requests()[before:])) from None
                    gets = [u for m, u in proxy.requests()[before:] if m == "GET"
                            and harness.REPORT_HOST not in u]
                    self.assertEqual(gets, [address])

            with self.subTest("New still goes home"):
                homes = proxy.count(home)
                browser.focus()
                browser.key("ctrl+n")
                proxy.wait_for_request(home, count=homes + 1)
                browser.wait_caption(harness.default_title(home) + " - Trelvane")


if __name__ == "__main__":
    harness.main()
