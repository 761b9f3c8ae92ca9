// When a document has finished loading, and its name: the view's loads are
// followed to the end, and the document is named by the title the engine
// reports for it. The page's process sends a title with its next painting,
// which may come a moment after the load has finished, so titles that arrive
// within a short while after the finish still name the document; later ones
// do not, so a page that keeps changing its title cannot keep renaming the
// window. Nothing runs in the page to find the title.
#pragma once

#include "browser/pagestate.h"

#include <functional>
#include <glib.h>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CDocumentCompletion {
public:
    // Told the address of each document that completes, once its name is
    // known, and again should a title arriving just after rename it.
    using CCompleteHandler = std::function<void(const std::string& url)>;

    // How long after its load finished a document's title still names it.
    static constexpr guint kTitleGraceMs = 1000;

    // The state says which loads a page of ours replaced, and which load is
    // the newest.
    CDocumentCompletion(const CPageState& state, CCompleteHandler onComplete)
        : m_state(state), m_onComplete(std::move(onComplete)) {}
    CDocumentCompletion(const CDocumentCompletion&) = delete;
    CDocumentCompletion& operator=(const CDocumentCompletion&) = delete;
    ~CDocumentCompletion();

    // The view's load events, its loading starting or stopping, and the
    // engine's title changing.
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    void OnIsLoadingChanged();
    void OnTitleChanged();

    // The name of the last completed document: its title, or its address
    // when it has none; empty before the first.
    const std::string& GetLocationName() const { return m_strLocationName; }

private:
    // How far the naming of the finished document has gone.
    enum class CNaming {
        none,     // no finished document is being named
        waiting,  // finished, but the engine has no title for it yet
        grace,    // named; a title arriving still renames it
        untitled, // named by its address; the first title renames it
    };

    // The load has finished: names the document if the engine has its
    // title, or waits a while for it.
    void Finish(WebKitWebView* webView);
    // Names the document and tells the handler.
    void Name(const std::string& strName);
    void StopTimer();
    static gboolean OnGraceOver(gpointer self);

    const CPageState& m_state;
    CCompleteHandler m_onComplete;
    std::string m_strLocationName;
    std::string m_strUrl; // of the document being named
    CNaming m_eNaming = CNaming::none;
    guint m_nGraceTimer = 0;
    // A load finished while the view still counted itself as loading: the
    // document completes when the view stops loading, unless a newer load
    // finishes first.
    bool m_bFinishPending = false;
};

} // namespace browser
