// The address bar, shown on demand. Ctrl+L, Alt+D and F6 open it between
// the page and the status bar: "地址：", a field holding the page's address
// with all of it selected (never its user name and password part, the host
// in bold), and beside it how far the page's connection can be trusted
// (securityline.h, the sign alone). While the page or anything else has the
// focus, the field makes way for the address as a pop-up's line shows it,
// following the page, its site always in view; a click there edits again.
// Enter opens what was typed in the view, as the program's own navigation
// does (browserview.h, OpenUserAddress), and closes the bar; Escape closes
// it and gives the focus back to the page. Only http, https and about:blank open; an address typed
// without a scheme is loaded over http (rules/typedaddress.h). A refused
// scheme gets the links' status message, text that is no address
// "请输入网址", and the bar stays for the text to be put right.
#pragma once

#include "browser/pagestate.h"

#include <functional>
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

// The bar is made the first time it is asked for, below the view in the
// box that holds it.
class CAddressBar {
public:
    // Told the address to open once the user has given one.
    using COpenHandler = std::function<void(const std::string& address)>;

    CAddressBar(const CPageState& state, COpenHandler open);
    ~CAddressBar();
    CAddressBar(const CAddressBar&) = delete;
    CAddressBar& operator=(const CAddressBar&) = delete;

    // The bar's keys, pressed anywhere in the view's window: true takes it.
    bool OnWindowKey(const GdkEventKey* event);
    // The page the view has committed to changed.
    void OnCommittedChanged();

private:
    class CBar;
    std::unique_ptr<CBar> m_pImpl;
};

} // namespace browser
