// The bars shown on demand right below a view's page (find, address,
// downloads): each a separator over a row of its own widgets.
#pragma once

#include <gtk/gtk.h>

namespace browser {

// Makes an empty bar right below the view, above whatever the box holding
// the view holds after it, and gives the row to fill in pRow; null when
// the view is in no box. The bar is shown with gtk_widget_show_all once
// filled.
GtkWidget* NewPageBar(GtkWidget* pView, GtkWidget*& pRow);

// Puts BAR right below the view, above whatever the box holding the view
// holds after it; false when the view is in no box.
bool PlaceBelowPage(GtkWidget* pView, GtkWidget* pBar);

// The bar's close button, named for the screen reader and its tooltip.
GtkWidget* NewBarCloseButton(const char* pszName);

} // namespace browser
