// Resource and command ids of the program.
#pragma once

#include "../framework/core/afxres.h"

// The main frame's menu, toolbar, accelerators, icon, document string and
// dialog bar.
inline constexpr UINT IDR_MAIN = 128;
inline constexpr UINT IDI_SPARE = 129;

inline constexpr UINT IDD_ABOUT = 100;
inline constexpr UINT IDD_ADDRESS = 130;
inline constexpr UINT IDC_ADDRESS_EDIT = 1000;
inline constexpr UINT IDC_ADDRESS_OK = 1001;

// Commands.
inline constexpr UINT ID_NAV_FORWARD = 32771;
inline constexpr UINT ID_NAV_BACK = 32772;
inline constexpr UINT ID_NAV_SET_HOME = 32773;
inline constexpr UINT ID_NAV_GO_HOME = 32775;
inline constexpr UINT ID_NAV_REFRESH = 32776;
inline constexpr UINT ID_SHOP_EVENTS = 32777;
inline constexpr UINT ID_SEARCH_TAOBAO = 32778;
inline constexpr UINT ID_SEARCH_TMALL = 32779;
inline constexpr UINT ID_SEARCH_ETAO = 32780;
inline constexpr UINT ID_CHANNEL_HOME_DECOR = 32781;
inline constexpr UINT ID_CHANNEL_BEAUTY = 32782;
inline constexpr UINT ID_CHANNEL_GENERAL = 32783;
inline constexpr UINT ID_CHANNEL_MEN = 32784;
inline constexpr UINT ID_CHANNEL_ACCESSORIES = 32785;
inline constexpr UINT ID_CHANNEL_DIGITAL = 32786;
inline constexpr UINT ID_CHANNEL_WOMEN = 32787;
inline constexpr UINT ID_CHANNEL_AIR_TICKETS = 32788;
inline constexpr UINT ID_CHANNEL_MOTHER_BABY = 32789;
inline constexpr UINT ID_CHANNEL_TMALL = 32790;
inline constexpr UINT ID_CHANNEL_FOOD = 32791;
inline constexpr UINT ID_QUICK_TOPUP = 32792;
inline constexpr UINT ID_FEEDBACK = 32794;
inline constexpr UINT ID_REBATE_SHOPPING = 32795;
