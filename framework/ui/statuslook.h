// The look of a status bar, shared by the frame's CStatusBar and any window
// that shows its own line of status.
#pragma once

#include <gtk/gtk.h>

// Styles a horizontal box as a status bar's row of panes.
void AfxStyleStatusPanes(GtkWidget* panes);

// The message pane: a label that takes the row's free width and is cut with
// "…" when its text is longer.
GtkWidget* AfxNewMessagePaneLabel();
