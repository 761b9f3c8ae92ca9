// What a view's owner (browserview.h) derives once from the engine's
// signals for every unit of the view to ask: the web view itself, the
// address the view has committed to and how far its connection can be
// trusted, the load in flight, and the user's gestures on the view. Only
// the owner changes it, and it does so before any unit hears of the same
// signal.
#pragma once

#include "browser/rules/pagesecurity.h"
#include "browser/statusreport.h"
#include "browser/usergesture.h"
#include "framework/ui/weakwebview.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CPageState {
public:
    CPageState(WebKitWebView* pWebView, gpointer pOwner, CStatusReport report);
    CPageState(const CPageState&) = delete;
    CPageState& operator=(const CPageState&) = delete;

    // The view; null once it has gone.
    WebKitWebView* GetWebView() const { return m_webView.Get(); }

    // The address the view has committed to ("about:blank" before the
    // first), and its connection.
    const std::string& GetCommittedUri() const { return m_strCommittedUri; }
    CPageSecurity GetSecurity() const { return m_security; }

    // Goes up by one as each load starts.
    unsigned GetLoadGeneration() const { return m_nLoadGeneration; }
    // The load in progress or last finished failed, and a page of ours
    // replaced it: that load completes no document of its own.
    bool IsCurrentLoadReplaced() const { return m_nReplacedGeneration == m_nLoadGeneration; }
    void MarkCurrentLoadReplaced() { m_nReplacedGeneration = m_nLoadGeneration; }
    // The load in progress or last finished is a page of ours (one that
    // says a load failed, a certificate is not trusted, a process stopped).
    bool IsOwnPageLoad() const { return m_nOwnPageGeneration == m_nLoadGeneration; }
    // The next load to start is a page of ours.
    void MarkNextLoadOwnPage() { m_nOwnPageGeneration = m_nLoadGeneration + 1; }
    // A load has started and not yet committed: the address the view names
    // is only asked for.
    bool IsProvisional() const { return m_bProvisional; }
    // A load has committed: the view has shown a page.
    bool HasCommitted() const { return m_bHasCommitted; }

    // The user's gestures on the view.
    const CUserGestures& Gestures() const { return m_gestures; }
    CUserGestures& Gestures() { return m_gestures; }

    // A short message in the status bar of the view's window.
    void Report(const std::string& text) const { m_report(text); }
    const CStatusReport& GetReport() const { return m_report; }

    // The owner's side. Each returns whether the committed address or its
    // security changed.
    bool OnLoadChanged(WebKitLoadEvent loadEvent);
    bool OnUriChanged();
    // The engine refused the certificate of the site at uri: the page that
    // stands in its place is no secure one.
    void OnUntrustedCertificate(const char* uri) { m_strUntrustedUri = uri ? uri : ""; }

private:
    bool UpdateCommitted();

    CWeakWebView m_webView;
    CStatusReport m_report;
    CUserGestures m_gestures;
    std::string m_strCommittedUri = "about:blank";
    CPageSecurity m_security = CPageSecurity::insecure;
    unsigned m_nLoadGeneration = 0;
    unsigned m_nReplacedGeneration = 0; // the last failed load replaced by a page of ours
    unsigned m_nOwnPageGeneration = 0;  // the last load of a page of ours
    bool m_bProvisional = false;
    bool m_bHasCommitted = false;
    std::string m_strUntrustedUri;     // refused, its page not yet committed
    bool m_bUntrustedDocument = false; // the page shown stands in for a refused certificate
};

} // namespace browser
