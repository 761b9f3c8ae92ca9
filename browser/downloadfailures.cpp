#include "browser/downloadfailures.h"

#include "browser/rules/downloadlist.h"
#include "browser/rules/downloadtexts.h"
#include "framework/ui/messagebox_gtk.h"
#include "framework/ui/nonmodalbox.h"

#include <gtk/gtk.h>

namespace browser {

namespace {

struct CFailureBox {
    GtkWidget* pBox = nullptr; // while on screen
    unsigned nMore = 0;        // failures since it came up
};

CFailureBox& Box() {
    static CFailureBox s_box;
    return s_box;
}

void OnResponse(GtkDialog* dialog, int, gpointer) {
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void OnDestroy(GtkWidget*, gpointer) {
    Box() = {};
}

void Report(const std::string& text) {
    CFailureBox& box = Box();
    if (box.pBox) {
        ++box.nMore;
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box.pBox), "%s",
                                                 MoreDownloadFailuresText(box.nMore).c_str());
        AfxKeepBoxLabelsOnScreen(box.pBox);
        return;
    }
    box.pBox = AfxNewNonModalBox(CBoxIcon::warning, text);
    gtk_dialog_add_button(GTK_DIALOG(box.pBox), "确定", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(box.pBox), GTK_RESPONSE_OK);
    g_signal_connect(box.pBox, "response", G_CALLBACK(OnResponse), nullptr);
    g_signal_connect(box.pBox, "destroy", G_CALLBACK(OnDestroy), nullptr);
    gtk_widget_show(box.pBox);
}

// The program's one listener for failures: the box belongs to no window.
class CFailureListener final : public CDownloadListener {
public:
    void OnDownloadFailed(const CDownloadItem& item) override { Report(item.strFailure); }
};

} // namespace

void TellDownloadFailures(CDownloadList& list) {
    static CFailureListener s_listener;
    list.RemoveListener(&s_listener);
    list.AddListener(&s_listener);
}

} // namespace browser
