#include "browser/linkdrop.h"

#include "browser/rules/typedaddress.h"
#include "framework/core/gptr.h"

#include <string>

namespace browser {

namespace {

class CLinkDrops {
public:
    CLinkDrops(WebKitWebView* pWebView, CStatusReport report) : m_report(std::move(report)) {
        if (!m_report)
            m_report = [](const std::string&) {};
        g_signal_connect(pWebView, "drag-data-received", G_CALLBACK(OnDragDataReceived), this);
        g_signal_connect(pWebView, "drag-drop", G_CALLBACK(OnDragDrop), this);
    }
    ~CLinkDrops() = default;
    CLinkDrops(const CLinkDrops&) = delete;
    CLinkDrops& operator=(const CLinkDrops&) = delete;

private:
    CStatusReport m_report;
    GdkDragContext* m_pContext = nullptr; // the drag whose data is below; compared only
    std::string m_strUri;                 // its first link, if it offers links
    std::string m_strText;                // its text, if it offers text

    // The engine asks for the dragged data while the pointer moves over the
    // page; what it says is kept for the drop.
    static void OnDragDataReceived(GtkWidget*, GdkDragContext* context, int, int,
                                   GtkSelectionData* data, guint, guint, gpointer self) {
        auto* p = static_cast<CLinkDrops*>(self);
        if (context != p->m_pContext) {
            p->m_pContext = context;
            p->m_strUri.clear();
            p->m_strText.clear();
        }
        if (gtk_selection_data_get_length(data) <= 0)
            return;
        CGCharPtr target(gdk_atom_name(gtk_selection_data_get_target(data)));
        g_debug("dragged data: %s", target.get());
        if (g_strcmp0(target.get(), "text/uri-list") == 0) {
            if (gchar** uris = gtk_selection_data_get_uris(data)) {
                if (uris[0])
                    p->m_strUri = uris[0];
                g_strfreev(uris);
            }
        } else if (g_strcmp0(target.get(), "_NETSCAPE_URL") == 0) {
            // The address, then its title, a line each.
            const auto* bytes = gtk_selection_data_get_data(data);
            std::string text(reinterpret_cast<const char*>(bytes),
                             static_cast<size_t>(gtk_selection_data_get_length(data)));
            if (p->m_strUri.empty())
                p->m_strUri = text.substr(0, text.find_first_of("\r\n"));
        } else if (CGCharPtr text{reinterpret_cast<gchar*>(gtk_selection_data_get_text(data))}) {
            p->m_strText = text.get();
        }
    }

    // The drop, before the engine takes it: the engine would run a
    // script address in the page and open a local file.
    static gboolean OnDragDrop(GtkWidget*, GdkDragContext* context, int, int, guint time,
                               gpointer self) {
        auto* p = static_cast<CLinkDrops*>(self);
        if (context != p->m_pContext)
            return FALSE;
        const std::string link = !p->m_strUri.empty() ? p->m_strUri : p->m_strText;
        p->m_pContext = nullptr;
        const CTypedAddress typed = ReadTypedAddress(link);
        g_debug("dropped %s", link.c_str());
        if (typed.kind != CTypedAddress::refused)
            return FALSE;
        RefuseAddress(typed.strAddress.c_str(), p->m_report);
        gtk_drag_finish(context, FALSE, FALSE, time);
        return TRUE;
    }
};

} // namespace

void EnableLinkDrops(WebKitWebView* pWebView, CStatusReport report) {
    auto* pDrops = new CLinkDrops(pWebView, std::move(report));
    g_object_set_data_full(G_OBJECT(pWebView), "trelvane-link-drops", pDrops,
                           [](gpointer p) { delete static_cast<CLinkDrops*>(p); });
}

} // namespace browser
