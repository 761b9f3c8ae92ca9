// The widgets of a frame window.
#pragma once

#include "../core/framewnd.h"
#include "../core/resources.h"
#include "windowkeys.h"

#include <gtk/gtk.h>
#include <vector>

struct CFrameWndPeer : CWndPeer {
    explicit CFrameWndPeer(CFrameWnd* p) : pFrame(p) {}
    CFrameWnd* pFrame;
    GtkWidget* pBox = nullptr; // menu bar, top dock, client, bottom dock
    GtkWidget* pMenuBar = nullptr;
    GtkWidget* pTopDock = nullptr;
    GtkWidget* pBottomDock = nullptr;
    const CAccelResource* pAccel = nullptr;

    // The peer of a frame whose window has been made, else null.
    static CFrameWndPeer* Of(CFrameWnd* pFrame);
    // Makes the frame's window and its peer.
    static bool Create(CFrameWnd* pFrame, const CREATESTRUCT& cs, UINT nIDResource);

    // Builds the menu bar, the first time.
    void BuildMenuBar();

    // The dock a bar with this style belongs in.
    GtkWidget* DockFor(uint32_t dwBarStyle) const;

    static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static void OnWindowGone(gpointer self, GObject* window);
    // The window's accelerators, for its key table.
    std::vector<CKeyBinding> AcceleratorBindings();
};
