// When a document has finished loading, and its name: the view's loads are
// followed to the end, and the document's own title is read from the page,
// since the engine may name the page only after the load has finished.
#pragma once

#include "browser/pagestate.h"
#include "framework/ui/gobjectptr.h"

#include <functional>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CDocumentCompletion {
public:
    // Told the address of each document that completes, once its name is
    // known.
    using CCompleteHandler = std::function<void(const std::string& url)>;

    // The state says which loads a page of ours replaced, and which load is
    // the newest.
    CDocumentCompletion(const CPageState& state, CCompleteHandler onComplete)
        : m_state(state), m_onComplete(std::move(onComplete)) {}
    CDocumentCompletion(const CDocumentCompletion&) = delete;
    CDocumentCompletion& operator=(const CDocumentCompletion&) = delete;
    ~CDocumentCompletion();

    // The view's load events, and its loading starting or stopping.
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    void OnIsLoadingChanged();

    // The name of the last completed document: its title, or its address
    // when it has none; empty before the first.
    const std::string& GetLocationName() const { return m_strLocationName; }

private:
    struct CTitleRequest;

    // Reads the finished document's title, then tells the handler.
    void Complete(WebKitWebView* webView);
    static void OnTitleRead(GObject* source, GAsyncResult* result, gpointer data);

    const CPageState& m_state;
    CCompleteHandler m_onComplete;
    CGObjectPtr<GCancellable> m_pCancellable{g_cancellable_new()}; // cancelled as we go
    std::string m_strLocationName;
    // A load finished while the view still counted itself as loading: the
    // document completes when the view stops loading, unless a newer load
    // finishes first.
    bool m_bFinishPending = false;
};

} // namespace browser
