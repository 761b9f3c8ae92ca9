#include "browser/viewpainting.h"

#include <memory>

namespace browser {

namespace {

using CCairoPattern = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

// The view paints the page from what the page's process last painted; room
// it has not painted at the view's size yet is left transparent, which the
// window would show black. So the view draws into a layer of its own that
// is then laid over its background colour.
gboolean DrawOverBackground(GtkWidget* pWidget, cairo_t* cr, gpointer) {
    cairo_push_group_with_content(cr, CAIRO_CONTENT_COLOR_ALPHA);
    GTK_WIDGET_GET_CLASS(pWidget)->draw(pWidget, cr);
    const CCairoPattern page(cairo_pop_group(cr), cairo_pattern_destroy);
    GdkRGBA background;
    webkit_web_view_get_background_color(WEBKIT_WEB_VIEW(pWidget), &background);
    gdk_cairo_set_source_rgba(cr, &background);
    cairo_paint(cr);
    cairo_set_source(cr, page.get());
    cairo_paint(cr);
    return TRUE;
}

} // namespace

void SetPaintingForScreen(WebKitWebView* pWebView) {
    if (!gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(pWebView)))) {
        webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(pWebView),
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
}

void PaintBehindPage(WebKitWebView* pWebView) {
    g_signal_connect(pWebView, "draw", G_CALLBACK(DrawOverBackground), nullptr);
}

} // namespace browser
