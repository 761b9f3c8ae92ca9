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

    // Ctrl+H in the view's window opens the bar.
    bool OnWindowKey(const GdkEventKey* event);

private:
    class CBar;
    std::unique_ptr<CBar> m_pBar;
};

} // namespace browser
