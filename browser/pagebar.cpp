#include "browser/pagebar.h"

namespace browser {

bool PlaceBelowPage(GtkWidget* pView, GtkWidget* pBar) {
    GtkWidget* box = gtk_widget_get_parent(pView);
    if (!GTK_IS_BOX(box))
        return false;
    gtk_box_pack_start(GTK_BOX(box), pBar, FALSE, FALSE, 0);
    int nPosition = 0;
    gtk_container_child_get(GTK_CONTAINER(box), pView, "position", &nPosition, nullptr);
    gtk_box_reorder_child(GTK_BOX(box), pBar, nPosition + 1);
    return true;
}

GtkWidget* NewPageBar(GtkWidget* pView, GtkWidget*& pRow) {
    if (!GTK_IS_BOX(gtk_widget_get_parent(pView)))
        return nullptr;
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(bar), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE,
                       0);
    pRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    g_object_set(pRow, "margin", 4, nullptr);
    gtk_box_pack_start(GTK_BOX(bar), pRow, FALSE, FALSE, 0);
    PlaceBelowPage(pView, bar);
    return bar;
}

GtkWidget* NewBarCloseButton(const char* pszName) {
    GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
    gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
    gtk_widget_set_tooltip_text(close, pszName);
    atk_object_set_name(gtk_widget_get_accessible(close), pszName);
    return close;
}

} // namespace browser
