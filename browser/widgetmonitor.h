// The monitor a widget is shown on, for what is sized or placed by the
// screen rather than by the window.
#pragma once

#include <gtk/gtk.h>

namespace browser {

// The monitor of WIDGET's window, or the one it would be shown on before it
// has a window (the primary, else the first); nullptr when there is none.
GdkMonitor* MonitorOf(GtkWidget* widget);

} // namespace browser
