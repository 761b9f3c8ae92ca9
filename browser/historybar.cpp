#include "browser/historybar.h"

#include "browser/historystore.h"
#include "browser/pagebar.h"
#include "browser/rules/historytexts.h"
#include "browser/rules/pagesecurity.h"
#include "framework/core/gptr.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/windowkeys.h"

#include <algorithm>
#include <gdk/gdkkeysyms.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace browser {

namespace {

// The pages listed at most; the filter finds the others.
constexpr size_t kMaxRows = 300;
constexpr int kListHeight = 220;

GtkWidget* NewLabel(const std::string& text, bool bExpand = false) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    if (bExpand) {
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_widget_set_hexpand(label, TRUE);
    }
    return label;
}

} // namespace

class CHistoryBar::CBar {
public:
    CBar(WebKitWebView* pWebView, std::function<void(const std::string&)> onOpen)
        : m_pWebView(pWebView), m_onOpen(std::move(onOpen)) {}
    ~CBar() {
        for (const auto& object : m_connected)
            g_signal_handlers_disconnect_by_data(object.get(), this);
    }
    CBar(const CBar&) = delete;
    CBar& operator=(const CBar&) = delete;

    bool OnWindowKey(const GdkEventKey* event) {
        if (AfxKeyModifiers(event) == GDK_CONTROL_MASK &&
            gdk_keyval_to_lower(event->keyval) == GDK_KEY_h) {
            Open();
            return true;
        }
        // The bar's own keys, where the focus is in it.
        GtkWidget* focus = FocusInBar();
        if (!focus || AfxKeyModifiers(event) != 0)
            return false;
        if (event->keyval == GDK_KEY_Escape) {
            Close();
            return true;
        }
        if (focus == m_pFilter && event->keyval == GDK_KEY_Down)
            return OnFilterDown();
        if (gtk_widget_is_ancestor(focus, m_pList) &&
            (event->keyval == GDK_KEY_Delete || event->keyval == GDK_KEY_KP_Delete))
            return OnListDelete();
        return false;
    }

private:
    WebKitWebView* m_pWebView;
    std::function<void(const std::string&)> m_onOpen;
    CPageBar m_bar{CPageBar::CKind::fullWidth}; // made when first opened
    GtkWidget* m_pFilter = nullptr;
    GtkWidget* m_pList = nullptr;
    GtkWidget* m_pMore = nullptr;       // how many pages are not listed
    std::vector<CHistoryEntry> m_shown; // the pages listed, in order
    std::vector<int> m_rowEntries; // for each row of m_pList, its page in m_shown; -1 a heading
    gint64 m_nShownAt = 0;         // when they were grouped by day
    std::optional<CHistoryWatch> m_watch; // while the bar is open
    std::vector<CGObjectPtr<GObject>> m_connected;

    void Connect(gpointer object, const char* signal, GCallback handler, bool bSwapped = false) {
        g_signal_connect_data(object, signal, handler, this, nullptr,
                              bSwapped ? G_CONNECT_SWAPPED : GConnectFlags(0));
        m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
    }

    void Open() {
        if (!m_bar.IsMade() && !Make())
            return;
        if (!m_watch)
            m_watch.emplace([this] { Fill(); });
        // Each time every page, the newest first.
        gtk_entry_set_text(GTK_ENTRY(m_pFilter), "");
        Fill();
        m_bar.Open();
    }

    // The widget of the bar with the focus, if one has it.
    GtkWidget* FocusInBar() const {
        if (!m_bar.HasFocus())
            return nullptr;
        return gtk_window_get_focus(GTK_WINDOW(gtk_widget_get_toplevel(m_pFilter)));
    }

    // The page has the focus again.
    void Close() { m_bar.Close(); }

