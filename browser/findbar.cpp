#include "browser/findbar.h"

#include "browser/pagetexts.h"
#include "browser/rules/findtext.h"

#include <algorithm>

namespace browser {

namespace {

constexpr guint32 kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// Run in a script world of our own, which the page cannot reach.
constexpr const char* kFindWorld = "trelvane-find";

} // namespace

// Lives as long as the view; what it connects to is kept until then.
CFindBar::CFindBar(WebKitWebView* pWebView)
    : m_pWebView(pWebView), m_pFind(webkit_web_view_get_find_controller(pWebView)) {
    Connect(m_pFind, "found-text", G_CALLBACK(OnFoundText));
    Connect(m_pFind, "failed-to-find-text", G_CALLBACK(OnFailedToFindText));
    Connect(m_pFind, "counted-matches", G_CALLBACK(OnCountedMatches));
}

CFindBar::~CFindBar() {
    for (const auto& object : m_connected)
        g_signal_handlers_disconnect_by_data(object.get(), this);
}

void CFindBar::Connect(gpointer object, const char* signal, GCallback handler) {
    g_signal_connect(object, signal, handler, this);
    m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
}

void CFindBar::FindAgain(bool bBackwards) {
    Open(false);
    Step(bBackwards);
}

bool CFindBar::OnEntryEnter(bool bBackwards) {
    if (!m_pEntry || !gtk_widget_has_focus(m_pEntry))
        return false;
    Step(bBackwards);
    return true;
}

bool CFindBar::CloseIfFocused() {
    if (!m_bar.HasFocus())
        return false;
    m_bar.Close();
    return true;
}

void CFindBar::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent != WEBKIT_LOAD_COMMITTED || !m_bar.IsMade())
        return;
    m_nIndex = 0;
    m_bCounted = false;
    ShowResult();
}

std::string CFindBar::Text() const {
    return m_pEntry ? gtk_entry_get_text(GTK_ENTRY(m_pEntry)) : "";
}

// bSelectAll selects what is there to type over it.
void CFindBar::Open(bool bSelectAll) {
    if (!m_bar.IsMade() && !Make())
        return;
    const bool bWasOpen = m_bar.IsOpen();
    m_bar.Open();
    if (bSelectAll)
        gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
    else
        gtk_editable_set_position(GTK_EDITABLE(m_pEntry), -1);
    if (!bWasOpen && !Text().empty())
        Search();
}

// A new search from the top of the page for the text in the entry.
void CFindBar::Search() {
    m_nIndex = 0;
    m_nCount = 0;
    m_bCounted = false;
    const std::string text = Text();
    ShowResult();
    if (text.empty()) {
        webkit_find_controller_search_finish(m_pFind);
        return;
    }
    SearchFromTop(text);
    webkit_find_controller_count_matches(m_pFind, text.c_str(), kFindOptions, kFindMaxMatches);
}

// The engine starts at the selection; without one the first match found
// is the first in the page, which makes it match 1. (The page takes the
// requests in the order they are made.)
void CFindBar::SearchFromTop(const std::string& text) {
    webkit_find_controller_search_finish(m_pFind); // it forgets where it was
    webkit_web_view_evaluate_javascript(m_pWebView, g_strUnselectScript.data(),
                                        static_cast<gssize>(g_strUnselectScript.size()), kFindWorld,
                                        nullptr, nullptr, nullptr, nullptr);
    webkit_find_controller_search(m_pFind, text.c_str(), kFindOptions, kFindMaxMatches);
}

// To the next match, or the previous one.
void CFindBar::Step(bool bBackwards) {
    if (Text().empty())
        return;
    if (m_nIndex == 0 ||
        g_strcmp0(webkit_find_controller_get_search_text(m_pFind), Text().c_str()) != 0) {
        Search(); // nothing found yet, or the search was finished
        return;
    }
    if (bBackwards) {
        // The engine's backward search stays on the match it has (as of
        // 2.50), so the one before is reached going forward from the top.
        const unsigned nLast = std::min(m_nCount, kFindMaxMatches);
        m_nIndex = m_nIndex > 1 ? m_nIndex - 1 : std::max(nLast, 1u);
        SearchFromTop(Text());
        for (unsigned n = 1; n < m_nIndex; ++n)
            webkit_find_controller_search_next(m_pFind);
    } else {
        m_nIndex = m_nIndex < m_nCount ? m_nIndex + 1 : 1;
        webkit_find_controller_search_next(m_pFind);
    }
    ShowResult();
}

void CFindBar::ShowResult() {
    if (!m_pResult)
        return;
    const bool bNotFound = m_bCounted && m_nCount == 0;
    std::string text;
    if (!Text().empty() && m_bCounted && (bNotFound || m_nIndex > 0))
        text = FindResultText(m_nIndex, m_nCount);
    gtk_label_set_text(GTK_LABEL(m_pResult), text.c_str());
    GtkStyleContext* style = gtk_widget_get_style_context(m_pEntry);
    if (bNotFound)
        gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
    else
        gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
}

bool CFindBar::Make() {
    GtkWidget* entry = gtk_search_entry_new();
    // The highlights go when the bar closes; the match found stays selected.
    if (!m_bar.Make(GTK_WIDGET(m_pWebView), entry,
                    [this] { webkit_find_controller_search_finish(m_pFind); }))
        return false;
    m_pEntry = entry;
    GtkWidget* row = m_bar.GetRow();
    GtkWidget* label = gtk_label_new("查找：");
    gtk_entry_set_width_chars(GTK_ENTRY(m_pEntry), 24);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), m_pEntry);
    atk_object_set_name(gtk_widget_get_accessible(m_pEntry), "查找");
    GtkWidget* previous = gtk_button_new_with_label("上一个");
    GtkWidget* next = gtk_button_new_with_label("下一个");
    m_pResult = gtk_label_new(nullptr);
    GtkWidget* close = NewBarCloseButton("关闭查找栏");
    for (GtkWidget* w : {label, m_pEntry, previous, next, m_pResult})
        gtk_box_pack_start(GTK_BOX(row), w, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(row), close, FALSE, FALSE, 0);

    Connect(m_pEntry, "changed", G_CALLBACK(+[](GtkEditable*, CFindBar* p) { p->Search(); }));
    Connect(previous, "clicked", G_CALLBACK(+[](GtkButton*, CFindBar* p) { p->Step(true); }));
    Connect(next, "clicked", G_CALLBACK(+[](GtkButton*, CFindBar* p) { p->Step(false); }));
    Connect(close, "clicked", G_CALLBACK(+[](GtkButton*, CFindBar* p) { p->m_bar.Close(); }));
    gtk_widget_show_all(row);
    return true;
}

void CFindBar::OnFoundText(WebKitFindController*, guint, gpointer self) {
    auto* p = static_cast<CFindBar*>(self);
    if (p->m_nIndex == 0)
        p->m_nIndex = 1;
    p->ShowResult();
}

void CFindBar::OnFailedToFindText(WebKitFindController*, gpointer self) {
    auto* p = static_cast<CFindBar*>(self);
    p->m_nIndex = 0;
    p->m_nCount = 0;
    p->m_bCounted = true;
    p->ShowResult();
}

void CFindBar::OnCountedMatches(WebKitFindController*, guint nCount, gpointer self) {
    auto* p = static_cast<CFindBar*>(self);
    p->m_nCount = nCount;
    p->m_bCounted = true;
    p->ShowResult();
}

} // namespace browser
