// The context menu of a page, Trelvane's own: of the engine's items, those
// that obey the rules a click obeys, labelled in Chinese, in the engine's
// order. A link, a picture or a video opens in a window of its own, without
// an opener, and downloads as the user's own download, only where a click
// would open its address; nothing reaches a local file or a script, and
// there is no inspector. Choosing an item is the user's own gesture.
#pragma once

#include "browser/pagestate.h"
#include "framework/ui/gobjectptr.h"

#include <functional>
#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace browser {

class CContextMenu {
public:
    // fnNavigate runs the user's own back, forward and reload (one of those
    // actions) as the view's other commands run them.
    CContextMenu(const CPageState& state, std::function<void(WebKitContextMenuAction)> fnNavigate);
    ~CContextMenu();
    CContextMenu(const CContextMenu&) = delete;
    CContextMenu& operator=(const CContextMenu&) = delete;

    // The view's menu is about to show: makes pMenu ours. True when nothing
    // is left to show.
    bool OnContextMenu(WebKitContextMenu* pMenu, WebKitHitTestResult* pHit);

private:
    void OpenInWindow(const char* uri);
    void Download(const char* uri);
    void Navigate(WebKitContextMenuAction action);

    static void OnOpenInWindow(GSimpleAction*, GVariant* uri, gpointer self);
    static void OnDownload(GSimpleAction*, GVariant* uri, gpointer self);
    static void OnNavigate(GSimpleAction*, GVariant* action, gpointer self);

    const CPageState& m_state;
    // The items' own actions, given the address they act on.
    CGObjectPtr<GSimpleAction> m_openInWindow;
    CGObjectPtr<GSimpleAction> m_download;
    // Back, forward and reload, given the engine's action they stand for.
    CGObjectPtr<GSimpleAction> m_navigate;
    std::function<void(WebKitContextMenuAction)> m_fnNavigate;
};

} // namespace browser
