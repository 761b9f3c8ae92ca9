#include "nonmodalbox.h"

#include "../core/framewnd.h"
#include "../core/messagebox.h"
#include "../core/winapp.h"
#include "messagebox_gtk.h"
#include "widget.h"

#include <string>

namespace {

GtkWindow* MainWindow() {
    GtkWidget* widget = AfxGetMainWindowWidget();
    return widget && gtk_widget_get_visible(widget) ? GTK_WINDOW(widget) : nullptr;
}

} // namespace

GtkWidget* AfxNewNonModalBox(CBoxIcon icon, std::string_view text) {
    GtkWindow* parent = MainWindow();
    const std::string message(text);
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT,
                                            icon == CBoxIcon::warning ? GTK_MESSAGE_WARNING
                                                                      : GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_NONE, "%s", message.c_str());
    CWinApp* pApp = AfxGetApp();
    gtk_window_set_title(GTK_WINDOW(box), pApp ? pApp->m_pszAppName.c_str() : "");
    AfxAddMessageBoxIcon(box, icon == CBoxIcon::warning ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
    AfxKeepBoxLabelsOnScreen(box);
    return box;
}
