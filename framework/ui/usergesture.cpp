#include "usergesture.h"

#include <gtk/gtk.h>

namespace {

constexpr char kGesturesKey[] = "trelvane-user-gestures";

// What a view keeps of its gestures.
struct CViewGestures {
    CGestureBudget budget;
    guint16 nHeldKey = 0; // the key down now: its auto-repeat is no new gesture
};

CViewGestures* GesturesOf(WebKitWebView* pWebView, bool bCreate) {
    auto* pGestures =
        static_cast<CViewGestures*>(g_object_get_data(G_OBJECT(pWebView), kGesturesKey));
    if (!pGestures && bCreate) {
        pGestures = new CViewGestures;
        g_object_set_data_full(G_OBJECT(pWebView), kGesturesKey, pGestures,
                               [](gpointer p) { delete static_cast<CViewGestures*>(p); });
    }
    return pGestures;
}

WebKitWebView* WebViewOf(const GValue* params) {
    GObject* instance = static_cast<GObject*>(g_value_get_object(&params[0]));
    return WEBKIT_IS_WEB_VIEW(instance) ? WEBKIT_WEB_VIEW(instance) : nullptr;
}

// Emission hooks see every emission of the signal, on any widget, before
// the widget itself handles it (the view passes the event to its page
// then), so the gesture is counted before the page can act on it.
gboolean OnButtonPress(GSignalInvocationHint*, guint nParams, const GValue* params, gpointer) {
    if (nParams < 2)
        return TRUE;
    WebKitWebView* pWebView = WebViewOf(params);
    auto* event = static_cast<GdkEventButton*>(g_value_get_boxed(&params[1]));
    if (pWebView && event && event->type == GDK_BUTTON_PRESS)
        GesturesOf(pWebView, true)->budget.OnGesture(g_get_monotonic_time());
    return TRUE;
}

gboolean OnKey(GSignalInvocationHint*, guint nParams, const GValue* params, gpointer) {
    if (nParams < 2)
        return TRUE;
    WebKitWebView* pWebView = WebViewOf(params);
    auto* event = static_cast<GdkEventKey*>(g_value_get_boxed(&params[1]));
    if (!pWebView || !event || event->is_modifier)
        return TRUE;
    CViewGestures* pGestures = GesturesOf(pWebView, true);
    if (event->type == GDK_KEY_RELEASE) {
        if (pGestures->nHeldKey == event->hardware_keycode)
            pGestures->nHeldKey = 0;
    } else if (pGestures->nHeldKey != event->hardware_keycode) {
        pGestures->nHeldKey = event->hardware_keycode;
        pGestures->budget.OnGesture(g_get_monotonic_time());
    }
    return TRUE;
}

} // namespace

void AfxWatchUserGestures() {
    static const bool s_bWatching = [] {
        auto* widgetClass = static_cast<GTypeClass*>(g_type_class_ref(GTK_TYPE_WIDGET));
        g_signal_add_emission_hook(g_signal_lookup("button-press-event", GTK_TYPE_WIDGET), 0,
                                   OnButtonPress, nullptr, nullptr);
        g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, OnKey,
                                   nullptr, nullptr);
        g_signal_add_emission_hook(g_signal_lookup("key-release-event", GTK_TYPE_WIDGET), 0, OnKey,
                                   nullptr, nullptr);
        g_type_class_unref(widgetClass);
        return true;
    }();
    (void)s_bWatching;
}

bool AfxHasUserGesture(WebKitWebView* pWebView) {
    const CViewGestures* pGestures = GesturesOf(pWebView, false);
    return pGestures && pGestures->budget.HasGesture(g_get_monotonic_time());
}

bool AfxSpendUserGesture(WebKitWebView* pWebView, CGestureUse use) {
    CViewGestures* pGestures = GesturesOf(pWebView, false);
    return pGestures && pGestures->budget.Spend(use, g_get_monotonic_time());
}
