// Find in page. Ctrl+F opens a bar between the page and the status bar:
// "查找：", the text to find, "上一个" and "下一个", and how many there are
// ("第 2 项，共 5 项", or "找不到"). The search follows the typing, ignores
// case and wraps around; Enter and F3 go to the next match, Shift+Enter and
// Shift+F3 to the previous one; Escape closes the bar and gives the focus
// back to the page. The match found is the page's selection, so copying
// copies it. The keys are the view's (browserview.cpp); the bar is made the
// first time it is asked for, below the view in the box that holds it.
#pragma once

#include "browser/pagebar.h"
#include "framework/ui/gobjectptr.h"

#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

class CFindBar {
public:
    explicit CFindBar(WebKitWebView* pWebView);
    ~CFindBar();
    CFindBar(const CFindBar&) = delete;
    CFindBar& operator=(const CFindBar&) = delete;

    // Shows the bar with the focus in its entry, what it holds selected.
    void Open() { Open(true); }
    // F3: to the next match, or the previous one, the bar shown.
    void FindAgain(bool bBackwards);
    // Enter in the bar's entry (false when the entry has not the focus).
    bool OnEntryEnter(bool bBackwards);
    // Escape: closes the bar when the focus is in it.
    bool CloseIfFocused();
    // Another page: what was found was in the one before.
    void OnLoadChanged(WebKitLoadEvent loadEvent);

private:
    void Open(bool bSelectAll);
    bool Make();
    std::string Text() const;
    void Search();
    void SearchFromTop(const std::string& text);
    void Step(bool bBackwards);
    void ShowResult();
    void Connect(gpointer object, const char* signal, GCallback handler);

    static void OnFoundText(WebKitFindController*, guint, gpointer self);
    static void OnFailedToFindText(WebKitFindController*, gpointer self);
    static void OnCountedMatches(WebKitFindController*, guint nCount, gpointer self);

    WebKitWebView* m_pWebView;
    WebKitFindController* m_pFind;
    CPageBar m_bar{CPageBar::CKind::search};
    GtkWidget* m_pEntry = nullptr; // made with the bar
    GtkWidget* m_pResult = nullptr;
    unsigned m_nIndex = 0; // the match found, from 1; 0 before the engine says
    unsigned m_nCount = 0;
    bool m_bCounted = false;
    std::vector<CGObjectPtr<GObject>> m_connected; // objects whose signals call this
};

} // namespace browser
