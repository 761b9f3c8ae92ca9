// The offer to bring back the pages of a run that did not end cleanly: a
// bar at the top of the main window's page, shown once the first page of
// this run is on its way (that page loads as on every start).
#pragma once

#include "browser/pagestate.h"
#include "browser/sessionstore.h"

#include <functional>
#include <gtk/gtk.h>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

class CRestoreOffer {
public:
    // Asks the view's owner to leave the page for a navigation, as every
    // command of the user's does (the page's dialogs go first).
    using CLeavePage = std::function<void(const std::function<void()>& fnNavigate)>;

    // Only the main window's view offers anything.
    CRestoreOffer(const CPageState& state, bool bMainWindow, CLeavePage fnLeavePage);
    ~CRestoreOffer();
    CRestoreOffer(const CRestoreOffer&) = delete;
    CRestoreOffer& operator=(const CRestoreOffer&) = delete;

    // The first load of the view shows the bar when there is something to
    // bring back.
    void OnLoadChanged(WebKitLoadEvent loadEvent);

private:
    void ShowBar();
    void Restore();
    void CloseBar();
    static void OnResponse(GtkInfoBar*, gint nResponse, gpointer self);
    static void OnBarDestroy(GtkWidget*, gpointer self);

    const CPageState& m_state;
    CLeavePage m_fnLeavePage;
    bool m_bAsked; // the offer has been looked for, or is not this view's
    std::vector<CLeftWindow> m_left;
    GtkWidget* m_pBar = nullptr;
};

} // namespace browser
