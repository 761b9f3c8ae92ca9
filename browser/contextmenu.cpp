/*
 * Rebuilds the menu the engine proposes from a table of permitted items, matching on the stock
 * action and judging the address under the pointer against the page's committed address. What is
 * kept goes back either as a stock item with a label of ours or as an item bound to one of three
 * actions this object owns. Choosing one of those returns through a static handler to a member
 * function, which looks at the page state again, since time has passed since the menu was built. A
 * new item needs a row in the table; a new kind also needs a case in the building loop.
 */
#include "browser/contextmenu.h"

#include "browser/downloadlimit.h"
#include "browser/linkpolicy.h"
#include "browser/rules/address.h"

#include <vector>

namespace browser {

namespace {

// What an item does: the engine's own action,
// one of ours on its subject's address, or a command of the user's that
// leaves the page as the view's other commands do (a busy page cannot hold
// it up).
enum class CItemKind { engine, openInWindow, download, navigate };

// What an item acts on, and so which address its rule reads.
enum class CSubject { page, link, image, media };

// When an item is kept.
enum class CItemRule {
    always,    // editing and history: the page's own
    navigates, // the address is a web page's: the page's window may go there
    opens,     // the address opens in a window where a click would open it
    named,     // the address is one a click would lead somewhere (copying it)
};

// One row of the table. The action is the key the engine's item is found by; for the engine and
// navigate kinds it is also what choosing the item carries out.
struct CItemSpec {
    WebKitContextMenuAction action;
    const char* label;
    CItemKind kind;
    CSubject subject;
    CItemRule rule;
};

// Every item the menu may keep; the engine's others (the inspector, frames,
// spelling, fonts, input methods, media toggles whose state a new item
// would not show) go.
constexpr CItemSpec kItems[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, "打开链接", CItemKind::engine, CSubject::link,
     CItemRule::navigates},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, "在新窗口中打开链接",
     CItemKind::openInWindow, CSubject::link, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, "下载链接的文件", CItemKind::download,
     CSubject::link, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "复制链接地址", CItemKind::engine,
     CSubject::link, CItemRule::named},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, "在新窗口中打开图像",
     CItemKind::openInWindow, CSubject::image, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, "保存图像", CItemKind::download,
     CSubject::image, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, "复制图像", CItemKind::engine,
     CSubject::image, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, "复制图像地址", CItemKind::engine,
     CSubject::image, CItemRule::named},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, "在新窗口中打开视频",
     CItemKind::openInWindow, CSubject::media, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, "在新窗口中打开音频",
     CItemKind::openInWindow, CSubject::media, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, "下载视频", CItemKind::download,
     CSubject::media, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, "下载音频", CItemKind::download,
     CSubject::media, CItemRule::opens},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, "复制视频地址", CItemKind::engine,
     CSubject::media, CItemRule::named},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, "复制音频地址", CItemKind::engine,
     CSubject::media, CItemRule::named},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, "播放", CItemKind::engine, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, "暂停", CItemKind::engine, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, "全屏观看", CItemKind::engine,
     CSubject::page, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, "后退", CItemKind::navigate, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, "前进", CItemKind::navigate, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, "停止", CItemKind::engine, CSubject::page, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, "刷新", CItemKind::navigate, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "剪切", CItemKind::engine, CSubject::page, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "复制", CItemKind::engine, CSubject::page, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "粘贴", CItemKind::engine, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "粘贴为纯文本", CItemKind::engine,
     CSubject::page, CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "删除", CItemKind::engine, CSubject::page,
     CItemRule::always},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "全选", CItemKind::engine, CSubject::page,
     CItemRule::always},
};

// Null means the item is dropped, so an action without a row, a custom one included, stays out of
// the menu until someone adds it to the table.
const CItemSpec* FindSpec(WebKitContextMenuAction action) {
    for (const CItemSpec& row : kItems) {
        if (row.action == action)
            return &row;
    }
    return nullptr;
}

// The string belongs to the hit test result. Null for the page, which has no address of its own
// here, and for a subject the pointer was not on; the caller tells the two apart by the subject.
const char* SubjectUri(WebKitHitTestResult* pHit, CSubject subject) {
    switch (subject) {
    case CSubject::link:
        return webkit_hit_test_result_get_link_uri(pHit);
    case CSubject::image:
        return webkit_hit_test_result_get_image_uri(pHit);
    case CSubject::media:
        return webkit_hit_test_result_get_media_uri(pHit);
    case CSubject::page:
        break;
    }
    return nullptr;
}

// Whether an item of the rule may act on uri, from the page of state.
bool Obeys(CItemRule rule, const CPageState& state, const char* uri) {
    // Null arrives only from page rows, and those all carry the rule always, so the answer for the
    // empty address decides nothing.
    const CWindowRequestTarget target =
        ClassifyWindowRequest(uri ? uri : "", state.GetCommittedUri());
    switch (rule) {
    case CItemRule::always:
        return true;
    // Narrower than opens: a link classed as document loses "打开链接" but keeps the new window, the
    // download and the copying of its address.
    case CItemRule::navigates:
        return target == CWindowRequestTarget::popup;
    case CItemRule::opens:
        return target == CWindowRequestTarget::popup || target == CWindowRequestTarget::document;
    case CItemRule::named:
        return target != CWindowRequestTarget::refused;
    }
    return false;
}

// The caller owns the new reference. The signal does not keep self alive, so the destructor has to
// disconnect it, and the type must match what the handler reads from its variant.
GSimpleAction* NewAction(const char* name, const GVariantType* type, GCallback onActivate,
                         gpointer self) {
    GSimpleAction* action = g_simple_action_new(name, type);
    g_signal_connect(action, "activate", onActivate, self);
    return action;
}

} // namespace

