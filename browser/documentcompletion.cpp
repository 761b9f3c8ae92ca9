#include "browser/documentcompletion.h"

#include "browser/pagetexts.h"
#include "framework/core/trace.h"
#include "framework/ui/idle.h"

#include <memory>

namespace browser {

// A read of the title under way; it outlives us if the view goes first.
struct CDocumentCompletion::CTitleRequest {
    CDocumentCompletion* pOwner;
    CGObjectPtr<GCancellable> pCancellable; // cancelled when the owner goes
    unsigned nGeneration;                   // the load that finished
    std::string strUrl;
};

CDocumentCompletion::~CDocumentCompletion() {
    g_cancellable_cancel(m_pCancellable.get());
}

void CDocumentCompletion::OnLoadChanged(WebKitLoadEvent loadEvent) {
    WebKitWebView* webView = m_state.GetWebView();
    if (!webView)
        return;
    TRACE("load event %d, load %u%s%s", loadEvent, m_state.GetLoadGeneration(),
          m_state.IsCurrentLoadReplaced() ? ", replaced" : "",
          webkit_web_view_is_loading(webView) ? ", view loading" : "");
    if (loadEvent == WEBKIT_LOAD_STARTED)
        m_bFinishPending = false;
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
    Complete(webView);
}

void CDocumentCompletion::OnIsLoadingChanged() {
    WebKitWebView* webView = m_state.GetWebView();
    if (!webView || !m_bFinishPending || webkit_web_view_is_loading(webView) ||
        m_state.IsCurrentLoadReplaced())
        return;
    Complete(webView);
}

void CDocumentCompletion::Complete(WebKitWebView* webView) {
    m_bFinishPending = false;
    const char* uri = webkit_web_view_get_uri(webView);
    webkit_web_view_evaluate_javascript(
        webView, g_strDocumentTitleScript.data(),
        static_cast<gssize>(g_strDocumentTitleScript.size()), nullptr, nullptr,
        m_pCancellable.get(), &OnTitleRead,
        new CTitleRequest{
            this, CGObjectPtr<GCancellable>(G_CANCELLABLE(g_object_ref(m_pCancellable.get()))),
            m_state.GetLoadGeneration(), uri ? uri : ""});
}

void CDocumentCompletion::OnTitleRead(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CTitleRequest> request(static_cast<CTitleRequest*>(data));
    CGErrorPtr error;
    auto value = AfxAdopt(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source),
                                                                     result, CGErrorOut(error)));
    if (g_cancellable_is_cancelled(request->pCancellable.get()))
        return;
    // Any other failure (the page's process changed under the script, say)
    // still completes the document, with the name the engine knows.
    CDocumentCompletion* pThis = request->pOwner;
    if (request->nGeneration != pThis->m_state.GetLoadGeneration()) {
        TRACE("title of load %u dropped: load %u has begun", request->nGeneration,
              pThis->m_state.GetLoadGeneration());
        return; // a newer load has begun
    }
    std::string title;
    if (value && jsc_value_is_string(value.get())) {
        CGCharPtr s(jsc_value_to_string(value.get()));
        title = s.get();
    } else if (const char* t = webkit_web_view_get_title(WEBKIT_WEB_VIEW(source))) {
        title = t;
    }
    TRACE("load %u complete: %s, title \"%s\"%s", request->nGeneration, request->strUrl.c_str(),
          title.c_str(), error ? " (the script failed)" : "");
    pThis->m_strLocationName = title.empty() ? request->strUrl : title;
    AfxScheduleIdleUpdate();
    pThis->m_onComplete(request->strUrl);
}

} // namespace browser
