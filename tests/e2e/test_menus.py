"""The menu bar: captions, order, and which commands can be chosen."""

import unittest

import harness
from harness import Browser, Proxy, Settings

# (menu caption, [(item caption, enabled)]), left to right and top to bottom.
# Every item has a handler: each is enabled whenever its menu opens.
MENUS = [
    ("导航", [("前进", True), ("后退", True), ("设置主页", True), ("返回主页", True), ("刷新", True)]),
    ("淘宝活动", [("淘宝活动", True)]),
    ("搜索", [("淘宝搜索", True), ("天猫搜索", True), ("一淘搜索", True)]),
    ("频道购物", [("家装频道", True), ("美容频道", True), ("综合频道", True), ("男人频道", True),
              ("饰品鞋包", True), ("数码频道", True), ("天猫频道", True), ("女装频道", True),
              ("机票频道", True), ("食品频道", True), ("母婴频道", True)]),
    ("快捷便充", [("充值框", True)]),
    ("返利购物", [("返利购物", True)]),
    ("问题反馈", [("反馈", True)]),
    ("帮助(H)", [("关于 Trelvane(A)...", True), ("问题反馈", True)]),
]


class Menus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.proxy = Proxy()
        cls.browser = Browser(cls.proxy).__enter__()
        cls.browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")

    @classmethod
    def tearDownClass(cls):
        cls.browser.__exit__(None, None, None)
        cls.proxy.close()

    def test_captions_and_order(self):
        expected = [(menu, [item for item, _ in items]) for menu, items in MENUS]
        self.assertEqual(self.browser.menu_tree(), expected)

    def test_enabled_items_when_each_menu_opens(self):
        for menu, items in MENUS:
            with self.subTest(menu=menu):
                self.assertEqual(self.browser.menu_states(menu), items)

if __name__ == "__main__":
    harness.main()
