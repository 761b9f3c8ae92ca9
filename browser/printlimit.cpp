#include "browser/printlimit.h"

#include "browser/rules/downloadname.h"
#include "framework/core/gptr.h"

#include <gtk/gtkunixprint.h>
#include <string>

namespace browser {

namespace {

// The settings of the last print, offered again by the next dialog.
CGObjectPtr<GtkPrintSettings>& LastSettings() {
    static CGObjectPtr<GtkPrintSettings> settings;
    return settings;
}

CGObjectPtr<GtkPageSetup>& LastPageSetup() {
    static CGObjectPtr<GtkPageSetup> pageSetup;
    return pageSetup;
}

// The name Print to File proposes: the page's title made a plain file
// name, or the site's host for a page without one; the printer adds the
// extension of the format chosen.
std::string PrintFileName(WebKitWebView* pWebView) {
    const char* title = webkit_web_view_get_title(pWebView);
    std::string name = title ? title : "";
    if (name.find_first_not_of(" \t") == std::string::npos) {
        const char* uri = webkit_web_view_get_uri(pWebView);
        const CGUriPtr parsed(uri ? g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr) : nullptr);
        const char* host = parsed ? g_uri_get_host(parsed.get()) : nullptr;
        name = host ? host : "";
    }
    if (name.find_first_not_of(" \t") == std::string::npos)
        return {};
    // Room for ".pdf", ".ps" or ".svg" after it.
    return SafeDownloadName(name, kMaxDownloadNameBytes - 4);
}

// The settings the dialog opens with: the last print's, with the page's
// own file name in the folder the last file went to.
CGObjectPtr<GtkPrintSettings> DialogSettings(WebKitWebView* pWebView) {
    CGObjectPtr<GtkPrintSettings> settings =
        LastSettings() ? AfxAdopt(gtk_print_settings_copy(LastSettings().get()))
                       : AfxAdopt(gtk_print_settings_new());
    const std::string name = PrintFileName(pWebView);
    if (name.empty())
        return settings;
    // The file printer proposes the last file itself when it is named:
    // only its folder is kept.
    if (const char* lastUri =
            gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI)) {
        if (const CGCharPtr path(g_filename_from_uri(lastUri, nullptr, nullptr)); path) {
            const CGCharPtr dir(g_path_get_dirname(path.get()));
            gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR, dir.get());
        }
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, nullptr);
    }
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_BASENAME, name.c_str());
    return settings;
}

} // namespace

CPagePrinting::~CPagePrinting() {
    CloseDialog();
    if (m_printing)
        g_signal_handlers_disconnect_by_data(m_printing.get(), this);
}

void CPagePrinting::Print() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView || !webkit_web_view_get_uri(pWebView))
        return;
    if (m_pDialog) {
        gtk_window_present(GTK_WINDOW(m_pDialog));
        return;
    }
    OpenDialog(AfxAdopt(webkit_print_operation_new(pWebView)), false);
}

void CPagePrinting::CloseDialog() {
    if (!m_pDialog)
        return;
    GtkWidget* dialog = m_pDialog;
    m_pDialog = nullptr;
    g_signal_handlers_disconnect_by_data(dialog, this);
    gtk_widget_destroy(dialog);
    if (m_operation)
        g_signal_handlers_disconnect_by_data(m_operation.get(), this);
    m_operation.reset();
    m_limit.OnDialogClosed(false);
}

// window.print(): answered at once, so the page's script goes on while the
// dialog is open; the page is printed as it is when the user says so.
bool CPagePrinting::OnPagePrint(WebKitPrintOperation* pOperation) {
    if (!m_limit.AllowPagePrint()) {
        if (m_limit.IsRefused())
            m_state.Report("已阻止此网页反复打印");
        return true;
    }
    OpenDialog(CGObjectPtr<WebKitPrintOperation>(WEBKIT_PRINT_OPERATION(g_object_ref(pOperation))),
               true);
    return true;
}

void CPagePrinting::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_limit.OnNewPage();
}

void CPagePrinting::OpenDialog(CGObjectPtr<WebKitPrintOperation> operation, bool bByPage) {
    WebKitWebView* pWebView = m_state.GetWebView();
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(pWebView));
    GtkWidget* dialog =
        gtk_print_unix_dialog_new("打印", GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
    GtkPrintUnixDialog* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(
        printDialog, static_cast<GtkPrintCapabilities>(
                         GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                         GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                         GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
                         GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
    gtk_print_unix_dialog_set_embed_page_setup(printDialog, TRUE);
    gtk_print_unix_dialog_set_settings(printDialog, DialogSettings(pWebView).get());
    if (LastPageSetup())
        gtk_print_unix_dialog_set_page_setup(printDialog, LastPageSetup().get());
    // A preview would need a program of the desktop's: not offered. The
    // dialog shows its button again for a printer that can preview, so it
    // is kept off the screen for good.
    if (GtkWidget* preview =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_APPLY)) {
        gtk_widget_hide(preview);
        gtk_widget_set_child_visible(preview, FALSE);
    }
    // Modal to nothing: the window's close box and menus keep working.
    gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
    m_pDialog = dialog;
    m_operation = std::move(operation);
    m_limit.OnDialogOpened(bByPage);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), this);
    gtk_widget_show(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

void CPagePrinting::OnResponse(GtkDialog* dialog, int response, gpointer self) {
    auto* pThis = static_cast<CPagePrinting*>(self);
    GtkPrintUnixDialog* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
    CGObjectPtr<WebKitPrintOperation> operation = std::move(pThis->m_operation);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(printDialog);
    const bool bPrint = response == GTK_RESPONSE_OK && printer && operation;
    if (bPrint) {
        auto settings = AfxAdopt(gtk_print_unix_dialog_get_settings(printDialog));
        gtk_print_settings_set_printer(settings.get(), gtk_printer_get_name(printer));
        GtkPageSetup* pageSetup = gtk_print_unix_dialog_get_page_setup(printDialog);
        webkit_print_operation_set_print_settings(operation.get(), settings.get());
        webkit_print_operation_set_page_setup(operation.get(), pageSetup);
        LastSettings() = std::move(settings);
        LastPageSetup().reset(GTK_PAGE_SETUP(g_object_ref(pageSetup)));
        if (pThis->m_printing)
            g_signal_handlers_disconnect_by_data(pThis->m_printing.get(), self);
        g_signal_connect(operation.get(), "failed", G_CALLBACK(OnFailed), self);
        webkit_print_operation_print(operation.get());
        pThis->m_printing = std::move(operation);
    }
    pThis->m_pDialog = nullptr;
    pThis->m_limit.OnDialogClosed(!bPrint);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void CPagePrinting::OnFailed(WebKitPrintOperation*, GError* error, gpointer self) {
    static_cast<CPagePrinting*>(self)->m_state.Report(
        std::string("打印失败：") + (error && error->message ? error->message : ""));
}

} // namespace browser
