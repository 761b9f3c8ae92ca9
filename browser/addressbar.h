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

#include "browser/addresscompletion.h"
#include "browser/pagebar.h"
#include "browser/pagestate.h"
#include "browser/securityline.h"
#include "framework/ui/gobjectptr.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace browser {

// The keys are the view's (browserview.cpp); the bar is made the first
// time it is asked for, below the view in the box that holds it.
class CAddressBar {
public:
    // Told the address to open once the user has given one.
    using COpenHandler = std::function<void(const std::string& address)>;

    CAddressBar(const CPageState& state, COpenHandler open);
    ~CAddressBar();
    CAddressBar(const CAddressBar&) = delete;
    CAddressBar& operator=(const CAddressBar&) = delete;

    // Shows the bar with the page's address in it, all of it selected:
    // without its user part, the host in bold until it is edited.
    void Open();
    // Escape: closes the bar when the focus is in it.
    bool CloseIfFocused();
    // The page the view has committed to changed.
    void OnCommittedChanged() {
        if (m_securityLine)
            m_securityLine->Show(m_state);
    }

private:
    bool Make(WebKitWebView* pWebView);
    void SetEditing(bool bEditing);
    void OnFocusOut();
    void OnEdited();
    void Go();
    void Connect(gpointer object, const char* signal, GCallback handler);

    const CPageState& m_state;
    COpenHandler m_open;
    std::optional<CSecurityLine> m_securityLine; // made with the bar
    CPageBar m_bar{CPageBar::CKind::fullWidth};
    GtkWidget* m_pEntry = nullptr;                  // made with the bar
    std::optional<CAddressCompletion> m_completion; // the visited pages under m_pEntry
    GtkWidget* m_pLine = nullptr;                   // holds the line: a click there edits
    bool m_bEmphasised = false;                     // the field shows the host in bold
    guint m_nFocusCheck = 0;                        // where the focus went, once it has
    std::vector<CGObjectPtr<GObject>> m_connected;  // the bar's widgets whose signals call this
};

} // namespace browser
