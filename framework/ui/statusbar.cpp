#include "../core/framewnd.h"
#include "../core/resources.h"
#include "controlbars.h"
#include "idle.h"
#include "statuslook.h"
#include "widget.h"

#include <gtk/gtk.h>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// A lock-key pane shows its text while its command is enabled.
class CPaneCmdUI : public CCmdUI {
public:
    CPaneCmdUI(GtkWidget* label, const std::string& text) : m_pLabel(label), m_text(text) {}
    void Enable(bool bOn) override {
        const char* want = bOn ? m_text.c_str() : "";
        if (g_strcmp0(gtk_label_get_text(GTK_LABEL(m_pLabel)), want) != 0)
            gtk_label_set_text(GTK_LABEL(m_pLabel), want);
        CCmdUI::Enable(bOn);
    }

private:
    GtkWidget* m_pLabel;
    const std::string& m_text;
};

void OnKeymapStateChanged(GdkKeymap*, gpointer) {
    AfxScheduleIdleUpdate();
}

// Every pane keeps the height of a line of Chinese text whatever it shows:
// Latin text (a link's address) or none is a pixel shorter, and each change
// of the bar's height would resize the page above it, which its web process
// then lays out and paints again. Measured once the bar has its final style.
void OnBarRealize(GtkWidget* bar, gpointer) {
    GList* frames = gtk_container_get_children(GTK_CONTAINER(bar));
    std::vector<GtkLabel*> labels;
    for (GList* l = frames; l; l = l->next) {
        GtkWidget* child = GTK_WIDGET(l->data);
        if (GTK_IS_BIN(child))
            child = gtk_bin_get_child(GTK_BIN(child));
        if (GTK_IS_LABEL(child))
            labels.push_back(GTK_LABEL(child));
    }
    g_list_free(frames);
    if (labels.empty())
        return;
    GtkLabel* probe = labels.front();
    const std::string shown = gtk_label_get_text(probe);
    gtk_label_set_text(probe, "中文 Ag");
    int nLineHeight = 0;
    gtk_widget_get_preferred_height(GTK_WIDGET(probe), nullptr, &nLineHeight);
    gtk_label_set_text(probe, shown.c_str());
    for (GtkLabel* label : labels)
        gtk_widget_set_size_request(GTK_WIDGET(label), -1, nLineHeight);
}

} // namespace

void AfxStyleStatusPanes(GtkWidget* panes) {
    gtk_style_context_add_class(gtk_widget_get_style_context(panes), "statusbar");
    atk_object_set_name(gtk_widget_get_accessible(panes), AFX_STATUS_BAR_NAME);
    gtk_widget_set_margin_start(panes, 4);
    gtk_widget_set_margin_end(panes, 16);
    gtk_widget_set_margin_top(panes, 2);
    gtk_widget_set_margin_bottom(panes, 2);
}

GtkWidget* AfxNewMessagePaneLabel() {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_label_set_width_chars(GTK_LABEL(label), 10);
    return label;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, uint32_t dwStyle, UINT nID) {
    CFrameWnd* pFrame = AttachToFrame(pParentWnd, dwStyle, nID);
    if (!pFrame)
        return FALSE;
    GtkWidget* panes = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    m_hWnd = AfxGetHandle(panes);
    AfxStyleStatusPanes(panes);
    GtkWidget* top = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(top), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    gtk_box_pack_start(GTK_BOX(top), panes, FALSE, FALSE, 0);
    gtk_widget_show(panes);
    g_signal_connect(panes, "realize", G_CALLBACK(OnBarRealize), nullptr);
    if (GdkDisplay* display = gdk_display_get_default())
        g_signal_connect_object(gdk_keymap_get_for_display(display), "state-changed",
                                G_CALLBACK(OnKeymapStateChanged), panes, GConnectFlags(0));
    DockInFrame(pFrame, AfxGetHandle(top), (dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (!m_hWnd)
        return FALSE;
    GtkWidget* panes = AfxGetWidget(m_hWnd);
    for (int i = 0; i < nIDCount; ++i) {
        const UINT nID = lpIDArray[i];
        std::string text = nID == ID_SEPARATOR ? std::string() : AfxLoadString(nID);
        if (nID != ID_SEPARATOR && text.empty())
            return FALSE;
        GtkWidget* label = nID == ID_SEPARATOR ? AfxNewMessagePaneLabel() : gtk_label_new(nullptr);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        if (nID == ID_SEPARATOR) {
            gtk_label_set_text(GTK_LABEL(label), AfxLoadString(AFX_IDS_IDLEMESSAGE).c_str());
            gtk_box_pack_start(GTK_BOX(panes), label, TRUE, TRUE, 0);
        } else {
            // Wide enough for its text, so panes do not jump as locks change.
            gtk_label_set_width_chars(GTK_LABEL(label),
                                      static_cast<int>(g_utf8_strlen(text.c_str(), -1)) * 2 + 2);
            gtk_label_set_xalign(GTK_LABEL(label), 0.5);
            GtkWidget* frame = gtk_frame_new(nullptr);
            gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
            gtk_container_add(GTK_CONTAINER(frame), label);
            gtk_box_pack_start(GTK_BOX(panes), frame, FALSE, FALSE, 0);
        }
        m_panes.push_back({nID, std::move(text), label});
    }
    gtk_widget_show_all(panes);
    return TRUE;
}

void CStatusBar::SetMessageText(std::string_view text) {
    for (const CPane& pane : m_panes) {
        if (pane.nID == ID_SEPARATOR) {
            const std::string s(text);
            if (g_strcmp0(gtk_label_get_text(GTK_LABEL(pane.pLabel)), s.c_str()) != 0)
                gtk_label_set_text(GTK_LABEL(pane.pLabel), s.c_str());
            return;
        }
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget) {
    for (CPane& pane : m_panes) {
        if (pane.nID == ID_SEPARATOR)
            continue;
        CPaneCmdUI state(pane.pLabel, pane.text);
        state.m_nID = pane.nID;
        state.DoUpdate(pTarget, false);
    }
}
