// A message box that blocks nothing: no nested main loop, not modal, so the
// main window (its close box too) and the other windows keep working while
// it is up. It answers through the dialog's "response" signal.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

enum class CBoxIcon { warning, question };

// A new box (not shown yet) captioned with the application's name, over the
// main window and going with it. Its text wraps anywhere, even inside a long
// path, and is cut in the middle rather than growing past the screen.
GtkWidget* AfxNewNonModalBox(CBoxIcon icon, std::string_view text);
