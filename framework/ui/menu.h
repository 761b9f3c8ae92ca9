// Builds a menu bar from its resource; each item carries its command id.
#pragma once

#include "../core/resources.h"

#include <gtk/gtk.h>

class CFrameWnd;

// The label text for a caption whose '&' marks the mnemonic.
std::string AfxMnemonicLabel(std::string_view caption);

GtkWidget* AfxBuildMenuBar(const CMenuResource& menu, CFrameWnd* pFrame);
