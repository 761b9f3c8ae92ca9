// The widget side of CFrameWnd: the top-level window, its menu bar, docks
// and accelerators.
#include "framewnd_peer.h"

#include "../core/controlbar.h"
#include "../core/view.h"
#include "gobjectptr.h"
#include "htmlview.h"
#include "icon.h"
#include "idle.h"
#include "menu.h"
#include "widget.h"
#include "windowkeys.h"
#include "windowsystem_gtk.h"

#include <gdk/gdkkeysyms.h>

CFrameWndPeer* CFrameWndPeer::Of(CFrameWnd* pFrame) {
    return static_cast<CFrameWndPeer*>(pFrame->m_pPeer.get());
}

GtkWidget* CFrameWndPeer::DockFor(uint32_t dwBarStyle) const {
    return (dwBarStyle & CBRS_ALIGN_BOTTOM) ? pBottomDock : pTopDock;
}

void CGtkWindowSystem::DockControlBar(CFrameWnd* pFrame, HWND hBar, uint32_t dwBarStyle,
                                      bool bVisible) {
    GtkWidget* bar = AfxGetWidget(hBar);
    if (CFrameWndPeer* pPeer = CFrameWndPeer::Of(pFrame); pPeer && pPeer->pTopDock)
        gtk_box_pack_start(GTK_BOX(pPeer->DockFor(dwBarStyle)), bar, FALSE, FALSE, 0);
    gtk_widget_set_visible(bar, bVisible);
}

bool CGtkWindowSystem::IsKeyLocked(UINT nIndicatorID) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return false;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    switch (nIndicatorID) {
    case ID_INDICATOR_CAPS:
        return gdk_keymap_get_caps_lock_state(keymap);
    case ID_INDICATOR_NUM:
        return gdk_keymap_get_num_lock_state(keymap);
    default:
        return gdk_keymap_get_scroll_lock_state(keymap);
    }
}

bool CGtkWindowSystem::CreateFrameWindow(CFrameWnd* pFrame, const CREATESTRUCT& cs,
                                         UINT nIDResource) {
    return CFrameWndPeer::Create(pFrame, cs, nIDResource);
}

bool CFrameWndPeer::Create(CFrameWnd* pFrame, const CREATESTRUCT& cs, UINT nIDResource) {
    pFrame->m_pPeer = std::make_unique<CFrameWndPeer>(pFrame);
    CFrameWndPeer& peer = *Of(pFrame);
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    pFrame->m_hWnd = AfxGetHandle(widget);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, cs.lpszName.c_str());
    if (cs.cx > 0 && cs.cy > 0)
        gtk_window_set_default_size(window, cs.cx, cs.cy);
    else
        gtk_window_set_default_size(window, 1024, 720);
    if (auto icon = AfxAdopt(AfxLoadIcon(nIDResource, 48)))
        gtk_window_set_icon(window, icon.get());

    peer.pBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), peer.pBox);
    const CResourceModule& res = AfxGetResourceHandle();
    peer.pTopDock = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(peer.pBox), peer.pTopDock, FALSE, FALSE, 0);
    peer.pBottomDock = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_end(GTK_BOX(peer.pBox), peer.pBottomDock, FALSE, FALSE, 0);
    peer.pAccel = res.FindAccelerators(nIDResource);

    g_signal_connect(widget, "delete-event", G_CALLBACK(CFrameWndPeer::OnDeleteEvent), &peer);
    // Told once the window and its children are gone, so none of them can
    // still call into the frame.
    g_object_weak_ref(G_OBJECT(widget), &CFrameWndPeer::OnWindowGone, &peer);
    // Its accelerators, after the keys of the view it holds.
    CKeyTable::Of(window).Add(&peer, CKeyPrecedence::window, peer.AcceleratorBindings());
    gtk_widget_show_all(peer.pBox);
    return true;
}

void CGtkWindowSystem::CompleteFrameWindow(CFrameWnd* pFrame) {
    if (CFrameWndPeer* pPeer = CFrameWndPeer::Of(pFrame))
        pPeer->BuildMenuBar();
}

