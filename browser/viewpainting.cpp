#include "browser/viewpainting.h"

namespace browser {

void SetPaintingForScreen(WebKitWebView* pWebView) {
    if (!gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(pWebView)))) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(pWebView),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
}

} // namespace browser
