#include "browser/addressbar.h"

#include "browser/addresscompletion.h"
#include "browser/linkpolicy.h"
#include "browser/rules/pagesecurity.h"
#include "browser/rules/typedaddress.h"
#include "browser/websearch.h"

#include <memory>

namespace browser {

CAddressBar::CAddressBar(const CPageState& state, COpenHandler open)
    : m_state(state), m_open(std::move(open)) {}

CAddressBar::~CAddressBar() {
    if (m_nFocusCheck)
        g_source_remove(m_nFocusCheck);
    for (const auto& object : m_connected)
        g_signal_handlers_disconnect_by_data(object.get(), this);
}

void CAddressBar::Connect(gpointer object, const char* signal, GCallback handler) {
    g_signal_connect_swapped(object, signal, handler, this);
    m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
}

void CAddressBar::Open() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView || (!m_bar.IsMade() && !Make(pWebView)))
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
    SetEditing(true);
    m_bar.Open();
    gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
}

// A first Escape closes the list of visited pages alone.
bool CAddressBar::CloseIfFocused() {
    if (!m_bar.HasFocus())
        return false;
    if (m_completion && m_completion->CloseList())
        return true;
    m_bar.Close();
    return true;
}

// The field while it has the focus; otherwise the line in its place shows
// the page's address as the pop-ups' line does, following the page, its
// site always in view.
void CAddressBar::SetEditing(bool bEditing) {
    gtk_widget_set_visible(m_pEntry, bEditing);
    m_securityLine->SetAddressVisible(!bEditing);
    gtk_box_set_child_packing(GTK_BOX(gtk_widget_get_parent(m_pLine)), m_pLine, !bEditing,
                              !bEditing, 0, GTK_PACK_START);
}

// The field lost the focus: to another widget of the window, or only with
// the window to another one, which is known once the window has moved its
// focus.
void CAddressBar::OnFocusOut() {
    if (m_nFocusCheck)
        return;
    m_nFocusCheck = g_idle_add(
        +[](gpointer self) {
            auto* pThis = static_cast<CAddressBar*>(self);
            pThis->m_nFocusCheck = 0;
            pThis->SetEditing(gtk_widget_is_focus(pThis->m_pEntry));
            return G_SOURCE_REMOVE;
        },
        this);
}

void CAddressBar::OnEdited() {
    if (!m_bEmphasised)
        return;
    m_bEmphasised = false;
    gtk_entry_set_attributes(GTK_ENTRY(m_pEntry), nullptr);
}

// Enter: what was typed opens in the view (words search the shop), or the
// status bar says why it does not; nothing typed does nothing.
void CAddressBar::Go() {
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
    m_bar.Close();
    m_open(typed.strAddress);
}

bool CAddressBar::Make(WebKitWebView* pWebView) {
    GtkWidget* entry = gtk_entry_new();
    if (!m_bar.Make(GTK_WIDGET(pWebView), entry, nullptr))
        return false;
    m_pEntry = entry;
    GtkWidget* row = m_bar.GetRow();
    GtkWidget* label = gtk_label_new("地址：");
    gtk_entry_set_input_purpose(GTK_ENTRY(m_pEntry), GTK_INPUT_PURPOSE_URL);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), m_pEntry);
    atk_object_set_name(gtk_widget_get_accessible(m_pEntry), "地址");
    gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
    m_securityLine.emplace(CSecurityLine::signAndAddress);
    m_securityLine->Show(m_state);
    m_pLine = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(m_pLine), FALSE);
    gtk_container_add(GTK_CONTAINER(m_pLine), m_securityLine->GetWidget());
    gtk_box_pack_start(GTK_BOX(row), m_pLine, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), m_pEntry, TRUE, TRUE, 0);

    Connect(m_pEntry, "activate", G_CALLBACK(+[](CAddressBar* p) { p->Go(); }));
    Connect(m_pEntry, "changed", G_CALLBACK(+[](CAddressBar* p) { p->OnEdited(); }));
    Connect(m_pEntry, "focus-out-event", G_CALLBACK(+[](CAddressBar* p) {
                p->OnFocusOut();
                return FALSE;
            }));
    Connect(m_pLine, "button-press-event", G_CALLBACK(+[](CAddressBar* p) {
                p->Open();
                return TRUE;
            }));
    m_completion.emplace(
        GTK_ENTRY(m_pEntry),
        [this](const std::string& address) {
            m_bar.Close();
            m_open(address);
        },
        [this](const std::string&) { Go(); });
    gtk_widget_show_all(row);
    return true;
}

} // namespace browser