void CFrameWndPeer::BuildMenuBar() {
    if (pMenuBar || !pBox)
        return;
    const CMenuResource* pMenu = AfxGetResourceHandle().FindMenu(pFrame->m_nIDHelp);
    if (!pMenu)
        return;
    pMenuBar = AfxBuildMenuBar(*pMenu, pFrame);
    gtk_box_pack_start(GTK_BOX(pBox), pMenuBar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(pBox), pMenuBar, 0);
    gtk_widget_show_all(pMenuBar);
}

void CGtkWindowSystem::AttachClientWindow(CFrameWnd* pFrame, CView* pView) {
    CFrameWndPeer* pPeer = CFrameWndPeer::Of(pFrame);
    if (!pPeer || !pPeer->pBox)
        return;
    GtkWidget* client = AfxGetWidget(pView->m_hWnd);
    gtk_box_pack_start(GTK_BOX(pPeer->pBox), client, TRUE, TRUE, 0);
    gtk_widget_show(client);
}

gboolean CFrameWndPeer::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    CFrameWnd* pFrame = static_cast<CFrameWndPeer*>(self)->pFrame;
    // A frame of web pages asks its page before it closes.
    if (auto* pView = dynamic_cast<CHtmlView*>(pFrame->GetActiveView()))
        pView->CloseFrameThroughPage([pFrame] { pFrame->OnClose(); });
    else
        pFrame->OnClose();
    return TRUE;
}

void CFrameWndPeer::OnWindowGone(gpointer self, GObject*) {
    CFrameWnd* pFrame = static_cast<CFrameWndPeer*>(self)->pFrame;
    pFrame->m_bDestroying = true;
    pFrame->m_hWnd = nullptr;
    pFrame->OnNcDestroy();
}

namespace {

// The keys an accelerator entry stands for.
std::vector<guint> KeyvalsOf(const CAccelEntry& entry) {
    switch (entry.key) {
    case VK_BACK:
        return {GDK_KEY_BackSpace};
    case VK_INSERT:
        return {GDK_KEY_Insert, GDK_KEY_KP_Insert};
    case VK_DELETE:
        return {GDK_KEY_Delete, GDK_KEY_KP_Delete};
    case VK_F6:
        return {GDK_KEY_F6};
    default:
        if (entry.key >= 'A' && entry.key <= 'Z')
            return {GDK_KEY_a + (entry.key - 'A')};
        return {};
    }
}

GdkModifierType ModifiersOf(const CAccelEntry& entry) {
    guint mods = 0;
    if (entry.fVirt & FCONTROL)
        mods |= GDK_CONTROL_MASK;
    if (entry.fVirt & FSHIFT)
        mods |= GDK_SHIFT_MASK;
    if (entry.fVirt & FALT)
        mods |= GDK_MOD1_MASK;
    return GdkModifierType(mods);
}

// A text field of the window (in a bar beside the view) keeps its own editing keys;
// copying with nothing selected in it copies from the page.
bool FieldTakesKey(GtkWidget* window, UINT nID) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (!focus || !GTK_IS_EDITABLE(focus))
        return false;
    if (nID != ID_EDIT_COPY)
        return nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE || nID == ID_EDIT_UNDO;
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), nullptr, nullptr);
}

} // namespace

std::vector<CKeyBinding> CFrameWndPeer::AcceleratorBindings() {
    std::vector<CKeyBinding> bindings;
    if (!pAccel)
        return bindings;
    GtkWidget* window = AfxGetWidget(pFrame->m_hWnd);
    for (const CAccelEntry& entry : pAccel->entries) {
        CKeyBinding binding;
        for (guint nKeyval : KeyvalsOf(entry))
            binding.chords.push_back({nKeyval, ModifiersOf(entry)});
        const UINT nID = entry.cmd;
        binding.action = [this, window, nID](const GdkEventKey*) {
            CView* pView = pFrame->GetActiveView();
            if ((pView && pView->TakesKeyFor(nID)) || FieldTakesKey(window, nID))
                return false;
            // The table takes the key; a disabled command does nothing.
            pFrame->ExecuteCommand(nID);
            AfxScheduleIdleUpdate();
            return true;
        };
        bindings.push_back(std::move(binding));
    }
    return bindings;
}
