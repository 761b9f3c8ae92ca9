// Window handles and the GTK widgets behind them: above this layer a widget
// is only an opaque handle (HWND), here it is the GtkWidget itself.
#pragma once

#include "../core/wnd.h"

#include <gtk/gtk.h>

inline GtkWidget* AfxGetWidget(HWND hWnd) {
    return reinterpret_cast<GtkWidget*>(hWnd);
}

inline HWND AfxGetHandle(GtkWidget* pWidget) {
    return reinterpret_cast<HWND>(pWidget);
}

// The main window's top-level widget (null while there is none).
GtkWidget* AfxGetMainWindowWidget();