// The state is kept by reference and must outlive the menu object.
CContextMenu::CContextMenu(const CPageState& state,
                           std::function<void(WebKitContextMenuAction)> fnNavigate)
    : m_state(state), m_openInWindow(NewAction("open-in-window", G_VARIANT_TYPE_STRING,
                                               G_CALLBACK(OnOpenInWindow), this)),
      m_download(NewAction("download", G_VARIANT_TYPE_STRING, G_CALLBACK(OnDownload), this)),
      m_navigate(NewAction("navigate", G_VARIANT_TYPE_INT32, G_CALLBACK(OnNavigate), this)),
      m_fnNavigate(std::move(fnNavigate)) {}

CContextMenu::~CContextMenu() {
    // A menu still up may hold the actions a while longer.
    g_signal_handlers_disconnect_by_data(m_openInWindow.get(), this);
    g_signal_handlers_disconnect_by_data(m_download.get(), this);
    g_signal_handlers_disconnect_by_data(m_navigate.get(), this);
}

// Collects the new items first and replaces the menu's contents at the end, because the loop is
// still walking the menu's own list.
bool CContextMenu::OnContextMenu(WebKitContextMenu* pMenu, WebKitHitTestResult* pHit) {
    std::vector<WebKitContextMenuItem*> kept;
    bool bSeparatorDue = false;
    for (GList* l = webkit_context_menu_get_items(pMenu); l; l = l->next) {
        auto* pItem = static_cast<WebKitContextMenuItem*>(l->data);
        if (webkit_context_menu_item_is_separator(pItem)) {
            // A separator is only noted here and added before the next kept item. So "open link,
            // separator, inspector, separator, copy link" becomes two items with one separator
            // between them, and none can lead or end the menu.
            bSeparatorDue = !kept.empty();
            continue;
        }
        const CItemSpec* pSpec = FindSpec(webkit_context_menu_item_get_stock_action(pItem));
        if (!pSpec)
            continue;
        const char* uri = SubjectUri(pHit, pSpec->subject);
        // Needed besides the rule: copying an image has the rule always and would otherwise be
        // offered where there is no image. It also means uri is never null in the window and
        // download cases below.
        if (pSpec->subject != CSubject::page && (!uri || !*uri))
            continue;
        if (!Obeys(pSpec->rule, m_state, uri))
            continue;
        if (bSeparatorDue)
            kept.push_back(webkit_context_menu_item_new_separator());
        bSeparatorDue = false;
        switch (pSpec->kind) {
        case CItemKind::engine:
            kept.push_back(webkit_context_menu_item_new_from_stock_action_with_label(pSpec->action,
                                                                                     pSpec->label));
            break;
        case CItemKind::openInWindow:
            // The variant copies the address, so the item acts on what was under the pointer when
            // the menu came up, even after pHit is gone.
            kept.push_back(webkit_context_menu_item_new_from_gaction(
                G_ACTION(m_openInWindow.get()), pSpec->label, g_variant_new_string(uri)));
            break;
        case CItemKind::download:
            kept.push_back(webkit_context_menu_item_new_from_gaction(
                G_ACTION(m_download.get()), pSpec->label, g_variant_new_string(uri)));
            break;
        case CItemKind::navigate:
            // The action travels as an int32 and OnNavigate casts it back, so one GSimpleAction
            // serves all the navigate rows.
            kept.push_back(webkit_context_menu_item_new_from_gaction(
                G_ACTION(m_navigate.get()), pSpec->label, g_variant_new_int32(pSpec->action)));
            break;
        }
    }
    webkit_context_menu_remove_all(pMenu);
    for (WebKitContextMenuItem* pItem : kept)
        webkit_context_menu_append(pMenu, pItem);
    return kept.empty();
}

void CContextMenu::OpenInWindow(const char* uri) {
    if (m_state.GetWebView())
        OpenWindowForUser(m_state, uri);
}

// A view that has gone ends in a refusal here too, whereas OpenInWindow and Navigate then do
// nothing.
void CContextMenu::Download(const char* uri) {
    WebKitWebView* pWebView = m_state.GetWebView();
    // Asked again: the page may have gone on meanwhile.
    if (!pWebView || !IsWindowAddress(m_state, uri)) {
        RefuseAddress(uri, m_state.GetReport());
        return;
    }
    // The call hands over a reference, which the pointer drops on return; the download goes on
    // without it.
    CGObjectPtr<WebKitDownload> download(webkit_web_view_download_uri(pWebView, uri));
    if (download)
        MarkUsersOwnDownload(download.get());
}

// m_fnNavigate must hold a function, as calling an empty one throws.
void CContextMenu::Navigate(WebKitContextMenuAction action) {
    if (m_state.GetWebView())
        m_fnNavigate(action);
}

// The string is the variant's and is valid for the length of this call.
void CContextMenu::OnOpenInWindow(GSimpleAction*, GVariant* uri, gpointer self) {
    static_cast<CContextMenu*>(self)->OpenInWindow(g_variant_get_string(uri, nullptr));
}

void CContextMenu::OnDownload(GSimpleAction*, GVariant* uri, gpointer self) {
    static_cast<CContextMenu*>(self)->Download(g_variant_get_string(uri, nullptr));
}

void CContextMenu::OnNavigate(GSimpleAction*, GVariant* action, gpointer self) {
    static_cast<CContextMenu*>(self)->Navigate(
        static_cast<WebKitContextMenuAction>(g_variant_get_int32(action)));
}

} // namespace browser
