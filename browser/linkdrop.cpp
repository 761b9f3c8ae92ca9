#include "browser/linkdrop.h"

#include "browser/linkpolicy.h"
#include "browser/rules/typedaddress.h"
#include "framework/core/gptr.h"

#include <string>

namespace browser {

// The engine asks for the dragged data while the pointer moves over the
// page; what it says is kept for the drop.
void CLinkDrops::OnDragDataReceived(GdkDragContext* context, GtkSelectionData* data) {
    if (context != m_pContext) {
        m_pContext = context;
        m_strUri.clear();
        m_strText.clear();
    }
    if (gtk_selection_data_get_length(data) <= 0)
        return;
    CGCharPtr target(gdk_atom_name(gtk_selection_data_get_target(data)));
    g_debug("dragged data: %s", target.get());
    if (g_strcmp0(target.get(), "text/uri-list") == 0) {
        if (gchar** uris = gtk_selection_data_get_uris(data)) {
            if (uris[0])
                m_strUri = uris[0];
            g_strfreev(uris);
        }
    } else if (g_strcmp0(target.get(), "_NETSCAPE_URL") == 0) {
        // The address, then its title, a line each.
        const auto* bytes = gtk_selection_data_get_data(data);
        std::string text(reinterpret_cast<const char*>(bytes),
                         static_cast<size_t>(gtk_selection_data_get_length(data)));
        if (m_strUri.empty())
            m_strUri = text.substr(0, text.find_first_of("\r\n"));
    } else if (CGCharPtr text{reinterpret_cast<gchar*>(gtk_selection_data_get_text(data))}) {
        m_strText = text.get();
    }
}

// The drop, before the engine takes it: the engine would run a
// script address in the page and open a local file.
bool CLinkDrops::OnDragDrop(GdkDragContext* context, guint time) {
    if (context != m_pContext)
        return false;
    const std::string link = !m_strUri.empty() ? m_strUri : m_strText;
    m_pContext = nullptr;
    const CTypedAddress typed = ReadTypedAddress(link);
    g_debug("dropped %s", link.c_str());
    if (typed.kind != CTypedAddress::refused)
        return false;
    RefuseAddress(typed.strAddress.c_str(), m_state.GetReport());
    gtk_drag_finish(context, FALSE, FALSE, time);
    return true;
}

} // namespace browser
