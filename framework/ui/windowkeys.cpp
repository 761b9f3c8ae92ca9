#include "windowkeys.h"

#include <memory>

namespace {

struct CWatch {
    GWeakRef widget;
    CWindowKeyHandler handler;
    GtkWidget* pWindow = nullptr; // the window whose keys it takes now
    gulong nHandler = 0;

    ~CWatch() { g_weak_ref_clear(&widget); }
};

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* pWatch = static_cast<CWatch*>(data);
    GObject* widget = static_cast<GObject*>(g_weak_ref_get(&pWatch->widget));
    if (!widget)
        return FALSE;
    g_object_unref(widget);
    return pWatch->handler(event);
}

void OnWindowGone(gpointer data, GObject*) {
    static_cast<CWatch*>(data)->pWindow = nullptr;
}

// The widget has been put into a window, or taken out of one.
void OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer data) {
    auto* pWatch = static_cast<CWatch*>(data);
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    GtkWidget* window = GTK_IS_WINDOW(toplevel) ? toplevel : nullptr;
    if (window == pWatch->pWindow)
        return;
    if (pWatch->pWindow) {
        g_signal_handler_disconnect(pWatch->pWindow, pWatch->nHandler);
        g_object_weak_unref(G_OBJECT(pWatch->pWindow), OnWindowGone, pWatch);
    }
    pWatch->pWindow = window;
    if (window) {
        pWatch->nHandler =
            g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), pWatch);
        g_object_weak_ref(G_OBJECT(window), OnWindowGone, pWatch);
    }
}

// The widget is going: it stops watching its window.
void FreeWatch(gpointer data, GClosure*) {
    std::unique_ptr<CWatch> pWatch(static_cast<CWatch*>(data));
    if (pWatch->pWindow) {
        g_signal_handler_disconnect(pWatch->pWindow, pWatch->nHandler);
        g_object_weak_unref(G_OBJECT(pWatch->pWindow), OnWindowGone, pWatch.get());
    }
}

} // namespace

void AfxWatchWindowKeys(GtkWidget* widget, CWindowKeyHandler handler) {
    auto* pWatch = new CWatch;
    g_weak_ref_init(&pWatch->widget, widget);
    pWatch->handler = std::move(handler);
    g_signal_connect_data(widget, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), pWatch,
                          FreeWatch, GConnectFlags(0));
    OnHierarchyChanged(widget, nullptr, pWatch);
}

GdkModifierType AfxKeyModifiers(const GdkEventKey* event) {
    return GdkModifierType(event->state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK));
}

CWindowKeyWatch::CWindowKeyWatch(GtkWidget* widget, CWindowKeyHandler handler)
    : m_pWidget(widget), m_handler(std::move(handler)) {
    g_object_add_weak_pointer(G_OBJECT(m_pWidget), reinterpret_cast<gpointer*>(&m_pWidget));
    g_signal_connect(m_pWidget, "hierarchy-changed", G_CALLBACK(OnHierarchyChanged), this);
    OnHierarchyChanged(m_pWidget, nullptr, this);
}

CWindowKeyWatch::~CWindowKeyWatch() {
    WatchWindow(nullptr);
    if (m_pWidget) {
        g_signal_handlers_disconnect_by_data(m_pWidget, this);
        g_object_remove_weak_pointer(G_OBJECT(m_pWidget), reinterpret_cast<gpointer*>(&m_pWidget));
    }
}

void CWindowKeyWatch::WatchWindow(GtkWidget* window) {
    if (window == m_pWindow)
        return;
    if (m_pWindow) {
        g_signal_handlers_disconnect_by_data(m_pWindow, this);
        g_object_remove_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
    }
    m_pWindow = window;
    if (m_pWindow) {
        g_object_add_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
        // "event" comes before "key-press-event", where the window's own
        // bindings are.
        g_signal_connect(m_pWindow, "event", G_CALLBACK(OnWindowEvent), this);
    }
}

// The widget has been put into a window, or taken out of one.
void CWindowKeyWatch::OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer self) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    static_cast<CWindowKeyWatch*>(self)->WatchWindow(GTK_IS_WINDOW(toplevel) ? toplevel : nullptr);
}

gboolean CWindowKeyWatch::OnWindowEvent(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* pThis = static_cast<CWindowKeyWatch*>(self);
    return event->type == GDK_KEY_PRESS && pThis->m_pWidget && pThis->m_handler(&event->key);
}
