#include "menu.h"

#include "../core/framewnd.h"

namespace {

constexpr const char* kCommandIdKey = "afx-command-id";

UINT CommandId(GtkWidget* item) {
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), kCommandIdKey));
}

// The state of one menu item while its popup opens.
class CMenuItemCmdUI : public CCmdUI {
public:
    explicit CMenuItemCmdUI(GtkWidget* item) : m_pItem(item) {}
    void Enable(bool bOn) override {
        gtk_widget_set_sensitive(m_pItem, bOn);
        CCmdUI::Enable(bOn);
    }

private:
    GtkWidget* m_pItem;
};

void OnPopupShow(GtkWidget* menu, gpointer frame) {
    auto* pFrame = static_cast<CFrameWnd*>(frame);
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = children; l; l = l->next) {
        auto* item = GTK_WIDGET(l->data);
        CMenuItemCmdUI state(item);
        state.m_nID = CommandId(item);
        state.DoUpdate(pFrame, true);
    }
    g_list_free(children);
}

void OnItemActivate(GtkMenuItem* item, gpointer frame) {
    auto* pFrame = static_cast<CFrameWnd*>(frame);
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    pFrame->ExecuteCommand(CommandId(GTK_WIDGET(item)));
}

void OnItemSelect(GtkMenuItem* item, gpointer frame) {
    static_cast<CFrameWnd*>(frame)->SetMessageText(
        static_cast<CFrameWnd*>(frame)->GetMessageString(CommandId(GTK_WIDGET(item))));
}

void OnMenuDeactivate(GtkMenuShell*, gpointer frame) {
    static_cast<CFrameWnd*>(frame)->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

} // namespace

std::string AfxMnemonicLabel(std::string_view caption) {
    std::string label;
    for (size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            label += '&';
            ++i;
        } else if (c == '&') {
            label += '_';
        } else if (c == '_') {
            label += "__";
        } else {
            label += c;
        }
    }
    return label;
}

GtkWidget* AfxBuildMenuBar(const CMenuResource& menu, CFrameWnd* pFrame) {
    GtkWidget* bar = gtk_menu_bar_new();
    for (const CMenuPopupResource& popup : menu.popups) {
        GtkWidget* top = gtk_menu_item_new_with_mnemonic(AfxMnemonicLabel(popup.caption).c_str());
        GtkWidget* sub = gtk_menu_new();
        for (const CMenuItemResource& entry : popup.items) {
            GtkWidget* item =
                gtk_menu_item_new_with_mnemonic(AfxMnemonicLabel(entry.caption).c_str());
            g_object_set_data(G_OBJECT(item), kCommandIdKey, GUINT_TO_POINTER(entry.nID));
            g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), pFrame);
            g_signal_connect(item, "select", G_CALLBACK(OnItemSelect), pFrame);
            gtk_menu_shell_append(GTK_MENU_SHELL(sub), item);
        }
        g_signal_connect(sub, "show", G_CALLBACK(OnPopupShow), pFrame);
        g_signal_connect(sub, "deactivate", G_CALLBACK(OnMenuDeactivate), pFrame);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), sub);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
    }
    g_signal_connect(bar, "deactivate", G_CALLBACK(OnMenuDeactivate), pFrame);
    return bar;
}
