#include "browser/securityline.h"

namespace browser {

CSecurityLine::CSecurityLine(CContent content) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    m_pBox.reset(GTK_WIDGET(g_object_ref_sink(box)));
    gtk_widget_set_margin_start(box, 4);
    gtk_widget_set_margin_end(box, 4);
    gtk_widget_set_margin_top(box, 2);
    gtk_widget_set_margin_bottom(box, 2);
    m_pIcon = gtk_image_new();
    gtk_widget_set_margin_end(m_pIcon, 4);
    gtk_box_pack_start(GTK_BOX(box), m_pIcon, FALSE, FALSE, 0);
    m_pState = gtk_label_new(nullptr);
    gtk_widget_set_margin_end(m_pState, 8);
    gtk_box_pack_start(GTK_BOX(box), m_pState, FALSE, FALSE, 0);
    if (content == signAndAddress) {
        m_pAddress = std::make_unique<CAddressLabel>();
        gtk_box_pack_start(GTK_BOX(box), m_pAddress->GetWidget(), TRUE, TRUE, 0);
    }
    gtk_widget_show_all(box);
    // Nothing is committed yet: an empty page of no site.
    Show("about:blank", CPageSecurity::insecure);
}

CSecurityLine::~CSecurityLine() = default;

void CSecurityLine::SetAddressVisible(bool bVisible) {
    if (m_pAddress)
        gtk_widget_set_visible(m_pAddress->GetWidget(), bVisible);
}

void CSecurityLine::NameDataDocuments(std::string strShown) {
    m_strDataShown = std::move(strShown);
}

void CSecurityLine::Show(const CPageState& state) {
    const char* uri = state.GetCommittedUri().c_str();
    const bool bNamed = !m_strDataShown.empty() && g_ascii_strncasecmp(uri, "data:", 5) == 0;
    Show(bNamed ? m_strDataShown.c_str() : uri, state.GetSecurity());
}

void CSecurityLine::Show(const char* uri, CPageSecurity security) {
    const CPageSecurityLook& look = PageSecurityLook(security);
    const char* text = look.pszText;
    gtk_image_set_from_icon_name(GTK_IMAGE(m_pIcon), look.pszIconName, GTK_ICON_SIZE_MENU);
    if (AtkObject* accessible = gtk_widget_get_accessible(m_pIcon))
        atk_object_set_name(accessible, text);
    gtk_widget_set_tooltip_text(m_pIcon, text);
    // The lock says it alone; the other states are spelled out too.
    gtk_label_set_text(GTK_LABEL(m_pState), security == CPageSecurity::secure ? "" : text);
    gtk_widget_set_visible(m_pState, security != CPageSecurity::secure);

    // All of it, without its user part, where the pointer rests.
    gtk_widget_set_tooltip_text(m_pBox.get(), SplitAddress(uri).Whole().c_str());
    if (m_pAddress)
        m_pAddress->SetAddress(uri);
}

} // namespace browser
