#include "browser/addressbar.h"

#include "browser/pagebar.h"
#include "browser/pagefeatures.h"
#include "browser/rules/typedaddress.h"
#include "browser/securityline.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <string>
#include <vector>

namespace browser {

namespace {

class CAddressBar {
public:
    // Lives as long as the view.
    CAddressBar(WebKitWebView* pWebView, CStatusReport report)
        : m_pWebView(pWebView), m_report(std::move(report)),
          m_securityLine(CSecurityLine::signOnly) {
        m_securityLine.Attach(pWebView);
        if (!m_report)
            m_report = [](const std::string&) {};
    }
    ~CAddressBar() {
        WatchWindow(nullptr);
        for (const auto& object : m_connected)
            g_signal_handlers_disconnect_by_data(object.get(), this);
    }
    CAddressBar(const CAddressBar&) = delete;
    CAddressBar& operator=(const CAddressBar&) = delete;

    // The bar's keys come first in the view's window, before the window's
    // own key bindings: the main window binds F6 to a command of its own
    // that has nothing to do in a window of one view.
    void WatchWindow(GtkWidget* window) {
        if (window == m_pWindow)
            return;
        if (m_pWindow) {
            g_signal_handlers_disconnect_by_data(m_pWindow, this);
            g_object_remove_weak_pointer(G_OBJECT(m_pWindow),
                                         reinterpret_cast<gpointer*>(&m_pWindow));
        }
        m_pWindow = window;
        if (m_pWindow) {
            g_object_add_weak_pointer(G_OBJECT(m_pWindow), reinterpret_cast<gpointer*>(&m_pWindow));
            g_signal_connect(m_pWindow, "event", G_CALLBACK(OnWindowEvent), this);
        }
    }

    static void OnHierarchyChanged(GtkWidget* webView, GtkWidget*, gpointer self) {
        GtkWidget* toplevel = gtk_widget_get_toplevel(webView);
        static_cast<CAddressBar*>(self)->WatchWindow(GTK_IS_WINDOW(toplevel) ? toplevel : nullptr);
    }

    static gboolean OnWindowEvent(GtkWidget*, GdkEvent* event, gpointer self) {
        return event->type == GDK_KEY_PRESS &&
               static_cast<CAddressBar*>(self)->OnWindowKey(&event->key);
    }

    bool OnWindowKey(GdkEventKey* event) {
        const GdkModifierType mods = AfxKeyModifiers(event);
        const guint key = gdk_keyval_to_lower(event->keyval);
        if ((mods == GDK_CONTROL_MASK && key == GDK_KEY_l) ||
            (mods == GDK_MOD1_MASK && key == GDK_KEY_d) || (mods == 0 && key == GDK_KEY_F6)) {
            Open();
            return true;
        }
        return false;
    }

private:
    WebKitWebView* m_pWebView;
    CStatusReport m_report;
    CSecurityLine m_securityLine;
    GtkWidget* m_pBar = nullptr; // made when first opened; the view's box holds it
    GtkWidget* m_pEntry = nullptr;
    GtkWidget* m_pWindow = nullptr;                // the window whose keys it watches
    std::vector<CGObjectPtr<GObject>> m_connected; // the bar's widgets whose signals call this

    void Connect(gpointer object, const char* signal, GCallback handler, bool bSwapped = false) {
        g_signal_connect_data(object, signal, handler, this, nullptr,
                              bSwapped ? G_CONNECT_SWAPPED : GConnectFlags(0));
        m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
    }

    // Shows the bar with the page's address in it, all of it selected.
    void Open() {
        if (!m_pBar && !Make())
            return;
        const char* uri = webkit_web_view_get_uri(m_pWebView);
        gtk_entry_set_text(GTK_ENTRY(m_pEntry), uri ? uri : "");
        gtk_widget_show(m_pBar);
        gtk_widget_grab_focus(m_pEntry);
        gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
    }

    void Close() {
        if (!m_pBar || !gtk_widget_get_visible(m_pBar))
            return;
        gtk_widget_hide(m_pBar);
        gtk_widget_grab_focus(GTK_WIDGET(m_pWebView));
    }

    // Enter: what was typed opens in the view, or the status bar says why
    // it does not.
    void Go() {
        const CTypedAddress typed = ReadTypedAddress(gtk_entry_get_text(GTK_ENTRY(m_pEntry)));
        switch (typed.kind) {
        case CTypedAddress::open:
            break;
        case CTypedAddress::refused:
            RefuseAddress(typed.strAddress.c_str(), m_report);
            return;
        case CTypedAddress::notAnAddress:
            m_report(kNotAnAddressText);
            return;
        }
        Close();
        OpenUserAddress(m_pWebView, typed.strAddress);
    }

    bool Make() {
        GtkWidget* row = nullptr;
        m_pBar = NewPageBar(GTK_WIDGET(m_pWebView), row);
        if (!m_pBar)
            return false;

        GtkWidget* label = gtk_label_new("地址：");
        m_pEntry = gtk_entry_new();
        gtk_entry_set_input_purpose(GTK_ENTRY(m_pEntry), GTK_INPUT_PURPOSE_URL);
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), m_pEntry);
        atk_object_set_name(gtk_widget_get_accessible(m_pEntry), "地址");
        gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), m_securityLine.GetWidget(), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), m_pEntry, TRUE, TRUE, 0);

        Connect(m_pEntry, "activate", G_CALLBACK(+[](CAddressBar* p) { p->Go(); }), true);
        Connect(m_pBar, "key-press-event", G_CALLBACK(OnBarKey));

        gtk_widget_show_all(m_pBar);
        return true;
    }

    static gboolean OnBarKey(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval != GDK_KEY_Escape || AfxKeyModifiers(event) != 0)
            return FALSE;
        static_cast<CAddressBar*>(self)->Close();
        return TRUE;
    }
};

} // namespace

void OpenUserAddress(WebKitWebView* pWebView, const std::string& address) {
    LeavePage(pWebView,
              [pWebView, address] { webkit_web_view_load_uri(pWebView, address.c_str()); });
}

void EnableAddressBar(WebKitWebView* pWebView, CStatusReport report) {
    // Freed when the view is, after the window and the bar have gone.
    auto* pBar = new CAddressBar(pWebView, std::move(report));
    g_object_set_data_full(G_OBJECT(pWebView), "trelvane-address-bar", pBar,
                           [](gpointer p) { delete static_cast<CAddressBar*>(p); });
    g_signal_connect(pWebView, "hierarchy-changed", G_CALLBACK(CAddressBar::OnHierarchyChanged),
                     pBar);
    CAddressBar::OnHierarchyChanged(GTK_WIDGET(pWebView), nullptr, pBar);
}

} // namespace browser
