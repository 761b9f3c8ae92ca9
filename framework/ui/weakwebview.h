// The web view a unit of the view follows. The pointer turns null when the
// view goes first (its window takes it along); when the unit goes first,
// the handlers it connected to the view come off with it.
#pragma once

#include <webkit2/webkit2.h>

class CWeakWebView {
public:
    CWeakWebView() = default;
    CWeakWebView(const CWeakWebView&) = delete;
    CWeakWebView& operator=(const CWeakWebView&) = delete;
    ~CWeakWebView() {
        if (m_pWebView) {
            g_signal_handlers_disconnect_by_data(m_pWebView, m_pOwner);
            g_object_remove_weak_pointer(G_OBJECT(m_pWebView),
                                         reinterpret_cast<gpointer*>(&m_pWebView));
        }
    }

    // pOwner is the data the unit's handlers on the view carry.
    void Attach(WebKitWebView* pWebView, gpointer pOwner) {
        m_pWebView = pWebView;
        m_pOwner = pOwner;
        g_object_add_weak_pointer(G_OBJECT(m_pWebView), reinterpret_cast<gpointer*>(&m_pWebView));
    }

    WebKitWebView* Get() const { return m_pWebView; }

private:
    WebKitWebView* m_pWebView = nullptr;
    gpointer m_pOwner = nullptr;
};