    // The rows for the filter's words, the row chosen kept where it was.
    void Fill() {
        GtkListBoxRow* selected = gtk_list_box_get_selected_row(GTK_LIST_BOX(m_pList));
        const int nSelected = selected ? gtk_list_box_row_get_index(selected) : -1;
        const CHistoryEntry* pChosen = EntryOf(selected);
        const std::string chosen = pChosen ? pChosen->strAddress : "";
        CGListPtr children(gtk_container_get_children(GTK_CONTAINER(m_pList)));
        for (GList* p = children.get(); p; p = p->next)
            gtk_widget_destroy(GTK_WIDGET(p->data));
        size_t nAll = 0;
        m_shown = NewestHistory(gtk_entry_get_text(GTK_ENTRY(m_pFilter)), kMaxRows, nAll);
        m_nShownAt = g_get_real_time();
        m_rowEntries.clear();
        int nReselect = -1;
        for (size_t n = 0; n < m_shown.size(); ++n) {
            const CHistoryDay day = HistoryDayOf(m_shown[n].nLastVisit, m_nShownAt);
            if (n == 0 || HistoryDayOf(m_shown[n - 1].nLastVisit, m_nShownAt) != day) {
                gtk_container_add(GTK_CONTAINER(m_pList), NewHeading(day));
                m_rowEntries.push_back(-1);
            }
            if (m_shown[n].strAddress == chosen)
                nReselect = static_cast<int>(m_rowEntries.size());
            gtk_container_add(GTK_CONTAINER(m_pList), NewRow(m_shown[n]));
            m_rowEntries.push_back(static_cast<int>(n));
        }
        // The row deleted: the one now in its place.
        if (nReselect < 0 && nSelected >= 0 && !m_shown.empty()) {
            nReselect = std::min(nSelected, static_cast<int>(m_rowEntries.size()) - 1);
            if (m_rowEntries[static_cast<size_t>(nReselect)] < 0)
                nReselect = nReselect + 1 < static_cast<int>(m_rowEntries.size()) ? nReselect + 1
                                                                                  : nReselect - 1;
        }
        if (nReselect >= 0)
            gtk_list_box_select_row(GTK_LIST_BOX(m_pList), gtk_list_box_get_row_at_index(
                                                               GTK_LIST_BOX(m_pList), nReselect));
        std::string more;
        if (nAll == 0)
            more = "没有浏览记录";
        else if (nAll > m_shown.size())
            more =
                "另有 " + std::to_string(nAll - m_shown.size()) + " 条更早的记录，输入文字可筛选";
        gtk_label_set_text(GTK_LABEL(m_pMore), more.c_str());
        gtk_widget_set_visible(m_pMore, !more.empty());
    }

    GtkWidget* NewRow(const CHistoryEntry& entry) const {
        GtkWidget* row = gtk_list_box_row_new();
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
        g_object_set(box, "margin-start", 6, "margin-end", 6, nullptr);
        const std::string& title = entry.strTitle.empty() ? entry.strAddress : entry.strTitle;
        const CAddressParts parts = SplitAddress(entry.strAddress);
        CGCharPtr markup(g_markup_printf_escaped(
            "<span foreground=\"#555555\">%s<b>%s</b>%s</span>", parts.strPrefix.c_str(),
            parts.strHost.c_str(), parts.strRest.c_str()));
        GtkWidget* address = NewLabel("", true);
        gtk_label_set_markup(GTK_LABEL(address), markup.get());
        gtk_label_set_ellipsize(GTK_LABEL(address), PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_xalign(GTK_LABEL(address), 0);
        gtk_box_pack_start(GTK_BOX(box),
                           NewLabel(HistoryVisitTimeText(entry.nLastVisit, m_nShownAt)), FALSE,
                           FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), NewLabel(title, true), TRUE, TRUE, 0);
        gtk_box_pack_start(GTK_BOX(box), address, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(row), box);
        atk_object_set_name(gtk_widget_get_accessible(row), title.c_str());
        gtk_widget_show_all(row);
        return row;
    }

    const CHistoryEntry* EntryOf(GtkListBoxRow* row) const {
        const int nRow = row ? gtk_list_box_row_get_index(row) : -1;
        if (nRow < 0 || static_cast<size_t>(nRow) >= m_rowEntries.size())
            return nullptr;
        const int n = m_rowEntries[static_cast<size_t>(nRow)];
        return n >= 0 ? &m_shown[static_cast<size_t>(n)] : nullptr;
    }

