#include "dialogtemplate.h"

#include "gobjectptr.h"
#include "icon.h"

#include <cmath>
#include <string>

namespace {

// Dialog base units of a font: the average width of the Latin letters and
// the line height, in pixels.
struct CBaseUnits {
    double cx = 6;
    double cy = 12;
};

CBaseUnits MeasureBaseUnits(GtkWidget* widget) {
    auto layout = AfxAdopt(gtk_widget_create_pango_layout(
        widget, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    CBaseUnits units;
    if (width > 0 && height > 0) {
        units.cx = (width / 26.0 + 1) / 2;
        units.cy = height;
    }
    return units;
}

GtkWidget* MakeControl(const CDialogItemResource& item, CDialogControls& controls) {
    const std::string text(item.text);
    if (item.className == "STATIC") {
        if ((item.dwStyle & SS_TYPEMASK) == SS_ICON) {
            auto pixbuf = AfxAdopt(AfxLoadIcon(item.nIconID, 32));
            return pixbuf ? gtk_image_new_from_pixbuf(pixbuf.get()) : gtk_image_new();
        }
        GtkWidget* label = gtk_label_new(text.c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_label_set_yalign(GTK_LABEL(label), 0);
        return label;
    }
    if (item.className == "EDIT") {
        GtkWidget* entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
        return entry;
    }
    GtkWidget* button = gtk_button_new_with_label(text.c_str());
    controls.buttons.emplace_back(item.nID, button);
    if ((item.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        gtk_widget_set_can_default(button, TRUE);
        controls.pDefaultButton = button;
    }
    return button;
}

} // namespace

GtkWidget* AfxBuildDialogContent(const CDialogResource& res, CDialogControls& controls) {
    GtkWidget* fixed = gtk_fixed_new();
    const std::string css = "* { font-family: \"" + std::string(res.fontFace) +
                            "\"; font-size: " + std::to_string(res.nPointSize) + "pt; }";
    auto provider = AfxAdopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(fixed),
                                   GTK_STYLE_PROVIDER(provider.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    const CBaseUnits units = MeasureBaseUnits(fixed);
    auto px = [](double dlu, double base, int div) {
        return static_cast<int>(std::lround(dlu * base / div));
    };
    for (const CDialogItemResource& item : res.items) {
        GtkWidget* control = MakeControl(item, controls);
        gtk_style_context_add_provider(gtk_widget_get_style_context(control),
                                       GTK_STYLE_PROVIDER(provider.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // Edit boxes and buttons keep their natural height when the
        // template gives them less room than the theme needs.
        gtk_widget_set_size_request(control, px(item.cx, units.cx, 4),
                                    item.className == "STATIC" ? px(item.cy, units.cy, 8) : -1);
        gtk_fixed_put(GTK_FIXED(fixed), control, px(item.x, units.cx, 4), px(item.y, units.cy, 8));
        gtk_widget_set_visible(control, (item.dwStyle & WS_VISIBLE) != 0);
        if (item.nID != IDC_STATIC)
            controls.byId[item.nID] = control;
    }
    gtk_widget_set_size_request(fixed, px(res.cx, units.cx, 4), px(res.cy, units.cy, 8));
    return fixed;
}
