#include "browser/pagedialog.h"

namespace browser {

GtkWidget* NewPageDialog(WebKitWebView* pWebView, const char* title) {
    GtkWidget* dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, title);
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(pWebView));
    if (GTK_IS_WINDOW(toplevel)) {
        gtk_window_set_transient_for(window, GTK_WINDOW(toplevel));
        gtk_window_set_destroy_with_parent(window, TRUE);
    }
    gtk_window_set_modal(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
    GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_box_set_spacing(GTK_BOX(box), 10);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    return dialog;
}

} // namespace browser
