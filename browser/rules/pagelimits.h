// What one page load may ask of the user. A page that opens dialog after
// dialog (alert in a loop) or reopens the print dialog each time the user
// cancels it cannot keep the user from the window: these counters decide,
// for each request, whether it is shown. A new page load starts afresh.
#pragma once

namespace browser {

// Script dialogs (alert, confirm, prompt, leave page) of one page load.
class CPageDialogLimit {
public:
    enum class CDecision {
        show,           // the first dialog of the page
        showWithOptOut, // a later one: offers to refuse the page's further dialogs
        refuse,         // answered at once as cancelled, nothing shown
    };

    // A new page has been committed to the view.
    void OnNewPage();
    // The page asks for a dialog.
    CDecision OnDialog();
    // The user refused the page's further dialogs, or left the page.
    void Silence() { m_bSilenced = true; }
    bool IsSilenced() const { return m_bSilenced; }

private:
    int m_nAsked = 0;
    bool m_bSilenced = false;
};

// window.print() of one page load. The print command of the window is not
// limited; a page's own request is ignored once the user has cancelled a
// print dialog that the page opened, and while one is open.
class CPagePrintLimit {
public:
    void OnNewPage();
    // The page asks to print: whether its print dialog opens.
    bool AllowPagePrint() const { return !m_bRefused && !m_bOpen; }
    // A print dialog opens (bByPage: the page asked for it).
    void OnDialogOpened(bool bByPage);
    // The dialog closed; bCancelled: without printing.
    void OnDialogClosed(bool bCancelled);
    // The page's requests are being ignored since the user said no.
    bool IsRefused() const { return m_bRefused; }

private:
    bool m_bOpen = false;
    bool m_bOpenedByPage = false;
    bool m_bRefused = false;
};

} // namespace browser
