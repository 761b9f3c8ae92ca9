#include "browser/addresscompletion.h"

#include "browser/historystore.h"
#include "browser/rules/historytexts.h"
#include "browser/rules/pagesecurity.h"
#include "browser/rules/typedaddress.h"
#include "framework/core/gptr.h"

#include <memory>

namespace browser {

namespace {
constexpr size_t kMaxPages = 8;
// A page's title is cut at this many characters, so a long one cannot
// push the address off the list.
constexpr int kTitleChars = 40;

// The tree view under WIDGET that shows the rows of MODEL, filtered.
GtkWidget* FindListOf(GtkWidget* widget, GtkTreeModel* model) {
    if (GTK_IS_TREE_VIEW(widget)) {
        GtkTreeModel* shown = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
        return GTK_IS_TREE_MODEL_FILTER(shown) &&
                       gtk_tree_model_filter_get_model(GTK_TREE_MODEL_FILTER(shown)) == model
                   ? widget
                   : nullptr;
    }
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    CGListPtr children(gtk_container_get_children(GTK_CONTAINER(widget)));
    for (GList* p = children.get(); p; p = p->next)
        if (GtkWidget* found = FindListOf(GTK_WIDGET(p->data), model))
            return found;
    return nullptr;
}

// The completion's list holds the input while it is shown. In the window's
// group, that hold would also keep the window from closing: the toolkit
// drops a close box's request for a window of a group with such a hold.
// Each time the list is shown it goes in a group of its own first, so the
// close box still closes the window. Returns the list's window.
GtkWidget* KeepCloseBoxWorking(GtkTreeModel* model) {
    CGListPtr windows(gtk_window_list_toplevels());
    for (GList* p = windows.get(); p; p = p->next) {
        GtkWidget* window = GTK_WIDGET(p->data);
        if (gtk_window_get_window_type(GTK_WINDOW(window)) != GTK_WINDOW_POPUP ||
            !FindListOf(window, model))
            continue;
        auto* group = gtk_window_group_new();
        g_signal_connect_data(
            window, "show", G_CALLBACK(+[](GtkWindow* popup, GtkWindowGroup* own) {
                gtk_window_group_add_window(own, popup);
            }),
            group, [](gpointer group, GClosure*) { g_object_unref(group); }, G_CONNECT_DEFAULT);
        return window;
    }
    return nullptr;
}

std::string AddressMarkup(const std::string& address) {
    const CAddressParts parts = SplitAddress(address);
    CGCharPtr markup(g_markup_printf_escaped("%s<b>%s</b>%s", parts.strPrefix.c_str(),
                                             parts.strHost.c_str(), parts.strRest.c_str()));
    return markup.get();
}
} // namespace

CAddressCompletion::CAddressCompletion(GtkEntry* pEntry,
                                       std::function<void(const std::string&)> onOpen,
                                       std::function<void(const std::string&)> onSearch)
    : m_pEntry(GTK_ENTRY(g_object_ref(pEntry))), m_onOpen(std::move(onOpen)),
      m_onSearch(std::move(onSearch)),
      m_pModel(gtk_list_store_new(columnCount, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING,
                                  G_TYPE_BOOLEAN)),
      m_pCompletion(gtk_entry_completion_new()) {
    // Before the completion's own handlers: it then finds the rows made.
    g_signal_connect_swapped(m_pEntry.get(), "changed",
                             G_CALLBACK(+[](CAddressCompletion* self) { self->OnChanged(); }),
                             this);
    GtkEntryCompletion* completion = m_pCompletion.get();
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(m_pModel.get()));
    // The rows are chosen here already: every one of them is shown.
    gtk_entry_completion_set_match_func(
        completion,
        [](GtkEntryCompletion*, const char*, GtkTreeIter*, gpointer) -> gboolean { return TRUE; },
        nullptr, nullptr);
    gtk_entry_completion_set_inline_completion(completion, FALSE);
    gtk_entry_completion_set_inline_selection(completion, FALSE);
    gtk_entry_completion_set_popup_single_match(completion, TRUE);

