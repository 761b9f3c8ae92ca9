// Keys of the window a widget is in: the features of a view take theirs
// there, before the focused widget sees them, so they work wherever the
// focus is in that window.
#pragma once

#include <functional>
#include <gtk/gtk.h>

// True takes the key.
using CWindowKeyHandler = std::function<bool(GdkEventKey* event)>;

// Offers every key pressed in the window that widget is in, or is put in
// later, to handler while the widget lives.
void AfxWatchWindowKeys(GtkWidget* widget, CWindowKeyHandler handler);

// The modifiers that matter for a key binding (Ctrl, Shift, Alt), from an
// event's state.
GdkModifierType AfxKeyModifiers(const GdkEventKey* event);

// Offers every key pressed in the window that widget is in, or is put in
// later, to handler before the window's own key bindings see it, for as
// long as both this and the widget live.
class CWindowKeyWatch {
public:
    CWindowKeyWatch(GtkWidget* widget, CWindowKeyHandler handler);
    ~CWindowKeyWatch();
    CWindowKeyWatch(const CWindowKeyWatch&) = delete;
    CWindowKeyWatch& operator=(const CWindowKeyWatch&) = delete;

private:
    void WatchWindow(GtkWidget* window);
    static void OnHierarchyChanged(GtkWidget* widget, GtkWidget*, gpointer self);
    static gboolean OnWindowEvent(GtkWidget*, GdkEvent* event, gpointer self);

    GtkWidget* m_pWidget; // null once it has gone
    GtkWidget* m_pWindow = nullptr;
    CWindowKeyHandler m_handler;
};
