// Printing a view's page: the print dialog, run without a nested main loop
// and modal to nothing, so the window's menus and close box stay with the
// user while it is open. The print command always opens it; a page's
// window.print() is ignored while one is open and, once the user has
// cancelled a dialog that the page opened, for the rest of the page load
// (the window's status bar says so).
#pragma once

#include "browser/pagestate.h"
#include "browser/rules/pagelimits.h"
#include "framework/ui/gobjectptr.h"

#include <webkit2/webkit2.h>

namespace browser {

class CPagePrinting {
public:
    explicit CPagePrinting(const CPageState& state) : m_state(state) {}
    CPagePrinting(const CPagePrinting&) = delete;
    CPagePrinting& operator=(const CPagePrinting&) = delete;
    ~CPagePrinting();

    // The page's window.print() (true: taken), and the view's load events.
    bool OnPagePrint(WebKitPrintOperation* pOperation);
    void OnLoadChanged(WebKitLoadEvent loadEvent);

    // The print command: the dialog for the view's page, over its window;
    // nothing while the view has no page.
    void Print();
    // The view is going: its dialog goes with it.
    void CloseDialog();

private:
    void OpenDialog(CGObjectPtr<WebKitPrintOperation> operation, bool bByPage);

    static void OnResponse(GtkDialog* dialog, int response, gpointer self);
    static void OnFailed(WebKitPrintOperation*, GError* error, gpointer self);

    const CPageState& m_state;
    CPagePrintLimit m_limit;
    GtkWidget* m_pDialog = nullptr;
    CGObjectPtr<WebKitPrintOperation> m_operation; // what the open dialog prints
    CGObjectPtr<WebKitPrintOperation> m_printing;  // the last one sent to the printer
};

} // namespace browser
