// Builds the controls of a dialog template, laid out in dialog units of
// the template's font.
#pragma once

#include "../core/resources.h"

#include <gtk/gtk.h>
#include <map>
#include <vector>

struct CDialogControls {
    std::map<UINT, GtkWidget*> byId; // controls with an id of their own
    std::vector<std::pair<UINT, GtkWidget*>> buttons;
    GtkWidget* pDefaultButton = nullptr;
};

// A container holding the template's controls, sized to the template.
GtkWidget* AfxBuildDialogContent(const CDialogResource& res, CDialogControls& controls);
