#include "nonmodalbox.h"

#include "../core/framewnd.h"
#include "../core/winapp.h"
#include "widget.h"

#include <string>

namespace {

// Wide enough for a sentence, narrow enough for any screen; a long text
// gets no more lines than fit on a small one.
constexpr int kMaxWidthChars = 60;
constexpr int kMaxLines = 12;

GtkWindow* MainWindow() {
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !pApp->m_pMainWnd || !pApp->m_pMainWnd->m_hWnd)
        return nullptr;
    GtkWidget* widget = AfxGetWidget(pApp->m_pMainWnd->m_hWnd);
    return widget && gtk_widget_get_visible(widget) ? GTK_WINDOW(widget) : nullptr;
}

// GTK 3's message dialog draws no icon for its type: the icon theme's own,
// with the name screen readers say, as the other message boxes have.
void AddIcon(GtkWidget* box, CBoxIcon icon) {
    GtkWidget* row =
        gtk_widget_get_parent(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box)));
    if (!GTK_IS_BOX(row))
        return;
    const bool bWarning = icon == CBoxIcon::warning;
    GtkWidget* image = gtk_image_new_from_icon_name(bWarning ? "dialog-warning" : "dialog-question",
                                                    GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    atk_object_set_name(gtk_widget_get_accessible(image), bWarning ? "警告" : "询问");
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
    gtk_widget_show(image);
}

} // namespace

void AfxKeepBoxLabelsOnScreen(GtkWidget* box) {
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* l = labels; l; l = l->next) {
        if (!GTK_IS_LABEL(l->data))
            continue;
        GtkLabel* label = GTK_LABEL(l->data);
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_max_width_chars(label, kMaxWidthChars);
        gtk_label_set_lines(label, kMaxLines);
        gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_MIDDLE);
    }
    g_list_free(labels);
}

GtkWidget* AfxNewNonModalBox(CBoxIcon icon, std::string_view text) {
    GtkWindow* parent = MainWindow();
    const std::string message(text);
    GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT,
                                            icon == CBoxIcon::warning ? GTK_MESSAGE_WARNING
                                                                      : GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_NONE, "%s", message.c_str());
    CWinApp* pApp = AfxGetApp();
    gtk_window_set_title(GTK_WINDOW(box), pApp ? pApp->m_pszAppName.c_str() : "");
    AddIcon(box, icon);
    AfxKeepBoxLabelsOnScreen(box);
    return box;
}
