#include "browser/findbar.h"

#include "browser/pagebar.h"
#include "browser/pagetexts.h"
#include "browser/rules/findtext.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/windowkeys.h"

#include <algorithm>
#include <gdk/gdkkeysyms.h>
#include <string>
#include <vector>

namespace browser {

namespace {

constexpr guint32 kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// Run in a script world of our own, which the page cannot reach.
constexpr const char* kFindWorld = "trelvane-find";

} // namespace

class CFindBar::CBar {
public:
    // Lives as long as the view; what it connects to is kept until then.
    explicit CBar(WebKitWebView* pWebView)
        : m_pWebView(pWebView), m_pFind(webkit_web_view_get_find_controller(pWebView)) {
        Connect(m_pFind, "found-text", G_CALLBACK(OnFoundText));
        Connect(m_pFind, "failed-to-find-text", G_CALLBACK(OnFailedToFindText));
        Connect(m_pFind, "counted-matches", G_CALLBACK(OnCountedMatches));
    }
    ~CBar() {
        for (const auto& object : m_connected)
            g_signal_handlers_disconnect_by_data(object.get(), this);
    }

    CBar(const CBar&) = delete;
    CBar& operator=(const CBar&) = delete;

    bool OnWindowKey(const GdkEventKey* event) {
        const GdkModifierType mods = AfxKeyModifiers(event);
        if (mods == GDK_CONTROL_MASK && gdk_keyval_to_lower(event->keyval) == GDK_KEY_f) {
            Open();
            return true;
        }
        if (event->keyval == GDK_KEY_F3 && (mods & ~GDK_SHIFT_MASK) == 0) {
            Open(false);
            Step((mods & GDK_SHIFT_MASK) != 0);
            return true;
        }
        return false;
    }

    void OnLoadCommitted() {
        if (!m_pBar)
            return;
        m_nIndex = 0;
        m_bCounted = false;
        ShowResult();
    }

private:
    WebKitWebView* m_pWebView;
    WebKitFindController* m_pFind;
    GtkWidget* m_pBar = nullptr; // made when first opened
    GtkWidget* m_pEntry = nullptr;
    GtkWidget* m_pResult = nullptr;
    unsigned m_nIndex = 0; // the match found, from 1; 0 before the engine says
    unsigned m_nCount = 0;
    bool m_bCounted = false;
    std::vector<CGObjectPtr<GObject>> m_connected; // objects whose signals call this

    void Connect(gpointer object, const char* signal, GCallback handler, bool bSwapped = false) {
        g_signal_connect_data(object, signal, handler, this, nullptr,
                              bSwapped ? G_CONNECT_SWAPPED : GConnectFlags(0));
        m_connected.emplace_back(G_OBJECT(g_object_ref(object)));
    }

    std::string Text() const { return m_pEntry ? gtk_entry_get_text(GTK_ENTRY(m_pEntry)) : ""; }

    // Shows the bar with the focus in its entry; bSelectAll selects what is
    // there to type over it.
    void Open(bool bSelectAll = true) {
        if (!m_pBar && !Make())
            return;
        const bool bWasOpen = gtk_widget_get_visible(m_pBar);
        gtk_widget_show(m_pBar);
        gtk_widget_grab_focus(m_pEntry);
        if (bSelectAll)
            gtk_editable_select_region(GTK_EDITABLE(m_pEntry), 0, -1);
        else
            gtk_editable_set_position(GTK_EDITABLE(m_pEntry), -1);
        if (!bWasOpen && !Text().empty())
            Search();
    }

    void Close() {
        if (!m_pBar || !gtk_widget_get_visible(m_pBar))
            return;
        // The highlights go; the match found stays selected.
        webkit_find_controller_search_finish(m_pFind);
        gtk_widget_hide(m_pBar);
        gtk_widget_grab_focus(GTK_WIDGET(m_pWebView));
    }

    // A new search from the top of the page for the text in the entry.
    void Search() {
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
    void SearchFromTop(const std::string& text) {
        webkit_find_controller_search_finish(m_pFind); // it forgets where it was
        webkit_web_view_evaluate_javascript(m_pWebView, g_strUnselectScript.data(),
                                            static_cast<gssize>(g_strUnselectScript.size()),
                                            kFindWorld, nullptr, nullptr, nullptr, nullptr);
        webkit_find_controller_search(m_pFind, text.c_str(), kFindOptions, kFindMaxMatches);
    }

    // To the next match, or the previous one.
    void Step(bool bBackwards) {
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

    void ShowResult() {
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

    bool Make() {
        GtkWidget* row = nullptr;
        m_pBar = NewPageBar(GTK_WIDGET(m_pWebView), row);
        if (!m_pBar)
            return false;

        GtkWidget* label = gtk_label_new("查找：");
        m_pEntry = gtk_entry_new();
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

        Connect(m_pEntry, "changed", G_CALLBACK(+[](CBar* p) { p->Search(); }), true);
        Connect(m_pEntry, "key-press-event", G_CALLBACK(OnEntryKey));
        Connect(m_pBar, "key-press-event", G_CALLBACK(OnBarKey));
        Connect(previous, "clicked", G_CALLBACK(+[](CBar* p) { p->Step(true); }), true);
        Connect(next, "clicked", G_CALLBACK(+[](CBar* p) { p->Step(false); }), true);
        Connect(close, "clicked", G_CALLBACK(+[](CBar* p) { p->Close(); }), true);

        gtk_widget_show_all(m_pBar);
        return true;
    }

    static gboolean OnEntryKey(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
            event->keyval != GDK_KEY_ISO_Enter)
            return FALSE;
        const GdkModifierType mods = AfxKeyModifiers(event);
        if ((mods & ~GDK_SHIFT_MASK) != 0)
            return FALSE;
        static_cast<CBar*>(self)->Step((mods & GDK_SHIFT_MASK) != 0);
        return TRUE;
    }

    // Keys anywhere in the bar.
    static gboolean OnBarKey(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval != GDK_KEY_Escape || AfxKeyModifiers(event) != 0)
            return FALSE;
        static_cast<CBar*>(self)->Close();
        return TRUE;
    }

    static void OnFoundText(WebKitFindController*, guint, gpointer self) {
        auto* p = static_cast<CBar*>(self);
        if (p->m_nIndex == 0)
            p->m_nIndex = 1;
        p->ShowResult();
    }

    static void OnFailedToFindText(WebKitFindController*, gpointer self) {
        auto* p = static_cast<CBar*>(self);
        p->m_nIndex = 0;
        p->m_nCount = 0;
        p->m_bCounted = true;
        p->ShowResult();
    }

    static void OnCountedMatches(WebKitFindController*, guint nCount, gpointer self) {
        auto* p = static_cast<CBar*>(self);
        p->m_nCount = nCount;
        p->m_bCounted = true;
        p->ShowResult();
    }
};

CFindBar::CFindBar(WebKitWebView* pWebView) : m_pImpl(std::make_unique<CBar>(pWebView)) {}

CFindBar::~CFindBar() = default;

bool CFindBar::OnWindowKey(const GdkEventKey* event) {
    return m_pImpl->OnWindowKey(event);
}

void CFindBar::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_pImpl->OnLoadCommitted();
}

} // namespace browser
