// The history bar (Ctrl+H): below the page, the pages visited, last
// visited first, under the headings 今天, 昨天 and 更早, with a field that
// keeps those holding every word typed in it. Enter or a double-click
// opens a page in the view, Delete removes it from the history, Escape
// and the close button close the bar.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CHistoryBar {
public:
    // ONOPEN opens a page's address in the view, as the user's own
    // addresses open. The bar is made the first time it is asked for, below
    // the view in the box that holds it.
    CHistoryBar(WebKitWebView* pWebView, std::function<void(const std::string&)> onOpen);
    ~CHistoryBar();
    CHistoryBar(const CHistoryBar&) = delete;
    CHistoryBar& operator=(const CHistoryBar&) = delete;

    // A key of the view's window (its key table): Ctrl+H opens the bar;
    // Escape, Down in the filter and Delete in the list are the bar's while
    // the focus is in it. True takes the key.
    bool OnWindowKey(const GdkEventKey* event);

private:
    class CBar;
    std::unique_ptr<CBar> m_pBar;
};

} // namespace browser
