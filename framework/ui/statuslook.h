// The look of a status bar, shared by the frame's CStatusBar and any window
// that shows its own line of status.
#pragma once

#include <gtk/gtk.h>

// The status bar's name for the screen reader.
inline constexpr const char* AFX_STATUS_BAR_NAME = "状态栏";

// Styles a horizontal box as a status bar's row of panes, named for the
// screen reader (the status bar's texts are read from it).
void AfxStyleStatusPanes(GtkWidget* panes);

// The message pane: a label that takes the row's free width and is cut with
// "…" when its text is longer.
GtkWidget* AfxNewMessagePaneLabel();
