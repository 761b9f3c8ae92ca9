/*
 * Turns a view's load events and title changes into history records. A commit sets a flag that the
 * finish event requires, and the address recorded at the finish is kept so that later titles reach
 * the same entry; the start of the next load clears both.
 */
#include "browser/historyrecorder.h"

#include "browser/historystore.h"
#include "browser/rules/historykeep.h"

namespace browser {

namespace {
std::string TitleOf(WebKitWebView* pWebView) {
    const char* title = webkit_web_view_get_title(pWebView);
    return title ? title : "";
}
} // namespace

CHistoryRecorder::CHistoryRecorder(const CPageState& state) : m_state(state) {
    OpenHistory();
}

void CHistoryRecorder::OnLoadChanged(WebKitLoadEvent loadEvent) {
    WebKitWebView* pWebView = m_state.GetWebView();
    switch (loadEvent) {
    case WEBKIT_LOAD_STARTED:
        m_bCommitted = false;
        m_strRecorded.clear();
        return;
    case WEBKIT_LOAD_COMMITTED:
        m_bCommitted = true;
        return;
    case WEBKIT_LOAD_FINISHED:
        break;
    default:
        return;
    }
    if (!pWebView || !m_bCommitted || m_state.IsCurrentLoadReplaced() || m_state.IsOwnPageLoad())
        return;
    const char* uri = webkit_web_view_get_uri(pWebView);
    if (!uri || !IsRecordedAddress(uri))
        return;
    m_strRecorded = uri;
    RecordVisit(m_strRecorded, TitleOf(pWebView));
}

void CHistoryRecorder::OnTitleChanged() {
    WebKitWebView* pWebView = m_state.GetWebView();
    // A title counts only while the view is still at the recorded address. g_strcmp0 also copes
    // with a null address, which simply does not match.
    if (!pWebView || m_strRecorded.empty() ||
        g_strcmp0(webkit_web_view_get_uri(pWebView), m_strRecorded.c_str()) != 0)
        return;
    if (const std::string title = TitleOf(pWebView); !title.empty())
        RecordTitle(m_strRecorded, title);
}

} // namespace browser
