#include "nonmodalbox.h"

#include "../core/messagebox.h"
#include "../core/winapp.h"
#include "messagebox_gtk.h"

#include <string>

GtkWidget* AfxNewNonModalBox(CBoxIcon icon, std::string_view text) {
    const std::string message(text);
    GtkWidget* box = gtk_message_dialog_new(
        AfxGetMessageBoxParent(), GTK_DIALOG_DESTROY_WITH_PARENT,
        icon == CBoxIcon::warning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
        "%s", message.c_str());
    CWinApp* pApp = AfxGetApp();
    gtk_window_set_title(GTK_WINDOW(box), pApp ? pApp->m_pszAppName.c_str() : "");
    AfxAddMessageBoxIcon(box, icon == CBoxIcon::warning ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
    AfxKeepBoxLabelsOnScreen(box);
    return box;
}
