#include "browser/documentcompletion.h"

#include "framework/core/trace.h"
#include "framework/ui/idle.h"

namespace browser {

namespace {
std::string EngineTitle(WebKitWebView* webView) {
    const char* title = webView ? webkit_web_view_get_title(webView) : nullptr;
    return title ? title : "";
}
} // namespace

CDocumentCompletion::~CDocumentCompletion() {
    StopTimer();
}

void CDocumentCompletion::OnLoadChanged(WebKitLoadEvent loadEvent) {
    WebKitWebView* webView = m_state.GetWebView();
    if (!webView)
        return;
    TRACE("load event %d, load %u%s%s", loadEvent, m_state.GetLoadGeneration(),
          m_state.IsCurrentLoadReplaced() ? ", replaced" : "",
          webkit_web_view_is_loading(webView) ? ", view loading" : "");
    if (loadEvent == WEBKIT_LOAD_STARTED) {
        // The document being named is gone; its title no longer counts.
        m_bFinishPending = false;
        m_eNaming = CNaming::none;
        StopTimer();
    }
    if (loadEvent != WEBKIT_LOAD_FINISHED)
        return;
    // A failed load that a page of ours replaces completes no document; the
    // replacement does.
    if (m_state.IsCurrentLoadReplaced())
        return;
    // Nor does a load that another has overtaken; but the view may also
    // still count itself as loading for a moment after its last load has
    // finished, and then the document completes once it stops.
    if (webkit_web_view_is_loading(webView)) {
        m_bFinishPending = true;
        return;
    }
    Finish(webView);
}

void CDocumentCompletion::OnIsLoadingChanged() {
    WebKitWebView* webView = m_state.GetWebView();
    if (!webView || !m_bFinishPending || webkit_web_view_is_loading(webView) ||
        m_state.IsCurrentLoadReplaced())
        return;
    Finish(webView);
}

void CDocumentCompletion::Finish(WebKitWebView* webView) {
    m_bFinishPending = false;
    StopTimer();
    const char* uri = webkit_web_view_get_uri(webView);
    m_strUrl = uri ? uri : "";
    m_nGraceTimer = g_timeout_add(kTitleGraceMs, OnGraceOver, this);
    if (const std::string title = EngineTitle(webView); !title.empty()) {
        m_eNaming = CNaming::grace;
        Name(title);
        return;
    }
    TRACE("load %u finished without a title yet: %s", m_state.GetLoadGeneration(),
          m_strUrl.c_str());
    m_eNaming = CNaming::waiting;
}

void CDocumentCompletion::OnTitleChanged() {
    if (m_eNaming == CNaming::none)
        return;
    const std::string title = EngineTitle(m_state.GetWebView());
    if (title.empty())
        return;
    switch (m_eNaming) {
    case CNaming::waiting:
        m_eNaming = CNaming::grace;
        break;
    case CNaming::untitled:
        m_eNaming = CNaming::none;
        break;
    case CNaming::grace:
        // Named already: only another title renames it.
        if (title == m_strLocationName)
            return;
        break;
    case CNaming::none:
        return;
    }
    Name(title);
}

void CDocumentCompletion::Name(const std::string& strName) {
    TRACE("load %u complete: %s, named \"%s\"", m_state.GetLoadGeneration(), m_strUrl.c_str(),
          strName.c_str());
    m_strLocationName = strName;
    AfxScheduleIdleUpdate();
    // The handler may start a new load; what it needs is copied first.
    const std::string strUrl = m_strUrl;
    m_onComplete(strUrl);
}

void CDocumentCompletion::StopTimer() {
    if (m_nGraceTimer) {
        g_source_remove(m_nGraceTimer);
        m_nGraceTimer = 0;
    }
}

gboolean CDocumentCompletion::OnGraceOver(gpointer self) {
    auto* pThis = static_cast<CDocumentCompletion*>(self);
    pThis->m_nGraceTimer = 0;
    if (pThis->m_eNaming == CNaming::waiting) {
        // No title came: the address names the document, until the first
        // title the page's process sends.
        pThis->m_eNaming = CNaming::untitled;
        pThis->Name(pThis->m_strUrl);
    } else {
        pThis->m_eNaming = CNaming::none;
    }
    return G_SOURCE_REMOVE;
}

} // namespace browser
