// The notice over a page that has gone full screen: which site it is and
// how to leave ("shop.test 已全屏显示，按 Esc 键退出"), at the top of the
// screen, for a few seconds. It is a window of its own above the full
// screen window, so nothing the page draws can cover it.
#pragma once

#include "framework/ui/gobjectptr.h"

#include <gtk/gtk.h>
#include <string>

namespace browser {

class CFullscreenNotice {
public:
    // How long the notice stays, in seconds.
    static constexpr unsigned kSeconds = 5;

    CFullscreenNotice() = default;
    ~CFullscreenNotice();
    CFullscreenNotice(const CFullscreenNotice&) = delete;
    CFullscreenNotice& operator=(const CFullscreenNotice&) = delete;

    // Shows the notice for the page at URI, over WINDOW, for kSeconds from
    // now.
    void Show(GtkWidget* window, const char* uri);
    void Hide();

private:
    void Place();
    // The window went full screen: the notice goes on top of it, on its
    // screen.
    void Raise();
    void WatchWindow(GtkWidget* window);

    GtkWidget* m_pNotice = nullptr; // a top-level window: destroyed with this
    GtkWidget* m_pLabel = nullptr;
    GtkWidget* m_pOver = nullptr; // the window it is shown over, weak
    guint m_nTimer = 0;
};

} // namespace browser
