#include "browser/loadprogress.h"

#include "browser/rules/loadprogresstext.h"

#include <gtk/gtk.h>

namespace browser {

// A page's load progress in the message pane: after the message of the
// moment, before the downloads' notes.
constexpr CMessagePane::Source kProgressPane{100};

void CLoadProgress::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_STARTED || loadEvent == WEBKIT_LOAD_REDIRECTED)
        m_strLoading = m_strAsked;
    else
        m_strLoading.clear();
    Show();
}

void CLoadProgress::Show() {
    WebKitWebView* pWebView = m_state.GetWebView();
    // A window being closed stops its loads, and its status bar is going too.
    if (!pWebView || gtk_widget_in_destruction(GTK_WIDGET(pWebView)))
        return;
    if (!webkit_web_view_is_loading(pWebView)) {
        m_window.ClearPaneText(kProgressPane);
        return;
    }
    const char* uri = webkit_web_view_get_uri(pWebView);
    m_window.SetPaneText(
        kProgressPane,
        LoadProgressText(!m_strLoading.empty() ? m_strLoading : std::string(uri ? uri : ""),
                         webkit_web_view_get_estimated_load_progress(pWebView)));
}

} // namespace browser
