#include "browser/scriptdialogs.h"

#include "browser/pagedialog.h"
#include "browser/rules/pagesecurity.h"

#include <algorithm>

namespace browser {

namespace {

// A page may pass any amount of text; a dialog shows this much of it.
constexpr glong kMaxMessageChars = 1000;

std::string Shortened(const char* text) {
    if (!text)
        return {};
    if (!g_utf8_validate(text, -1, nullptr))
        return "";
    if (g_utf8_strlen(text, -1) <= kMaxMessageChars)
        return text;
    const char* end = g_utf8_offset_to_pointer(text, kMaxMessageChars);
    return std::string(text, end) + "…";
}

const char* TitleOf(WebKitScriptDialogType type) {
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        return "提示";
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return "确认";
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return "输入";
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
    default:
        return "离开此页面";
    }
}

GtkWidget* Label(const std::string& text, bool bBold) {
    GtkWidget* label = gtk_label_new(nullptr);
    if (bBold) {
        CGCharPtr markup(g_markup_printf_escaped("<b>%s</b>", text.c_str()));
        gtk_label_set_markup(GTK_LABEL(label), markup.get());
    } else {
        gtk_label_set_text(GTK_LABEL(label), text.c_str());
    }
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    return label;
}

} // namespace

std::string DialogSiteName(const char* uri) {
    // The host as the address line shows it, a user name in the address left out.
    std::string site = uri ? SplitAddress(uri).strHost : std::string();
    return site.empty() ? "此网页" : site;
}

CScriptDialogs::~CScriptDialogs() {
    // The view is gone: nothing can be answered any more, only closed.
    for (auto& pending : m_pending) {
        g_signal_handlers_disconnect_by_data(pending->window.get(), pending.get());
        gtk_widget_destroy(pending->window.get());
    }
}

bool CScriptDialogs::Dismiss() {
    if (m_pending.empty())
        return false;
    m_limit.Silence();
    while (!m_pending.empty()) {
        CPending* pPending = m_pending.back().get();
        const bool bLeavePage = webkit_script_dialog_get_dialog_type(pPending->dialog.get()) ==
                                WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
        Answer(pPending, bLeavePage);
    }
    return true;
}

bool CScriptDialogs::OnScriptDialog(WebKitScriptDialog* dialog) {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    switch (m_limit.OnDialog()) {
    case CPageDialogLimit::CDecision::refuse:
        // Answered as cancelled when the handler returns: an alert returns,
        // confirm gives false and prompt null; the page may be left.
        if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        else if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM)
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return true;
    case CPageDialogLimit::CDecision::show:
        Show(dialog, false);
        return true;
    case CPageDialogLimit::CDecision::showWithOptOut:
    default:
        Show(dialog, true);
        return true;
    }
}

void CScriptDialogs::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_limit.OnNewPage();
}

void CScriptDialogs::Show(WebKitScriptDialog* pDialog, bool bOfferOptOut) {
    WebKitWebView* pWebView = m_state.GetWebView();
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(pDialog);
    const bool bLeavePage = type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
    auto pending = std::make_unique<CPending>();
    pending->pOwner = this;
    pending->dialog.reset(webkit_script_dialog_ref(pDialog));

    GtkWidget* widget = NewPageDialog(pWebView, TitleOf(type));
    pending->window.reset(GTK_WIDGET(g_object_ref(widget)));
    GtkWindow* window = GTK_WINDOW(widget);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(widget));
    // Who is speaking comes from the view, never from the page's text.
    const std::string site = DialogSiteName(webkit_web_view_get_uri(pWebView));
    gtk_box_pack_start(GTK_BOX(box), Label(site + " 显示：", true), FALSE, FALSE, 0);
    const std::string message = bLeavePage ? std::string("离开此页面？您输入的内容可能不会保存。")
                                           : Shortened(webkit_script_dialog_get_message(pDialog));
    if (!message.empty())
        gtk_box_pack_start(GTK_BOX(box), Label(message, false), FALSE, FALSE, 0);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        pending->pEntry = gtk_entry_new();
        const char* text = webkit_script_dialog_prompt_get_default_text(pDialog);
        gtk_entry_set_text(GTK_ENTRY(pending->pEntry), text ? text : "");
        gtk_entry_set_activates_default(GTK_ENTRY(pending->pEntry), TRUE);
        atk_object_set_name(gtk_widget_get_accessible(pending->pEntry), "输入");
        gtk_box_pack_start(GTK_BOX(box), pending->pEntry, FALSE, FALSE, 0);
    }
    if (bOfferOptOut) {
        pending->pOptOut = gtk_check_button_new_with_label("禁止此网页再显示对话框");
        gtk_box_pack_start(GTK_BOX(box), pending->pOptOut, FALSE, FALSE, 0);
    }

    if (bLeavePage) {
        gtk_dialog_add_button(GTK_DIALOG(widget), "留下", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(widget), "离开", GTK_RESPONSE_OK);
    } else {
        if (type != WEBKIT_SCRIPT_DIALOG_ALERT)
            gtk_dialog_add_button(GTK_DIALOG(widget), "取消", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(widget), "确定", GTK_RESPONSE_OK);
    }
    // Staying is what a stray Enter does to a leave-page question.
    gtk_dialog_set_default_response(GTK_DIALOG(widget),
                                    bLeavePage ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
    g_signal_connect(widget, "response", G_CALLBACK(OnResponse), pending.get());
    gtk_widget_show_all(widget);
    if (pending->pEntry)
        gtk_widget_grab_focus(pending->pEntry);
    gtk_window_present(window);
    m_pending.push_back(std::move(pending));
    if (bLeavePage && m_hooks.onShown)
        m_hooks.onShown();
}

void CScriptDialogs::OnResponse(GtkDialog*, int response, gpointer pending) {
    auto* pPending = static_cast<CPending*>(pending);
    pPending->pOwner->Answer(pPending, response == GTK_RESPONSE_OK);
}

void CScriptDialogs::Answer(CPending* pPending, bool bOk) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [pPending](const auto& p) { return p.get() == pPending; });
    if (it == m_pending.end())
        return;
    std::unique_ptr<CPending> pending = std::move(*it);
    m_pending.erase(it);
    WebKitScriptDialog* pDialog = pending->dialog.get();
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(pDialog);
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(pDialog, bOk);
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Left unset, the page's prompt() gives null.
        if (bOk)
            webkit_script_dialog_prompt_set_text(pDialog,
                                                 gtk_entry_get_text(GTK_ENTRY(pending->pEntry)));
        break;
    default:
        break;
    }
    if (pending->pOptOut && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pending->pOptOut)))
        m_limit.Silence();
    g_signal_handlers_disconnect_by_data(pending->window.get(), pending.get());
    gtk_widget_destroy(pending->window.get());
    webkit_script_dialog_close(pDialog);
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && m_hooks.onAnswered)
        m_hooks.onAnswered(bOk);
}

} // namespace browser
