#include "destinations.h"

#include "res/resource.h"
#include "trelvane_settings.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A page of the companion site.
constexpr CFixedAddress Companion(std::string_view path) {
    CFixedAddress address;
    address += TRELVANE_COMPANION_SITE;
    address += path;
    return address;
}

// A channel page of the shop or mall site, carrying the affiliate account.
constexpr CFixedAddress Channel(std::string_view site, std::string_view page,
                                std::string_view eventId) {
    CFixedAddress address;
    address += site;
    address += "/go/chn/tbk_channel/";
    address += page;
    address += ".php?pid=";
    address += TRELVANE_AFFILIATE_ID;
    address += "&eventid=";
    address += eventId;
    return address;
}

constexpr CDestination kDestinations[] = {
    {ID_SHOP_EVENTS, Companion("/taobao/index.htm")},
    {ID_SEARCH_TAOBAO, Companion("/taobao/sousuo.htm")},
    {ID_SEARCH_TMALL, Companion("/taobao/tmss.htm")},
    {ID_SEARCH_ETAO, Companion("/taobao/ytss.htm")},
    {ID_CHANNEL_HOME_DECOR, Channel(TRELVANE_SHOP_SITE, "baby", "101326")},
    {ID_CHANNEL_BEAUTY, Channel(TRELVANE_SHOP_SITE, "beauty", "101328")},
    {ID_CHANNEL_GENERAL, Channel(TRELVANE_SHOP_SITE, "channelcode", "101329")},
    {ID_CHANNEL_MEN, Channel(TRELVANE_SHOP_SITE, "man", "101330")},
    {ID_CHANNEL_ACCESSORIES, Channel(TRELVANE_SHOP_SITE, "jewelry", "101331")},
    {ID_CHANNEL_DIGITAL, Channel(TRELVANE_SHOP_SITE, "digital", "101332")},
    {ID_CHANNEL_TMALL, Channel(TRELVANE_MALL_SITE, "tmall_new", "101334")},
    {ID_CHANNEL_WOMEN, Channel(TRELVANE_SHOP_SITE, "lady", "101345")},
    {ID_CHANNEL_AIR_TICKETS, Channel(TRELVANE_SHOP_SITE, "trip", "101829")},
    {ID_CHANNEL_FOOD, Channel(TRELVANE_SHOP_SITE, "food", "101865")},
    {ID_CHANNEL_MOTHER_BABY, Channel(TRELVANE_SHOP_SITE, "child", "102185")},
    {ID_QUICK_TOPUP, Companion("/taobao/gj.htm")},
    {ID_REBATE_SHOPPING, Companion("/fl/")},
};

} // namespace

void CFixedAddress::AddressTooLong() {
    std::abort();
}

std::span<const CDestination> TrelvaneDestinations() {
    return kDestinations;
}

const CDestination* FindDestination(UINT nID) {
    auto it = std::ranges::find(kDestinations, nID, &CDestination::nID);
    return it == std::end(kDestinations) ? nullptr : &*it;
}

bool IsDestinationCommand(UINT nID) {
    return FindDestination(nID) != nullptr;
}
