// Find in page. Ctrl+F opens a bar between the page and the status bar:
// "查找：", the text to find, "上一个" and "下一个", and how many there are
// ("第 2 项，共 5 项", or "找不到"). The search follows the typing, ignores
// case and wraps around; Enter and F3 go to the next match, Shift+Enter and
// Shift+F3 to the previous one; Escape closes the bar and gives the focus
// back to the page. The match found is the page's selection, so copying
// copies it.
#pragma once

#include <memory>
#include <webkit2/webkit2.h>

namespace browser {

// The bar is made the first time it is asked for, below the view in the
// box that holds it.
class CFindBar {
public:
    explicit CFindBar(WebKitWebView* pWebView);
    ~CFindBar();
    CFindBar(const CFindBar&) = delete;
    CFindBar& operator=(const CFindBar&) = delete;

    // The find keys, pressed anywhere in the view's window: true takes it.
    bool OnWindowKey(const GdkEventKey* event);
    // Another page: what was found was in the one before.
    void OnLoadChanged(WebKitLoadEvent loadEvent);

private:
    class CBar;
    std::unique_ptr<CBar> m_pImpl;
};

} // namespace browser
