#include "browser/authdialog.h"

#include "browser/pagedialog.h"

#include "framework/ui/gobjectptr.h"

#include <string>

namespace browser {

namespace {

// One request and its dialog; it lives as long as the dialog does.
struct CAuthPrompt {
    CGObjectPtr<WebKitAuthenticationRequest> request;
    GtkWidget* pUser = nullptr;
    GtkWidget* pPassword = nullptr;
    bool bAnswered = false;

    // The request is answered once; the engine's own "cancelled" then
    // finds the dialog gone.
    void Answer(GtkWidget* dialog, bool bLogIn) {
        if (bAnswered)
            return;
        bAnswered = true;
        g_signal_handlers_disconnect_by_data(request.get(), dialog);
        if (bLogIn) {
            WebKitCredential* credential = webkit_credential_new(
                gtk_entry_get_text(GTK_ENTRY(pUser)), gtk_entry_get_text(GTK_ENTRY(pPassword)),
                WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
            webkit_authentication_request_authenticate(request.get(), credential);
            webkit_credential_free(credential);
        } else {
            webkit_authentication_request_cancel(request.get());
        }
    }
};

constexpr char kPromptKey[] = "trelvane-auth-prompt";

CAuthPrompt* PromptOf(GtkWidget* dialog) {
    return static_cast<CAuthPrompt*>(g_object_get_data(G_OBJECT(dialog), kPromptKey));
}

void OnResponse(GtkDialog* dialog, int response, gpointer) {
    GtkWidget* widget = GTK_WIDGET(dialog);
    PromptOf(widget)->Answer(widget, response == GTK_RESPONSE_OK);
    gtk_widget_destroy(widget);
}

// Closed some other way (its window went): the request is cancelled.
void OnDialogDestroy(GtkWidget* dialog, gpointer) {
    if (CAuthPrompt* pPrompt = PromptOf(dialog))
        pPrompt->Answer(dialog, false);
}

// The engine gave up the request (the page went away).
void OnRequestCancelled(WebKitAuthenticationRequest* request, gpointer dialog) {
    g_signal_handlers_disconnect_by_data(request, dialog);
    PromptOf(GTK_WIDGET(dialog))->bAnswered = true;
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

GtkWidget* Field(GtkGrid* grid, int nRow, const char* label, bool bSecret) {
    GtkWidget* caption = gtk_label_new(label);
    gtk_label_set_xalign(GTK_LABEL(caption), 1);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(entry), !bSecret);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_widget_set_hexpand(entry, TRUE);
    gtk_label_set_mnemonic_widget(GTK_LABEL(caption), entry);
    atk_object_set_name(gtk_widget_get_accessible(entry), label);
    gtk_grid_attach(grid, caption, 0, nRow, 1, 1);
    gtk_grid_attach(grid, entry, 1, nRow, 1, 1);
    return entry;
}

GtkWidget* WrappedLabel(const std::string& text) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 50);
    return label;
}

} // namespace

bool AskForLogIn(WebKitWebView* pWebView, WebKitAuthenticationRequest* request) {
    switch (webkit_authentication_request_get_scheme(request)) {
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED:
        // No client certificates: the site goes on without one.
        webkit_authentication_request_authenticate(request, nullptr);
        return true;
    default:
        break;
    }
    auto* pPrompt = new CAuthPrompt;
    pPrompt->request.reset(WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request)));

    GtkWidget* dialog = NewPageDialog(pWebView, "需要登录");
    g_object_set_data_full(G_OBJECT(dialog), kPromptKey, pPrompt,
                           [](gpointer p) { delete static_cast<CAuthPrompt*>(p); });
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    std::string site = webkit_authentication_request_get_host(request);
    if (const guint port = webkit_authentication_request_get_port(request);
        port && port != 80 && port != 443)
        site += ":" + std::to_string(port);
    const std::string who = webkit_authentication_request_is_for_proxy(request)
                                ? "代理服务器 " + site + " 要求您登录。"
                                : site + " 要求您登录。";
    gtk_box_pack_start(GTK_BOX(box), WrappedLabel(who), FALSE, FALSE, 0);
    const char* realm = webkit_authentication_request_get_realm(request);
    if (realm && *realm && g_utf8_validate(realm, -1, nullptr))
        gtk_box_pack_start(GTK_BOX(box), WrappedLabel(std::string("该网站显示：") + realm), FALSE,
                           FALSE, 0);
    if (webkit_authentication_request_get_scheme(request) ==
            WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC &&
        !webkit_authentication_request_is_for_proxy(request)) {
        const char* uri = webkit_web_view_get_uri(pWebView);
        if (!uri || !g_str_has_prefix(uri, "https:"))
            gtk_box_pack_start(GTK_BOX(box),
                               WrappedLabel("此连接不安全，您的用户名和密码将以明文发送。"), FALSE,
                               FALSE, 0);
    }
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    pPrompt->pUser = Field(GTK_GRID(grid), 0, "用户名", false);
    pPrompt->pPassword = Field(GTK_GRID(grid), 1, "密码", true);
    gtk_box_pack_start(GTK_BOX(box), grid, FALSE, FALSE, 0);

    gtk_dialog_add_button(GTK_DIALOG(dialog), "取消", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "登录", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), nullptr);
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDialogDestroy), nullptr);
    g_signal_connect(request, "cancelled", G_CALLBACK(OnRequestCancelled), dialog);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(pPrompt->pUser);
    gtk_window_present(GTK_WINDOW(dialog));
    return true;
}

} // namespace browser
