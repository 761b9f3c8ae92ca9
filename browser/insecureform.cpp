/*
 * Holds back a form submission that the rules call insecure until the user answers a dialog.
 * OnDecidePolicy picks such submissions out of the view's decisions, and Ask stores the decision
 * with its dialog. The buttons, Dismiss and the destructor all lead to Answer, which tells the
 * engine to go on or to drop the load. A stored decision is what marks a question as open.
 */
#include "browser/insecureform.h"

#include "browser/pagedialog.h"
#include "browser/rules/formsecurity.h"

namespace browser {

namespace {

constexpr char kSendAnyway[] = "仍然提交";
constexpr char kCancel[] = "取消";

bool IsFormSubmission(WebKitNavigationAction* pAction) {
    const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(pAction);
    return type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
           type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
}

} // namespace

CInsecureFormGuard::~CInsecureFormGuard() {
    Dismiss();
}

bool CInsecureFormGuard::OnDecidePolicy(WebKitPolicyDecision* pDecision,
                                        WebKitPolicyDecisionType type) {
    WebKitWebView* pWebView = m_state.GetWebView();
    // Tested before the cast below, since a response decision is of another class.
    if (!pWebView || type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return false;
    WebKitNavigationAction* pAction = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(pDecision));
    if (!IsFormSubmission(pAction))
        return false;
    WebKitURIRequest* pRequest = webkit_navigation_action_get_request(pAction);
    const char* to = pRequest ? webkit_uri_request_get_uri(pRequest) : nullptr;
    // The page the form is on: the one the view has committed to.
    if (!IsInsecureFormSubmission(m_state.GetCommittedUri(), to ? to : ""))
        return false;
    // The second form is settled at once, and true keeps other handlers from deciding it; the
    // first question stays as it was.
    if (m_pDecision) {
        g_debug("refused a second insecure form while the first is asked about");
        webkit_policy_decision_ignore(pDecision);
        return true;
    }
    Ask(pDecision);
    return true;
}

void CInsecureFormGuard::Ask(WebKitPolicyDecision* pDecision) {
    // Our own reference keeps the decision alive after the signal handler returns, so it can be
    // answered later.
    m_pDecision.reset(WEBKIT_POLICY_DECISION(g_object_ref(pDecision)));
    GtkWidget* dialog = NewPageDialog(m_state.GetWebView(), "不安全的表单");
    m_pDialog.reset(GTK_WIDGET(g_object_ref(dialog)));
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    GtkWidget* label = gtk_label_new(kInsecureFormQuestion);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_dialog_add_button(GTK_DIALOG(dialog), kCancel, GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), kSendAnyway, GTK_RESPONSE_OK);
    // A stray Enter sends nothing.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), this);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

void CInsecureFormGuard::Dismiss() {
    if (m_pDecision)
        Answer(false);
}

void CInsecureFormGuard::Answer(bool bSend) {
    // Both members are emptied before anything else happens, so a call that comes back in here
    // while the dialog goes finds nothing to answer, and a decision is answered once.
    CGObjectPtr<WebKitPolicyDecision> decision = std::move(m_pDecision);
    if (CGObjectPtr<GtkWidget> dialog = std::move(m_pDialog)) {
        // From here on no response of the dialog can reach this object, which may be in its
        // destructor.
        g_signal_handlers_disconnect_by_data(dialog.get(), this);
        gtk_widget_destroy(dialog.get());
    }
    if (!decision)
        return;
    g_debug("an insecure form is %s", bSend ? "sent" : "not sent");
    if (bSend)
        webkit_policy_decision_use(decision.get());
    else
        webkit_policy_decision_ignore(decision.get());
}

// The dialog's buttons, Escape and its close box (which answers 取消).
void CInsecureFormGuard::OnResponse(GtkDialog*, int response, gpointer self) {
    // Only the send button reports GTK_RESPONSE_OK; closing the window gives
    // GTK_RESPONSE_DELETE_EVENT, so bSend is false.
    static_cast<CInsecureFormGuard*>(self)->Answer(response == GTK_RESPONSE_OK);
}

} // namespace browser
