#include "browser/fullscreen.h"

#include "framework/ui/windowkeys.h"

#include <gdk/gdkkeysyms.h>

namespace browser {

namespace {

constexpr char kRefusedText[] = "已阻止网页全屏显示";

// The world of Trelvane's own scripts in a page: nothing the page's scripts
// change is seen there.
constexpr char kOwnWorld[] = "trelvane";
constexpr char kLeaveScript[] = "if (document.fullscreenElement) document.exitFullscreen();";

} // namespace

bool CFullscreen::OnEnterFullscreen() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView || !m_allowance.Allow()) {
        // The engine keeps the page's element as large as the view even
        // so, in a window that is not full screen: the page leaves again.
        m_state.Report(kRefusedText);
        Leave();
        return true;
    }
    m_bFullscreen = true;
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(pWebView));
    if (GTK_IS_WINDOW(window))
        m_notice.Show(window, m_state.GetCommittedUri().c_str());
    return false;
}

void CFullscreen::OnLeaveFullscreen() {
    m_bFullscreen = false;
    m_notice.Hide();
}

void CFullscreen::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_allowance.OnNewPage();
}

void CFullscreen::OnPageButton(const GdkEventButton* event) {
    if (event->type == GDK_BUTTON_PRESS)
        m_allowance.OnButtonPress();
    else if (event->type == GDK_BUTTON_RELEASE)
        m_allowance.OnButtonRelease();
}

void CFullscreen::OnPageKey(const GdkEventKey* event) {
    if (event->type == GDK_KEY_PRESS && !event->is_modifier)
        m_allowance.OnKeyPress(event->keyval == GDK_KEY_Escape);
}

// The engine leaves on Escape in the view too: the key goes on for it.
void CFullscreen::OnWindowKey(const GdkEventKey* event) {
    if (!m_bFullscreen || event->keyval != GDK_KEY_Escape || AfxKeyModifiers(event) != 0)
        return;
    m_allowance.OnUserLeft();
    Leave();
}

// The page leaves full screen as if it asked to itself.
void CFullscreen::Leave() {
    if (WebKitWebView* pWebView = m_state.GetWebView())
        webkit_web_view_evaluate_javascript(pWebView, kLeaveScript, -1, kOwnWorld, nullptr, nullptr,
                                            nullptr, nullptr);
}

} // namespace browser
