// The shopping destinations: every menu item of the shopping menus has its
// own fixed address, in the menu's order.
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "trelvane_settings.h"
#include "view/destinations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Expected {
    UINT nID;
    const char* popup;
    const char* caption;
    std::string address;
};

std::string Companion(const char* path) {
    return std::string(TRELVANE_COMPANION_SITE) + path;
}

std::string Channel(std::string_view site, const char* page, const char* eventId) {
    return std::string(site) + "/go/chn/tbk_channel/" + page +
           ".php?pid=" + std::string(TRELVANE_AFFILIATE_ID) + "&eventid=" + eventId;
}

const std::vector<Expected>& ExpectedRows() {
    static const std::vector<Expected> rows = {
        {32777, "淘宝活动", "淘宝活动", Companion("/taobao/index.htm")},
        {32778, "搜索", "淘宝搜索", Companion("/taobao/sousuo.htm")},
        {32779, "搜索", "天猫搜索", Companion("/taobao/tmss.htm")},
        {32780, "搜索", "一淘搜索", Companion("/taobao/ytss.htm")},
        {32781, "频道购物", "家装频道", Channel(TRELVANE_SHOP_SITE, "baby", "101326")},
        {32782, "频道购物", "美容频道", Channel(TRELVANE_SHOP_SITE, "beauty", "101328")},
        {32783, "频道购物", "综合频道", Channel(TRELVANE_SHOP_SITE, "channelcode", "101329")},
        {32784, "频道购物", "男人频道", Channel(TRELVANE_SHOP_SITE, "man", "101330")},
        {32785, "频道购物", "饰品鞋包", Channel(TRELVANE_SHOP_SITE, "jewelry", "101331")},
        {32786, "频道购物", "数码频道", Channel(TRELVANE_SHOP_SITE, "digital", "101332")},
        {32790, "频道购物", "天猫频道", Channel(TRELVANE_MALL_SITE, "tmall_new", "101334")},
        {32787, "频道购物", "女装频道", Channel(TRELVANE_SHOP_SITE, "lady", "101345")},
        {32788, "频道购物", "机票频道", Channel(TRELVANE_SHOP_SITE, "trip", "101829")},
        {32791, "频道购物", "食品频道", Channel(TRELVANE_SHOP_SITE, "food", "101865")},
        {32789, "频道购物", "母婴频道", Channel(TRELVANE_SHOP_SITE, "child", "102185")},
        {32792, "快捷便充", "充值框", Companion("/taobao/gj.htm")},
        {32795, "返利购物", "返利购物", Companion("/fl/")},
    };
    return rows;
}

} // namespace

TEST(Destinations, TableMatchesEveryRowInMenuOrder) {
    const auto table = TrelvaneDestinations();
    ASSERT_EQ(table.size(), ExpectedRows().size());
    for (size_t i = 0; i < table.size(); ++i) {
        const Expected& row = ExpectedRows()[i];
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(table[i].nID, row.nID);
        EXPECT_EQ(table[i].address.View(), row.address);
        ASSERT_NE(FindDestination(row.nID), nullptr);
        EXPECT_EQ(FindDestination(row.nID)->address.View(), row.address);
    }
}

TEST(Destinations, MenuItemsCarryTheRightIdsAndCaptions) {
    // Walk the menu bar and collect the shopping items in order.
    const CMenuResource* pMenu = TrelvaneResources().FindMenu(IDR_MAIN);
    ASSERT_NE(pMenu, nullptr);
    std::vector<std::pair<std::string, const CMenuItemResource*>> shopping;
    for (const CMenuPopupResource& popup : pMenu->popups) {
        for (const CMenuItemResource& item : popup.items) {
            if (FindDestination(item.nID))
                shopping.emplace_back(std::string(popup.caption), &item);
        }
    }
    ASSERT_EQ(shopping.size(), ExpectedRows().size());
    for (size_t i = 0; i < shopping.size(); ++i) {
        const Expected& row = ExpectedRows()[i];
        EXPECT_EQ(shopping[i].first, row.popup);
        EXPECT_EQ(shopping[i].second->caption, row.caption);
        EXPECT_EQ(shopping[i].second->nID, row.nID);
    }
}

TEST(Destinations, NoOtherCommandHasAnAddress) {
    std::set<UINT> ids;
    for (const Expected& row : ExpectedRows())
        ids.insert(row.nID);
    for (UINT nID : {ID_NAV_FORWARD, ID_NAV_BACK, ID_NAV_SET_HOME, ID_NAV_GO_HOME, ID_NAV_REFRESH,
                     32793u, ID_FEEDBACK, ID_APP_ABOUT, ID_FILE_NEW})
        EXPECT_EQ(FindDestination(nID), nullptr) << nID;
    EXPECT_EQ(ids.size(), ExpectedRows().size()) << "ids are unique";
}