    GtkCellLayout* layout = GTK_CELL_LAYOUT(completion);
    GtkCellRenderer* title = gtk_cell_renderer_text_new();
    g_object_set(title, "ellipsize", PANGO_ELLIPSIZE_END, "max-width-chars", kTitleChars,
                 "width-chars", kTitleChars / 2, nullptr);
    gtk_cell_layout_pack_start(layout, title, FALSE);
    gtk_cell_layout_add_attribute(layout, title, "text", titleColumn);
    GtkCellRenderer* address = gtk_cell_renderer_text_new();
    g_object_set(address, "ellipsize", PANGO_ELLIPSIZE_MIDDLE, "foreground", "#555555", nullptr);
    gtk_cell_layout_pack_start(layout, address, TRUE);
    gtk_cell_layout_add_attribute(layout, address, "markup", addressColumn);

    g_signal_connect_swapped(
        completion, "match-selected",
        G_CALLBACK(+[](CAddressCompletion* self, GtkTreeModel*, GtkTreeIter* iter) -> gboolean {
            return self->OnMatchSelected(iter);
        }),
        this);
    gtk_entry_set_completion(m_pEntry.get(), completion);
    m_pList = KeepCloseBoxWorking(GTK_TREE_MODEL(m_pModel.get()));
    if (m_pList)
        g_object_add_weak_pointer(G_OBJECT(m_pList), reinterpret_cast<gpointer*>(&m_pList));
}

// The list is taken off the field and given back, which closes it.
bool CAddressCompletion::CloseList() {
    if (!m_pList || !gtk_widget_get_mapped(m_pList))
        return false;
    gtk_entry_set_completion(m_pEntry.get(), nullptr);
    gtk_entry_set_completion(m_pEntry.get(), m_pCompletion.get());
    return true;
}

CAddressCompletion::~CAddressCompletion() {
    if (m_pList)
        g_object_remove_weak_pointer(G_OBJECT(m_pList), reinterpret_cast<gpointer*>(&m_pList));
    g_signal_handlers_disconnect_by_data(m_pEntry.get(), this);
    g_signal_handlers_disconnect_by_data(m_pCompletion.get(), this);
}

void CAddressCompletion::SetText(const std::string& text) {
    m_bQuiet = true;
    gtk_list_store_clear(m_pModel.get());
    gtk_entry_set_text(m_pEntry.get(), text.c_str());
    m_bQuiet = false;
}

void CAddressCompletion::OnChanged() {
    GtkListStore* model = m_pModel.get();
    gtk_list_store_clear(model);
    if (m_bQuiet)
        return;
    const std::string text = gtk_entry_get_text(m_pEntry.get());
    const size_t nStart = text.find_first_not_of(" \t");
    if (nStart == std::string::npos)
        return;
    const std::string words = text.substr(nStart, text.find_last_not_of(" \t") + 1 - nStart);
    if (ReadTypedAddress(text).kind == CTypedAddress::notAnAddress)
        gtk_list_store_insert_with_values(model, nullptr, -1, titleColumn,
                                          SearchRowText(words).c_str(), addressColumn, "",
                                          targetColumn, text.c_str(), isSearchColumn, TRUE, -1);
    for (const CHistoryEntry& entry : BestHistoryMatches(text, kMaxPages)) {
        const std::string& title = entry.strTitle.empty() ? entry.strAddress : entry.strTitle;
        gtk_list_store_insert_with_values(model, nullptr, -1, titleColumn, title.c_str(),
                                          addressColumn, AddressMarkup(entry.strAddress).c_str(),
                                          targetColumn, entry.strAddress.c_str(), isSearchColumn,
                                          FALSE, -1);
    }
}

bool CAddressCompletion::OnMatchSelected(GtkTreeIter* pIter) {
    gchar* target = nullptr;
    gboolean bSearch = FALSE;
    gtk_tree_model_get(GTK_TREE_MODEL(m_pModel.get()), pIter, targetColumn, &target, isSearchColumn,
                       &bSearch, -1);
    const CGCharPtr owned(target);
    const std::string chosen = target ? target : "";
    if (bSearch)
        m_onSearch(chosen);
    else
        m_onOpen(chosen);
    return true;
}

} // namespace browser
