#include "browser/widgetmonitor.h"

namespace browser {

GdkMonitor* MonitorOf(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = nullptr;
    if (GdkWindow* window = gtk_widget_get_window(widget))
        monitor = gdk_display_get_monitor_at_window(display, window);
    if (!monitor)
        monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0)
        monitor = gdk_display_get_monitor(display, 0);
    return monitor;
}

} // namespace browser
