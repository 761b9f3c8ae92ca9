#include "browser/usergesture.h"

#include <gtk/gtk.h>

namespace browser {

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

// Connected ahead of the view's own handler, which passes the event on to
// the page: the gesture is counted before the page can act on it.
gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer) {
    if (event->type == GDK_BUTTON_PRESS)
        GesturesOf(WEBKIT_WEB_VIEW(widget), true)->budget.OnGesture(g_get_monotonic_time());
    return FALSE;
}

// A key held down repeats its press: only the first is a gesture.
gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer) {
    if (event->is_modifier)
        return FALSE;
    CViewGestures* pGestures = GesturesOf(WEBKIT_WEB_VIEW(widget), true);
    if (event->type == GDK_KEY_RELEASE) {
        if (pGestures->nHeldKey == event->hardware_keycode)
            pGestures->nHeldKey = 0;
    } else if (pGestures->nHeldKey != event->hardware_keycode) {
        pGestures->nHeldKey = event->hardware_keycode;
        pGestures->budget.OnGesture(g_get_monotonic_time());
    }
    return FALSE;
}

} // namespace

void WatchUserGestures(WebKitWebView* pWebView) {
    g_signal_connect(pWebView, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
    g_signal_connect(pWebView, "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(pWebView, "key-release-event", G_CALLBACK(OnKey), nullptr);
}

bool HasUserGesture(WebKitWebView* pWebView) {
    const CViewGestures* pGestures = GesturesOf(pWebView, false);
    return pGestures && pGestures->budget.HasGesture(g_get_monotonic_time());
}

bool SpendUserGesture(WebKitWebView* pWebView, CGestureUse use) {
    CViewGestures* pGestures = GesturesOf(pWebView, false);
    return pGestures && pGestures->budget.Spend(use, g_get_monotonic_time());
}

} // namespace browser