    // A day's heading: a row of its own, which is not chosen or opened.
    static GtkWidget* NewHeading(CHistoryDay day) {
        GtkWidget* row = gtk_list_box_row_new();
        gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(row), FALSE);
        gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(row), FALSE);
        GtkWidget* heading = NewLabel("");
        CGCharPtr markup(g_markup_printf_escaped("<b>%s</b>", HistoryDayName(day)));
        gtk_label_set_markup(GTK_LABEL(heading), markup.get());
        g_object_set(heading, "margin", 4, nullptr);
        gtk_container_add(GTK_CONTAINER(row), heading);
        atk_object_set_name(gtk_widget_get_accessible(row), HistoryDayName(day));
        gtk_widget_show_all(row);
        return row;
    }

    void OpenRow(GtkListBoxRow* row) {
        const CHistoryEntry* entry = EntryOf(row);
        if (!entry)
            return;
        const std::string address = entry->strAddress;
        Close();
        m_onOpen(address);
    }

    void RemoveRow(GtkListBoxRow* row) {
        if (const CHistoryEntry* entry = EntryOf(row)) {
            const std::string address = entry->strAddress;
            RemoveHistoryPage(address); // the list is filled again
            if (GtkListBoxRow* next = gtk_list_box_get_selected_row(GTK_LIST_BOX(m_pList)))
                gtk_widget_grab_focus(GTK_WIDGET(next));
        }
    }

    bool Make() {
        GtkWidget* filter = gtk_search_entry_new();
        // It follows the history only while it is open.
        if (!m_bar.Make(GTK_WIDGET(m_pWebView), filter, [this] { m_watch.reset(); }))
            return false;
        m_pFilter = filter;
        GtkWidget* row = m_bar.GetRow();
        GtkWidget* label = gtk_label_new("历史记录：");
        gtk_entry_set_width_chars(GTK_ENTRY(m_pFilter), 24);
        gtk_entry_set_placeholder_text(GTK_ENTRY(m_pFilter), "筛选");
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), m_pFilter);
        atk_object_set_name(gtk_widget_get_accessible(m_pFilter), "筛选历史记录");
        m_pMore = NewLabel("");
        GtkWidget* close = NewBarCloseButton("关闭历史记录栏");
        for (GtkWidget* w : {label, m_pFilter, m_pMore})
            gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0);
        gtk_box_pack_end(GTK_BOX(row), close, FALSE, FALSE, 0);

        m_pList = gtk_list_box_new();
        gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(m_pList), FALSE);
        atk_object_set_name(gtk_widget_get_accessible(m_pList), "历史记录");
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                       GTK_POLICY_AUTOMATIC);
        gtk_widget_set_size_request(scrolled, -1, kListHeight);
        gtk_container_add(GTK_CONTAINER(scrolled), m_pList);
        m_bar.AddBelowRow(scrolled);

        Connect(m_pFilter, "search-changed", G_CALLBACK(+[](CBar* p) { p->Fill(); }), true);
        Connect(m_pFilter, "stop-search", G_CALLBACK(+[](CBar* p) { p->Close(); }), true);
        Connect(m_pFilter, "activate", G_CALLBACK(+[](CBar* p) { p->OpenChosen(); }), true);
        Connect(m_pList, "row-activated",
                G_CALLBACK(+[](CBar* p, GtkListBoxRow* r) { p->OpenRow(r); }), true);
        Connect(close, "clicked", G_CALLBACK(+[](CBar* p) { p->Close(); }), true);
        gtk_widget_show_all(row);
        gtk_widget_show_all(scrolled);
        return true;
    }

    // Enter in the filter: the row chosen, or the first.
    void OpenChosen() {
        GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(m_pList));
        OpenRow(row ? row : gtk_list_box_get_row_at_index(GTK_LIST_BOX(m_pList), 1));
    }

    // Down from the filter goes to the list.
    bool OnFilterDown() {
        GtkListBoxRow* first = gtk_list_box_get_row_at_index(GTK_LIST_BOX(m_pList), 1);
        if (!first)
            return false;
        gtk_list_box_select_row(GTK_LIST_BOX(m_pList), first);
        gtk_widget_grab_focus(GTK_WIDGET(first));
        return true;
    }

    bool OnListDelete() {
        GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(m_pList));
        if (!row)
            return false;
        RemoveRow(row);
        return true;
    }
};

CHistoryBar::CHistoryBar(WebKitWebView* pWebView, std::function<void(const std::string&)> onOpen)
    : m_pBar(std::make_unique<CBar>(pWebView, std::move(onOpen))) {}

CHistoryBar::~CHistoryBar() = default;

bool CHistoryBar::OnWindowKey(const GdkEventKey* event) {
    return m_pBar->OnWindowKey(event);
}

} // namespace browser
