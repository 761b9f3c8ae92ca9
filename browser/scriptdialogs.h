// The page's script dialogs (alert, confirm, prompt and the leave-page
// question of beforeunload) as the browser's own Chinese dialogs. Each names
// the site that is speaking, runs without a nested main loop and blocks
// nothing but the page that asked: the window's menus and close box keep
// working. From the second dialog of a page load on, the user may refuse
// the page's further dialogs; leaving the page (a navigating command, the
// close box) answers the dialogs on display and refuses the rest.
#pragma once

#include "browser/pagestate.h"
#include "browser/rules/pagelimits.h"
#include "framework/ui/gobjectptr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

class CScriptDialogs {
public:
    // Told about the leave-page question (beforeunload): when it is shown,
    // and what the user answered (true: leave).
    struct CLeavePageHooks {
        std::function<void()> onShown;
        std::function<void(bool bLeave)> onAnswered;
    };

    CScriptDialogs(const CPageState& state, CLeavePageHooks hooks)
        : m_state(state), m_hooks(std::move(hooks)) {}
    CScriptDialogs(const CScriptDialogs&) = delete;
    CScriptDialogs& operator=(const CScriptDialogs&) = delete;
    ~CScriptDialogs();

    // A dialog the page asks for (true: taken), and the view's load events.
    bool OnScriptDialog(WebKitScriptDialog* pDialog);
    void OnLoadChanged(WebKitLoadEvent loadEvent);

    // The user leaves the page: every dialog on display is answered as
    // cancelled (a leave-page question as "leave") and closed, and when
    // there was one the page's further dialogs are refused until the next
    // page load. Returns whether there was one.
    bool Dismiss();

private:
    struct CScriptDialogDeleter {
        void operator()(WebKitScriptDialog* p) const { webkit_script_dialog_unref(p); }
    };
    struct CPending {
        CScriptDialogs* pOwner = nullptr;
        // Ours until answered: the page waits for it meanwhile.
        std::unique_ptr<WebKitScriptDialog, CScriptDialogDeleter> dialog;
        CGObjectPtr<GtkWidget> window;
        GtkWidget* pEntry = nullptr;  // prompt
        GtkWidget* pOptOut = nullptr; // "refuse further dialogs", from the second on
    };

    void Show(WebKitScriptDialog* pDialog, bool bOfferOptOut);
    // Answers, closes and forgets the dialog (bOk: 确定 or 离开).
    void Answer(CPending* pPending, bool bOk);

    static void OnResponse(GtkDialog*, int response, gpointer pending);

    const CPageState& m_state;
    CLeavePageHooks m_hooks;
    CPageDialogLimit m_limit;
    std::vector<std::unique_ptr<CPending>> m_pending;
};

// How a dialog names the site of the page at URI: its host and port
// ("127.0.0.1:8080"), or "此网页" when it has none.
std::string DialogSiteName(const char* uri);

} // namespace browser
