// Links dragged from another program onto a page: the engine opens a link
// (text/uri-list) in the page's view, and puts text dropped on a field in
// the field. Under the address bar's rules (rules/typedaddress.h), a drop
// of any scheme but http, https and about:blank (script, local files,
// inline documents, other programs' schemes) is refused with the links'
// status message before the engine sees it: it would run a script address
// in the page and open a local file. Files cannot be dropped on a page's
// upload area for the same reason; its file chooser takes them.
#pragma once

#include "browser/pagestate.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CLinkDrops {
public:
    explicit CLinkDrops(const CPageState& state) : m_state(state) {}
    CLinkDrops(const CLinkDrops&) = delete;
    CLinkDrops& operator=(const CLinkDrops&) = delete;

    // The view's "drag-data-received" and "drag-drop"; true takes the drop.
    void OnDragDataReceived(GdkDragContext* context, GtkSelectionData* data);
    bool OnDragDrop(GdkDragContext* context, guint time);

private:
    const CPageState& m_state;
    GdkDragContext* m_pContext = nullptr; // the drag whose data is below; compared only
    std::string m_strUri;                 // its first link, if it offers links
    std::string m_strText;                // its text, if it offers text
};

} // namespace browser
