#include "dialog.h"

#include "../core/framewnd.h"
#include "../core/resources.h"
#include "../core/winapp.h"
#include "dialogtemplate.h"
#include "widget.h"
#include "windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

struct CDialogPeer {
    explicit CDialogPeer(CDialog* p) : pDialog(p) {}
    CDialog* pDialog;
    CDialogControls controls;
    GMainLoop* pLoop = nullptr;
    int nResult = IDCANCEL;
    bool bEnded = false;

    void SendCommand(UINT nID) { AfxExecuteCommand(pDialog, nID); }

    static void OnButtonClicked(GtkButton* button, gpointer self) {
        auto* pPeer = static_cast<CDialogPeer*>(self);
        for (const auto& [nID, widget] : pPeer->controls.buttons) {
            if (widget == GTK_WIDGET(button)) {
                pPeer->SendCommand(nID);
                return;
            }
        }
    }
    static void OnEntryActivate(GtkEntry*, gpointer self) {
        auto* pPeer = static_cast<CDialogPeer*>(self);
        if (pPeer->controls.pDefaultButton)
            gtk_widget_activate(pPeer->controls.pDefaultButton);
        else
            pPeer->SendCommand(IDOK);
    }
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
        static_cast<CDialogPeer*>(self)->SendCommand(IDCANCEL);
        return TRUE;
    }
};

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate) {
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() {
    if (m_hWnd)
        gtk_widget_destroy(AfxGetWidget(m_hWnd));
}

int CDialog::DoModal() {
    const CDialogResource* pRes = AfxGetResourceHandle().FindDialog(m_nIDHelp);
    if (!pRes)
        return -1;
    m_pPeer = std::make_unique<CDialogPeer>(this);
    CDialogPeer& peer = *m_pPeer;

    // Without a parent given, the main window owns the dialog.
    CWnd* pOwner = m_pParentWnd;
    if (!pOwner && AfxGetApp())
        pOwner = AfxGetApp()->m_pMainWnd;

    GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_hWnd = AfxGetHandle(toplevel);
    GtkWindow* window = GTK_WINDOW(toplevel);
    gtk_window_set_title(window, std::string(pRes->caption).c_str());
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    GtkWidget* owner = pOwner ? AfxGetWidget(pOwner->m_hWnd) : nullptr;
    if (owner && GTK_IS_WINDOW(owner)) {
        gtk_window_set_transient_for(window, GTK_WINDOW(owner));
        gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
        gtk_window_set_icon(window, gtk_window_get_icon(GTK_WINDOW(owner)));
    }

    GtkWidget* content = AfxBuildDialogContent(*pRes, peer.controls);
    gtk_container_add(GTK_CONTAINER(window), content);
    for (const auto& [nID, button] : peer.controls.buttons)
        g_signal_connect(button, "clicked", G_CALLBACK(CDialogPeer::OnButtonClicked), &peer);
    for (const auto& [nID, widget] : peer.controls.byId) {
        if (GTK_IS_ENTRY(widget))
            g_signal_connect(widget, "activate", G_CALLBACK(CDialogPeer::OnEntryActivate), &peer);
    }
    g_signal_connect(toplevel, "delete-event", G_CALLBACK(CDialogPeer::OnDelete), &peer);
    // Escape cancels, whatever is held with it.
    CKeyTable::Of(window).Add(&peer, CKeyPrecedence::window,
                              {{{{GDK_KEY_Escape, GdkModifierType(0), kAnyModifiers}},
                                [pPeer = &peer](const GdkEventKey*) {
                                    pPeer->SendCommand(IDCANCEL);
                                    return true;
                                }}});

    if (peer.controls.pDefaultButton) {
        gtk_window_set_default(window, peer.controls.pDefaultButton);
    }
    gtk_widget_show(content);
    OnInitDialog();
    if (!peer.bEnded) {
        gtk_widget_show(toplevel);
        peer.pLoop = g_main_loop_new(nullptr, FALSE);
        g_main_loop_run(peer.pLoop);
        g_main_loop_unref(peer.pLoop);
        peer.pLoop = nullptr;
    }
    gtk_widget_destroy(toplevel);
    m_hWnd = nullptr;
    const int nResult = peer.nResult;
    m_pPeer.reset();
    return nResult;
}

void CDialog::EndDialog(int nResult) {
    if (!m_pPeer)
        return;
    m_pPeer->nResult = nResult;
    m_pPeer->bEnded = true;
    if (m_pPeer->pLoop)
        g_main_loop_quit(m_pPeer->pLoop);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    // The first control that takes focus gets it.
    for (const auto& [nID, widget] : m_pPeer->controls.byId) {
        if (GTK_IS_ENTRY(widget)) {
            gtk_widget_grab_focus(widget);
            break;
        }
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* pDX) {
    (void)pDX;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

GtkWidget* CDialog::GetDlgItem(UINT nID) const {
    if (!m_pPeer)
        return nullptr;
    auto it = m_pPeer->controls.byId.find(nID);
    return it == m_pPeer->controls.byId.end() ? nullptr : it->second;
}

std::string CDialog::GetDlgItemText(UINT nID) const {
    GtkWidget* widget = GetDlgItem(nID);
    if (widget && GTK_IS_ENTRY(widget))
        return gtk_entry_get_text(GTK_ENTRY(widget));
    if (widget && GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    if (widget && GTK_IS_BUTTON(widget))
        return gtk_button_get_label(GTK_BUTTON(widget));
    return {};
}
