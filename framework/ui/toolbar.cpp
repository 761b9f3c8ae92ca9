#include "../core/framewnd.h"
#include "../core/resources.h"
#include "controlbars.h"
#include "idle.h"
#include "widget.h"

#include <gtk/gtk.h>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr const char* kCommandIdKey = "afx-command-id";

UINT CommandId(gpointer widget) {
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kCommandIdKey));
}

void OnButtonClicked(GtkToolButton* button, gpointer frame) {
    static_cast<CFrameWnd*>(frame)->ExecuteCommand(CommandId(button));
    AfxScheduleIdleUpdate();
}

// Fly-by help: the message pane shows the prompt of the button under the pointer.
gboolean OnButtonEnter(GtkWidget* widget, GdkEvent*, gpointer bar) {
    auto* pBar = static_cast<CToolBar*>(bar);
    if ((pBar->GetBarStyle() & CBRS_FLYBY) && pBar->GetParentFrame()) {
        CFrameWnd* pFrame = pBar->GetParentFrame();
        pFrame->SetMessageText(pFrame->GetMessageString(CommandId(gtk_widget_get_parent(widget))));
    }
    return FALSE;
}

gboolean OnButtonLeave(GtkWidget*, GdkEvent*, gpointer bar) {
    auto* pBar = static_cast<CToolBar*>(bar);
    if ((pBar->GetBarStyle() & CBRS_FLYBY) && pBar->GetParentFrame())
        pBar->GetParentFrame()->SetMessageText(AFX_IDS_IDLEMESSAGE);
    return FALSE;
}

class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(GtkWidget* button) : m_pButton(button) {}
    void Enable(bool bOn) override {
        if (gtk_widget_get_sensitive(m_pButton) != bOn)
            gtk_widget_set_sensitive(m_pButton, bOn);
        CCmdUI::Enable(bOn);
    }

private:
    GtkWidget* m_pButton;
};

} // namespace

BOOL CToolBar::CreateEx(CWnd* pParentWnd, uint32_t dwCtrlStyle, uint32_t dwStyle, CRect rcBorders,
                        UINT nID) {
    CFrameWnd* pFrame = AttachToFrame(pParentWnd, dwStyle, nID);
    if (!pFrame)
        return FALSE;
    GtkWidget* toolbar = gtk_toolbar_new();
    m_hWnd = AfxGetHandle(toolbar);
    gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), GTK_TOOLBAR_ICONS);
    gtk_toolbar_set_icon_size(GTK_TOOLBAR(toolbar), GTK_ICON_SIZE_SMALL_TOOLBAR);
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(toolbar), FALSE);
    if (!(dwCtrlStyle & TBSTYLE_FLAT))
        gtk_style_context_add_class(gtk_widget_get_style_context(toolbar), "raised");
    gtk_widget_set_margin_start(toolbar, rcBorders.left);
    gtk_widget_set_margin_top(toolbar, rcBorders.top);
    gtk_widget_set_margin_end(toolbar, rcBorders.right);
    gtk_widget_set_margin_bottom(toolbar, rcBorders.bottom);
    DockInFrame(pFrame, m_hWnd, (dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    const CToolBarResource* pRes = AfxGetResourceHandle().FindToolBar(nIDResource);
    if (!pRes || !m_hWnd)
        return FALSE;
    size_t nImage = 0;
    for (UINT nID : pRes->buttons) {
        GtkToolItem* item;
        if (nID == ID_TOOLBAR_SEPARATOR) {
            item = gtk_separator_tool_item_new();
        } else {
            const std::string tip = [&] {
                const std::string text = AfxLoadString(nID);
                const auto nl = text.find('\n');
                return nl == std::string::npos ? std::string() : text.substr(nl + 1);
            }();
            item = gtk_tool_button_new(nullptr, tip.c_str());
            if (nImage < pRes->images.size())
                gtk_tool_button_set_icon_name(GTK_TOOL_BUTTON(item),
                                              std::string(pRes->images[nImage++]).c_str());
            g_object_set_data(G_OBJECT(item), kCommandIdKey, GUINT_TO_POINTER(nID));
            g_signal_connect(item, "clicked", G_CALLBACK(OnButtonClicked), GetParentFrame());
            GtkWidget* inner = gtk_bin_get_child(GTK_BIN(item));
            g_signal_connect(inner, "enter-notify-event", G_CALLBACK(OnButtonEnter), this);
            g_signal_connect(inner, "leave-notify-event", G_CALLBACK(OnButtonLeave), this);
            m_buttons.emplace_back(nID, GTK_WIDGET(item));
        }
        gtk_toolbar_insert(GTK_TOOLBAR(AfxGetWidget(m_hWnd)), item, -1);
        gtk_widget_show_all(GTK_WIDGET(item));
    }
    SetBarStyle(m_dwStyle);
    return TRUE;
}

void CToolBar::SetBarStyle(uint32_t dwStyle) {
    CControlBar::SetBarStyle(dwStyle);
    for (const auto& [nID, button] : m_buttons) {
        const std::string tip = gtk_tool_button_get_label(GTK_TOOL_BUTTON(button));
        gtk_widget_set_tooltip_text(button, (dwStyle & CBRS_TOOLTIPS) && !tip.empty() ? tip.c_str()
                                                                                      : nullptr);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget) {
    for (const auto& [nID, button] : m_buttons) {
        CToolCmdUI state(button);
        state.m_nID = nID;
        state.DoUpdate(pTarget, true);
    }
}
