// The shopping destinations: the table has one row per shopping menu item,
// in menu order, and every address has the form of its site, composed from
// the build settings. (Which page each item opens is checked end to end, on
// the real program, by tests/e2e/test_destinations.py.)
#include "res/resource.h"
#include "res/trelvane_rc.h"
#include "trelvane_settings.h"
#include "view/destinations.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The menu items that have a destination, in menu order.
std::vector<const CMenuItemResource*> DestinationMenuItems() {
    std::vector<const CMenuItemResource*> items;
    const CMenuResource* pMenu = TrelvaneResources().FindMenu(IDR_MAIN);
    if (!pMenu)
        return items;
    for (const CMenuPopupResource& popup : pMenu->popups) {
        for (const CMenuItemResource& item : popup.items) {
            if (IsDestinationCommand(item.nID))
                items.push_back(&item);
        }
    }
    return items;
}

// An address read back into its parts: a page of the companion site, or a
// channel page of the shop or mall site.
struct CAddressParts {
    bool bChannel = false;
    std::string site;    // the base address it begins with
    std::string path;    // companion: the path after the base
    std::string page;    // channel: the page name
    std::string eventId; // channel: the event number
};

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Nothing when the address has neither form.
std::optional<CAddressParts> ReadAddress(std::string_view address) {
    CAddressParts parts;
    std::string_view rest = address;
    for (std::string_view site : {TRELVANE_SHOP_SITE, TRELVANE_MALL_SITE}) {
        std::string_view channel = address;
        if (!TakePrefix(channel, site) || !TakePrefix(channel, "/go/chn/tbk_channel/"))
            continue;
        const size_t end = channel.find(".php?pid=");
        if (end == std::string_view::npos || end == 0)
            return std::nullopt;
        parts.page = channel.substr(0, end);
        channel.remove_prefix(end + std::string_view(".php?pid=").size());
        if (!TakePrefix(channel, TRELVANE_AFFILIATE_ID) || !TakePrefix(channel, "&eventid=") ||
            channel.empty() || channel.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        parts.bChannel = true;
        parts.site = site;
        parts.eventId = channel;
        return parts;
    }
    if (!TakePrefix(rest, TRELVANE_COMPANION_SITE) || !rest.starts_with('/'))
        return std::nullopt;
    parts.site = TRELVANE_COMPANION_SITE;
    parts.path = rest;
    return parts;
}

} // namespace

TEST(Destinations, OneRowPerShoppingMenuItemInMenuOrder) {
    std::vector<UINT> menuIds;
    for (const CMenuItemResource* pItem : DestinationMenuItems())
        menuIds.push_back(pItem->nID);
    std::vector<UINT> tableIds;
    for (const CDestination& row : TrelvaneDestinations())
        tableIds.push_back(row.nID);
    EXPECT_EQ(menuIds, tableIds);
    EXPECT_EQ(std::set<UINT>(tableIds.begin(), tableIds.end()).size(), tableIds.size())
        << "a command id has two rows";
    for (const CDestination& row : TrelvaneDestinations()) {
        EXPECT_EQ(FindDestination(row.nID), &row);
        EXPECT_TRUE(IsDestinationCommand(row.nID));
    }
}

TEST(Destinations, EveryAddressHasTheFormOfItsSite) {
    std::set<std::string_view> addresses;
    std::set<std::string> events;
    for (const CDestination& row : TrelvaneDestinations()) {
        const std::string_view address = row.address.View();
        SCOPED_TRACE(std::string(address));
        const auto parts = ReadAddress(address);
        ASSERT_TRUE(parts) << "neither a companion page nor a channel page";
        EXPECT_TRUE(addresses.insert(address).second) << "two rows open the same page";
        if (parts->bChannel) {
            EXPECT_TRUE(events.insert(parts->eventId).second) << "two channels share an event";
        }
    }
}

TEST(Destinations, ChannelsGoToTheSiteAndPageTheirMenuNames) {
    // 天猫频道 is the mall's channel, every other channel the shop's; 家装频道
    // is the shop's "baby" channel page.
    int nChannels = 0;
    for (const CDestination& row : TrelvaneDestinations()) {
        const auto parts = ReadAddress(row.address.View());
        ASSERT_TRUE(parts);
        if (!parts->bChannel)
            continue;
        ++nChannels;
        EXPECT_EQ(parts->site,
                  row.nID == ID_CHANNEL_TMALL ? TRELVANE_MALL_SITE : TRELVANE_SHOP_SITE)
            << row.nID;
    }
    EXPECT_GT(nChannels, 0);
    const CDestination* pHomeDecor = FindDestination(ID_CHANNEL_HOME_DECOR);
    ASSERT_NE(pHomeDecor, nullptr);
    EXPECT_EQ(ReadAddress(pHomeDecor->address.View())->page, "baby");
}

TEST(Destinations, NoOtherCommandHasAnAddress) {
    for (UINT nID : {ID_NAV_FORWARD, ID_NAV_BACK, ID_NAV_SET_HOME, ID_NAV_GO_HOME, ID_NAV_REFRESH,
                     32793u, ID_FEEDBACK, ID_APP_ABOUT, ID_FILE_NEW}) {
        EXPECT_EQ(FindDestination(nID), nullptr) << nID;
        EXPECT_FALSE(IsDestinationCommand(nID)) << nID;
    }
}
