// The widgets of a frame window.
#pragma once

#include "../core/framewnd.h"
#include "../core/resources.h"

#include <gtk/gtk.h>
#include <vector>

struct CFrameWndPeer {
    explicit CFrameWndPeer(CFrameWnd* p) : pFrame(p) {}
    CFrameWnd* pFrame;
    GtkWidget* pBox = nullptr; // menu bar, top dock, client, bottom dock
    GtkWidget* pMenuBar = nullptr;
    GtkWidget* pTopDock = nullptr;
    GtkWidget* pBottomDock = nullptr;
    const CAccelResource* pAccel = nullptr;

    // The dock a bar with this style belongs in.
    GtkWidget* DockFor(uint32_t dwBarStyle) const;

    static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static void OnWindowGone(gpointer self, GObject* window);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
};
