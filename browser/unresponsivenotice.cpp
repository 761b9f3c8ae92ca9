#include "browser/unresponsivenotice.h"

namespace browser {

namespace {
// Before the load progress, which stands still meanwhile.
constexpr CMessagePane::Source kUnresponsivePane{50};
} // namespace

void CUnresponsiveNotice::OnResponsiveChanged() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView)
        return;
    const bool bResponsive = webkit_web_view_get_is_web_process_responsive(pWebView);
    g_debug("the page's web process %s", bResponsive ? "answers again" : "does not answer");
    Show(!bResponsive);
}

void CUnresponsiveNotice::Show(bool bUnresponsive) {
    if (bUnresponsive == m_bShown)
        return;
    m_bShown = bUnresponsive;
    // A window being closed has its status bar going too.
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView || gtk_widget_in_destruction(GTK_WIDGET(pWebView)))
        return;
    if (bUnresponsive)
        m_window.SetPaneText(kUnresponsivePane, kUnresponsiveText);
    else
        m_window.ClearPaneText(kUnresponsivePane);
}

} // namespace browser
