// A form about to leave an https page for an http address: the user is asked
// first, in the browser's own dialog over the page's window, without holding
// anything else up. 取消 sends nothing; 仍然提交 sends it. One question at a
// time: what the page submits meanwhile is not sent.
#pragma once

#include "browser/pagestate.h"
#include "framework/ui/gobjectptr.h"

#include <webkit2/webkit2.h>

namespace browser {

class CInsecureFormGuard {
public:
    explicit CInsecureFormGuard(const CPageState& state) : m_state(state) {}
    CInsecureFormGuard(const CInsecureFormGuard&) = delete;
    CInsecureFormGuard& operator=(const CInsecureFormGuard&) = delete;
    ~CInsecureFormGuard();

    // For the view's "decide-policy": true when the form waits for the
    // user's answer (or is refused), false leaves the decision to others.
    bool OnDecidePolicy(WebKitPolicyDecision* pDecision, WebKitPolicyDecisionType type);
    // The user leaves the page, or it goes: the question is answered 取消.
    void Dismiss();

private:
    void Ask(WebKitPolicyDecision* pDecision);
    void Answer(bool bSend);

    static void OnResponse(GtkDialog*, int response, gpointer self);

    const CPageState& m_state;
    // Held until answered: the engine waits for it meanwhile.
    CGObjectPtr<WebKitPolicyDecision> m_pDecision;
    CGObjectPtr<GtkWidget> m_pDialog;
};

} // namespace browser
