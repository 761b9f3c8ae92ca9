#include "browser/addressbar.h"

#include "browser/linkpolicy.h"
#include "browser/pagebar.h"
#include "browser/rules/typedaddress.h"
#include "browser/securityline.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <string>
#include <vector>

namespace browser {

class CAddressBar::CBar {
public:
    // Lives as long as the view.
    CBar(const CPageState& state, COpenHandler open)
        : m_state(state), m_open(std::move(open)), m_securityLine(CSecurityLine::signOnly) {}
    ~CBar() {
        for (const auto& object : m_connected)
            g_signal_handlers_disconnect_by_data(object.get(), this);
    }
    CBar(const CBar&) = delete;
    CBar& operator=(const CBar&) = delete;

    bool OnWindowKey(const GdkEventKey* event) {
        const GdkModifierType mods = AfxKeyModifiers(event);
        const guint key = gdk_keyval_to_lower(event->keyval);
        if ((mods == GDK_CONTROL_MASK && key == GDK_KEY_l) ||
            (mods == GDK_MOD1_MASK && key == GDK_KEY_d) || (mods == 0 && key == GDK_KEY_F6)) {
            Open();
            return true;
        }
        return false;
    }

    void OnCommittedChanged() { m_securityLine.Show(m_state); }

private:
    const CPageState& m_state;
    COpenHandler m_open;
    CSecurityLine m_securityLine;
    GtkWidget* m_pBar = nullptr; // made when first opened; the view's box holds it
    GtkWidget* m_pEntry = nullptr;
    std::vector<CGObjectPtr<GObject>> m_connected; // the bar's widgets whose signals call this

    void Connect(gpointer object, const char* signal, GCallback handler, bool bSwapped = false) {
        g_signal_connect_data(object, signal, handler, this, nullptr,
                              bSwapped ? G_CONNECT_SWAPPED : GConnectFlags(0));
        m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
    }

    // Shows the bar with the page's address in it, all of it selected.
    void Open() {
        WebKitWebView* pWebView = m_state.GetWebView();
        if (!pWebView || (!m_pBar && !Make(pWebView)))
            return;
        const char* uri = webkit_web_view_get_uri(pWebView);
        gtk_entry_set_text(GTK_ENTRY(m_pEntry), uri ? uri : "");
        gtk_widget_show(m_pBar);
        gtk_widget_grab_focus(m_pEntry);
        gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
    }

    void Close() {
        if (!m_pBar || !gtk_widget_get_visible(m_pBar))
            return;
        gtk_widget_hide(m_pBar);
        if (WebKitWebView* pWebView = m_state.GetWebView())
            gtk_widget_grab_focus(GTK_WIDGET(pWebView));
    }

    // Enter: what was typed opens in the view, or the status bar says why
    // it does not.
    void Go() {
        const CTypedAddress typed = ReadTypedAddress(gtk_entry_get_text(GTK_ENTRY(m_pEntry)));
        switch (typed.kind) {
        case CTypedAddress::open:
            break;
        case CTypedAddress::refused:
            RefuseAddress(typed.strAddress.c_str(), m_state.GetReport());
            return;
        case CTypedAddress::notAnAddress:
            m_state.Report(kNotAnAddressText);
            return;
        }
        Close();
        m_open(typed.strAddress);
    }

    bool Make(WebKitWebView* pWebView) {
        GtkWidget* row = nullptr;
        m_pBar = NewPageBar(GTK_WIDGET(pWebView), row);
        if (!m_pBar)
            return false;

        GtkWidget* label = gtk_label_new("地址：");
        m_pEntry = gtk_entry_new();
        gtk_entry_set_input_purpose(GTK_ENTRY(m_pEntry), GTK_INPUT_PURPOSE_URL);
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), m_pEntry);
        atk_object_set_name(gtk_widget_get_accessible(m_pEntry), "地址");
        gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
        m_securityLine.Show(m_state);
        gtk_box_pack_start(GTK_BOX(row), m_securityLine.GetWidget(), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), m_pEntry, TRUE, TRUE, 0);

        Connect(m_pEntry, "activate", G_CALLBACK(+[](CBar* p) { p->Go(); }), true);
        Connect(m_pBar, "key-press-event", G_CALLBACK(OnBarKey));

        gtk_widget_show_all(m_pBar);
        return true;
    }

    static gboolean OnBarKey(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval != GDK_KEY_Escape || AfxKeyModifiers(event) != 0)
            return FALSE;
        static_cast<CBar*>(self)->Close();
        return TRUE;
    }
};

CAddressBar::CAddressBar(const CPageState& state, COpenHandler open)
    : m_pImpl(std::make_unique<CBar>(state, std::move(open))) {}

CAddressBar::~CAddressBar() = default;

bool CAddressBar::OnWindowKey(const GdkEventKey* event) {
    return m_pImpl->OnWindowKey(event);
}

void CAddressBar::OnCommittedChanged() {
    m_pImpl->OnCommittedChanged();
}

} // namespace browser
