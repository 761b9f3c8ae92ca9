#include "browser/addressbar.h"

#include "browser/addresscompletion.h"

#include "browser/linkpolicy.h"
#include "browser/pagebar.h"
#include "browser/rules/pagesecurity.h"
#include "browser/rules/typedaddress.h"
#include "browser/securityline.h"
#include "browser/websearch.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace browser {

class CAddressBar::CBar {
public:
    // Lives as long as the view.
    CBar(const CPageState& state, COpenHandler open)
        : m_state(state), m_open(std::move(open)), m_securityLine(CSecurityLine::signAndAddress) {}
    ~CBar() {
        if (m_nFocusCheck)
            g_source_remove(m_nFocusCheck);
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
    std::optional<CAddressCompletion> m_completion; // the visited pages under m_pEntry
    GtkWidget* m_pLine = nullptr;                   // holds the line: a click there edits
    bool m_bEmphasised = false;                     // the field shows the host in bold
    guint m_nFocusCheck = 0;                        // where the focus went, once it has
    std::vector<CGObjectPtr<GObject>> m_connected;  // the bar's widgets whose signals call this

    void Connect(gpointer object, const char* signal, GCallback handler, bool bSwapped = false) {
        g_signal_connect_data(object, signal, handler, this, nullptr,
                              bSwapped ? G_CONNECT_SWAPPED : GConnectFlags(0));
        m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
    }

    // Shows the bar with the page's address in it, all of it selected:
    // without its user part, the host in bold until it is edited.
    void Open() {
        WebKitWebView* pWebView = m_state.GetWebView();
        if (!pWebView || (!m_pBar && !Make(pWebView)))
            return;
        const char* uri = webkit_web_view_get_uri(pWebView);
        const CAddressParts parts = SplitAddress(uri ? uri : "");
        m_completion->SetText(parts.Whole());
        const std::unique_ptr<PangoAttrList, decltype(&pango_attr_list_unref)> attributes(
            pango_attr_list_new(), pango_attr_list_unref);
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = static_cast<guint>(parts.strPrefix.size());
        bold->end_index = static_cast<guint>(parts.strPrefix.size() + parts.strHost.size());
        pango_attr_list_insert(attributes.get(), bold);
        gtk_entry_set_attributes(GTK_ENTRY(m_pEntry), attributes.get());
        m_bEmphasised = true;
        gtk_widget_show(m_pBar);
        SetEditing(true);
        gtk_widget_grab_focus(m_pEntry);
        gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
    }

    // The field while it has the focus; otherwise the line in its place
    // shows the page's address as the pop-ups' line does, following the
    // page, its site always in view.
    void SetEditing(bool bEditing) {
        gtk_widget_set_visible(m_pEntry, bEditing);
        m_securityLine.SetAddressVisible(!bEditing);
        gtk_box_set_child_packing(GTK_BOX(gtk_widget_get_parent(m_pLine)), m_pLine, !bEditing,
                                  !bEditing, 0, GTK_PACK_START);
    }

    // The field lost the focus: to another widget of the window, or only
    // with the window to another one, which is known once the window has
    // moved its focus.
    void OnFocusOut() {
        if (m_nFocusCheck)
            return;
        m_nFocusCheck = g_idle_add(
            +[](gpointer self) {
                auto* pThis = static_cast<CBar*>(self);
                pThis->m_nFocusCheck = 0;
                pThis->SetEditing(gtk_widget_is_focus(pThis->m_pEntry));
                return G_SOURCE_REMOVE;
            },
            this);
    }

    void OnEdited() {
        if (!m_bEmphasised)
            return;
        m_bEmphasised = false;
        gtk_entry_set_attributes(GTK_ENTRY(m_pEntry), nullptr);
    }

    void Close() {
        if (!m_pBar || !gtk_widget_get_visible(m_pBar))
            return;
        gtk_widget_hide(m_pBar);
        if (WebKitWebView* pWebView = m_state.GetWebView())
            gtk_widget_grab_focus(GTK_WIDGET(pWebView));
    }

    // Enter: what was typed opens in the view (words search the shop), or
    // the status bar says why it does not; nothing typed does nothing.
    void Go() {
        const CTypedAddress typed =
            ReadTypedAddress(gtk_entry_get_text(GTK_ENTRY(m_pEntry)), GetSearchAddress());
        switch (typed.kind) {
        case CTypedAddress::open:
        case CTypedAddress::search:
            break;
        case CTypedAddress::refused:
            RefuseAddress(typed.strAddress.c_str(), m_state.GetReport());
            return;
        case CTypedAddress::notAnAddress:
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
        m_pLine = gtk_event_box_new();
        gtk_event_box_set_visible_window(GTK_EVENT_BOX(m_pLine), FALSE);
        gtk_container_add(GTK_CONTAINER(m_pLine), m_securityLine.GetWidget());
        gtk_box_pack_start(GTK_BOX(row), m_pLine, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(row), m_pEntry, TRUE, TRUE, 0);

        Connect(m_pEntry, "activate", G_CALLBACK(+[](CBar* p) { p->Go(); }), true);
        Connect(m_pEntry, "changed", G_CALLBACK(+[](CBar* p) { p->OnEdited(); }), true);
        Connect(m_pEntry, "focus-out-event", G_CALLBACK(+[](CBar* p) {
                    p->OnFocusOut();
                    return FALSE;
                }),
                true);
        Connect(m_pLine, "button-press-event", G_CALLBACK(+[](CBar* p) {
                    p->Open();
                    return TRUE;
                }),
                true);
        m_completion.emplace(
            GTK_ENTRY(m_pEntry),
            [this](const std::string& address) {
                Close();
                m_open(address);
            },
            [this](const std::string&) { Go(); });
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
