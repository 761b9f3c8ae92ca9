// Message boxes as GTK message dialogs.
#pragma once

#include "../core/afxtypes.h"

#include <gtk/gtk.h>
#include <string>

// Makes AfxMessageBox show GTK message dialogs.
void AfxInstallGtkMessageBoxes();

// What every message box has, blocking or not: the icon of its type
// (MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION),
// and labels that wrap, even inside a long path, and stay within the screen.
void AfxAddMessageBoxIcon(GtkWidget* dialog, UINT nType);
void AfxKeepBoxLabelsOnScreen(GtkWidget* dialog);

// The window a message box belongs to: the main window while it is shown,
// else none (the box stands alone).
GtkWindow* AfxGetMessageBoxParent();

// Shows a message box once the program is next idle: for what is found
// while the window is being made or inside an engine's signal.
void AfxMessageBoxWhenIdle(std::string text, UINT nType);
