#include "trelvane_rc.h"

#include "icons.h"
#include "resource.h"
#include "trelvane_settings.h"

namespace {

// Menu 128: the menu bar.
constexpr CMenuItemResource kNavItems[] = {
    {"前进", ID_NAV_FORWARD},     {"后退", ID_NAV_BACK},    {"设置主页", ID_NAV_SET_HOME},
    {"返回主页", ID_NAV_GO_HOME}, {"刷新", ID_NAV_REFRESH},
};
constexpr CMenuItemResource kEventItems[] = {{"淘宝活动", ID_SHOP_EVENTS}};
constexpr CMenuItemResource kSearchItems[] = {
    {"淘宝搜索", ID_SEARCH_TAOBAO},
    {"天猫搜索", ID_SEARCH_TMALL},
    {"一淘搜索", ID_SEARCH_ETAO},
};
constexpr CMenuItemResource kChannelItems[] = {
    {"家装频道", ID_CHANNEL_HOME_DECOR},  {"美容频道", ID_CHANNEL_BEAUTY},
    {"综合频道", ID_CHANNEL_GENERAL},     {"男人频道", ID_CHANNEL_MEN},
    {"饰品鞋包", ID_CHANNEL_ACCESSORIES}, {"数码频道", ID_CHANNEL_DIGITAL},
    {"天猫频道", ID_CHANNEL_TMALL},       {"女装频道", ID_CHANNEL_WOMEN},
    {"机票频道", ID_CHANNEL_AIR_TICKETS}, {"食品频道", ID_CHANNEL_FOOD},
    {"母婴频道", ID_CHANNEL_MOTHER_BABY},
};
constexpr CMenuItemResource kTopUpItems[] = {{"充值框", ID_QUICK_TOPUP}};
constexpr CMenuItemResource kRebateItems[] = {{"返利购物", ID_REBATE_SHOPPING}};
constexpr CMenuItemResource kFeedbackItems[] = {{"反馈", ID_FEEDBACK}};
constexpr CMenuItemResource kHelpItems[] = {
    {"关于 Trelvane(&A)...", ID_APP_ABOUT},
    {"问题反馈", ID_FEEDBACK},
};
constexpr CMenuPopupResource kMainMenu[] = {
    {"导航", kNavItems},          {"淘宝活动", kEventItems}, {"搜索", kSearchItems},
    {"频道购物", kChannelItems},  {"快捷便充", kTopUpItems}, {"返利购物", kRebateItems},
    {"问题反馈", kFeedbackItems}, {"帮助(&H)", kHelpItems},
};
constexpr CMenuResource kMenus[] = {{IDR_MAIN, kMainMenu}};

// Toolbar 128 and its images, one per button in button order.
constexpr UINT kToolButtons[] = {
    ID_FILE_NEW,   ID_FILE_OPEN,         ID_FILE_SAVE,  ID_TOOLBAR_SEPARATOR,
    ID_EDIT_CUT,   ID_EDIT_COPY,         ID_EDIT_PASTE, ID_TOOLBAR_SEPARATOR,
    ID_FILE_PRINT, ID_TOOLBAR_SEPARATOR, ID_APP_ABOUT,
};
constexpr std::string_view kToolImages[] = {
    "document-new", "document-open", "document-save",  "edit-cut",
    "edit-copy",    "edit-paste",    "document-print", "help-about",
};
constexpr CToolBarResource kToolBars[] = {{IDR_MAIN, 16, 15, kToolButtons, kToolImages}};

// Accelerator table 128.
constexpr CAccelEntry kAccelEntries[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
    {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
};
constexpr CAccelResource kAccelerators[] = {{IDR_MAIN, kAccelEntries}};

// Dialog template 100: the about box.
constexpr CDialogItemResource kAboutItems[] = {
    {"STATIC", IDC_STATIC, "", 0x50000003, 11, 17, 20, 20, IDR_MAIN},
    {"STATIC", IDC_STATIC, "Trelvane 1.0 版", 0x50020080, 40, 10, 119, 8},
    {"STATIC", IDC_STATIC, TRELVANE_RIGHTS_NOTICE, 0x50020000, 40, 25, 119, 8},
    {"BUTTON", IDOK, "确定", 0x50030001, 178, 7, 50, 14},
};
// Dialog template 128: the dialog bar.
constexpr CDialogItemResource kDialogBarItems[] = {
    {"STATIC", IDC_STATIC, "TODO: 对话栏布局", 0x50020000, 12, 4, 300, 8},
};
// Dialog template 130: the home page address.
constexpr CDialogItemResource kAddressItems[] = {
    {"STATIC", IDC_STATIC, "输入您的地址：", 0x50020000, 7, 7, 75, 8},
    {"EDIT", IDC_ADDRESS_EDIT, "", 0x50810080, 7, 26, 243, 16},
    {"BUTTON", IDC_ADDRESS_OK, "确定", 0x50010000, 42, 53, 34, 10},
};
constexpr CDialogResource kDialogs[] = {
    {IDD_ABOUT, 0x80C800C0, 0, 0, 235, 55, "关于 Trelvane", "宋体", 9, kAboutItems},
    {IDR_MAIN, 0x40000040, 0, 0, 330, 16, "", "宋体", 9, kDialogBarItems},
    {IDD_ADDRESS, 0x80C800C0, 0, 0, 257, 76, "设置主页地址", "System", 10, kAddressItems},
};

// String table.
constexpr CStringResource kStrings[] = {
    {IDR_MAIN, "Trelvane\n\nTrelva\n\n\nTrelvane.Document\nTrelva Document"},
    {AFX_IDS_APP_TITLE, "Trelvane"},
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {ID_FILE_NEW, "建立新文档\n新建"},
    {ID_FILE_OPEN, "打开一个现有文档\n打开"},
    {ID_FILE_SAVE, "保存活动文档\n保存"},
    {ID_FILE_PRINT, "打印活动文档\n打印"},
    {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
    {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
    {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
    {ID_INDICATOR_CAPS, "大写"},
    {ID_INDICATOR_NUM, "数字"},
    {ID_INDICATOR_SCRL, "滚动"},
};

// Version block.
constexpr CVersionString kVersionStrings[] = {
    {"Comments", ""},
    {"CompanyName", ""},
    {"FileDescription", "Trelvane Microsoft 基础类应用程序"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "Trelvane"},
    {"LegalCopyright", TRELVANE_RIGHTS_NOTICE},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Trelvane.EXE"},
    {"PrivateBuild", ""},
    {"ProductName", "Trelvane 应用程序"},
    {"ProductVersion", "1, 0, 0, 1"},
    {"SpecialBuild", ""},
};
constexpr CVersionResource kVersion = {{1, 0, 0, 1}, 0x0804, 1200, kVersionStrings};

} // namespace

const CResourceModule& TrelvaneResources() {
    static const CIconResource icons[] = {{IDR_MAIN, g_appIcon}, {IDI_SPARE, g_spareIcon}};
    static const CResourceModule module = {
        kStrings, kMenus, kToolBars, kAccelerators, kDialogs, icons, &kVersion,
    };
    return module;
}
