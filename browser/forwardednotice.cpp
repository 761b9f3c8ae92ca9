#include "browser/forwardednotice.h"

#include "browser/popupwindow.h"
#include "browser/rules/forwardedopen.h"
#include "framework/ui/messagebox_gtk.h"
#include "framework/ui/nonmodalbox.h"

#include <gtk/gtk.h>

namespace browser {

namespace {

struct CNotice {
    GtkWidget* pBox = nullptr; // while on screen
    CWaitingAddresses waiting;
};

CNotice& Notice() {
    static CNotice s_notice;
    return s_notice;
}

void ShowWaiting(GtkWidget* box) {
    const CWaitingAddresses& waiting = Notice().waiting;
    GtkMessageDialog* dialog = GTK_MESSAGE_DIALOG(box);
    g_object_set(dialog, "text", WaitingAddressesText(waiting).c_str(), nullptr);
    gtk_message_dialog_format_secondary_text(dialog, "%s", WaitingAddressesList(waiting).c_str());
    AfxKeepBoxLabelsOnScreen(box);
}

// The user's own answer: every address waiting opens, however many.
void OnResponse(GtkDialog* dialog, int response, gpointer) {
    const std::vector<std::string> addresses = Notice().waiting.Take();
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (response != GTK_RESPONSE_ACCEPT)
        return;
    for (const std::string& address : addresses)
        CPopupWindow::OpenAddress(address);
}

void OnDestroy(GtkWidget*, gpointer) {
    Notice().pBox = nullptr;
    Notice().waiting.Take();
}

} // namespace

void HoldForwardedAddresses(std::vector<std::string> addresses) {
    if (addresses.empty())
        return;
    CNotice& notice = Notice();
    for (std::string& address : addresses)
        notice.waiting.Add(std::move(address));
    if (notice.pBox) {
        ShowWaiting(notice.pBox);
        return;
    }
    notice.pBox = AfxNewNonModalBox(CBoxIcon::question, "");
    GtkDialog* dialog = GTK_DIALOG(notice.pBox);
    gtk_dialog_add_button(dialog, std::string(kDismissWaitingAddresses).c_str(),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(dialog, std::string(kOpenWaitingAddresses).c_str(), GTK_RESPONSE_ACCEPT);
    // A key press meant for another window never opens them all.
    gtk_dialog_set_default_response(dialog, GTK_RESPONSE_CANCEL);
    // Above the windows that opened before and after it, without taking the
    // focus from the window the user is in.
    gtk_window_set_keep_above(GTK_WINDOW(notice.pBox), TRUE);
    gtk_window_set_focus_on_map(GTK_WINDOW(notice.pBox), FALSE);
    g_signal_connect(notice.pBox, "response", G_CALLBACK(OnResponse), nullptr);
    g_signal_connect(notice.pBox, "destroy", G_CALLBACK(OnDestroy), nullptr);
    ShowWaiting(notice.pBox);
    gtk_widget_show(notice.pBox);
}

} // namespace browser
