#include "../core/framewnd.h"
#include "controlbars.h"
#include "gobjectptr.h"
#include "widget.h"

#include <gtk/gtk.h>

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

namespace {

// The gripper at the start of a band: a column of dots.
gboolean OnDrawGripper(GtkWidget* widget, cairo_t* cr, gpointer) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    GdkRGBA color;
    gtk_style_context_get_color(context, gtk_style_context_get_state(context), &color);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, 0.45);
    for (int y = 4; y + 2 <= height - 4; y += 4) {
        cairo_rectangle(cr, width / 2.0 - 1, y, 2, 2);
    }
    cairo_fill(cr);
    return FALSE;
}

GtkWidget* MakeBand(GtkWidget* content, bool bGripper) {
    GtkWidget* band = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    if (bGripper) {
        GtkWidget* gripper = gtk_drawing_area_new();
        gtk_widget_set_size_request(gripper, 8, -1);
        g_signal_connect(gripper, "draw", G_CALLBACK(OnDrawGripper), nullptr);
        gtk_box_pack_start(GTK_BOX(band), gripper, FALSE, FALSE, 2);
    }
    gtk_box_pack_start(GTK_BOX(band), content, TRUE, TRUE, 0);
    gtk_widget_show_all(band);
    return band;
}

} // namespace

BOOL CReBar::Create(CWnd* pParentWnd, uint32_t dwCtrlStyle, uint32_t dwStyle, UINT nID) {
    CFrameWnd* pFrame = AttachToFrame(pParentWnd, dwStyle, nID);
    if (!pFrame)
        return FALSE;
    GtkWidget* rebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    m_hWnd = AfxGetHandle(rebar);
    gtk_style_context_add_class(gtk_widget_get_style_context(rebar), "toolbar");
    if (dwCtrlStyle & RBS_BANDBORDERS)
        gtk_style_context_add_class(gtk_widget_get_style_context(rebar), "frame");
    DockInFrame(pFrame, m_hWnd, (dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CReBar::AddBar(CControlBar* pBar, const char* pszText, void* pbmp, uint32_t dwStyle) {
    (void)pbmp;
    if (!m_hWnd || !pBar || !pBar->m_hWnd)
        return FALSE;
    // Take the bar out of its dock and into a band of its own.
    auto bar = CGObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(AfxGetWidget(pBar->m_hWnd))));
    if (GtkWidget* parent = gtk_widget_get_parent(bar.get()))
        gtk_container_remove(GTK_CONTAINER(parent), bar.get());
    GtkWidget* content = bar.get();
    if (pszText && *pszText) {
        content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
        gtk_box_pack_start(GTK_BOX(content), gtk_label_new(pszText), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(content), bar.get(), TRUE, TRUE, 0);
    }
    GtkWidget* band = MakeBand(content, (dwStyle & RBBS_GRIPPERALWAYS) != 0);

    // Bands after the first sit in the second half of a paned, so the user
    // can drag the boundary between neighbouring bands.
    if (m_bands.empty()) {
        gtk_box_pack_start(GTK_BOX(AfxGetWidget(m_hWnd)), band, TRUE, TRUE, 0);
    } else {
        GtkWidget* previous = gtk_widget_get_parent(m_pLastBand);
        auto keep = CGObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(m_pLastBand)));
        gtk_container_remove(GTK_CONTAINER(previous), m_pLastBand);
        GtkWidget* paned = gtk_paned_new(GTK_ORIENTATION_HORIZONTAL);
        gtk_paned_pack1(GTK_PANED(paned), m_pLastBand, FALSE, FALSE);
        gtk_paned_pack2(GTK_PANED(paned), band, TRUE, FALSE);
        if (GTK_IS_PANED(previous))
            gtk_paned_pack2(GTK_PANED(previous), paned, TRUE, FALSE);
        else
            gtk_box_pack_start(GTK_BOX(previous), paned, TRUE, TRUE, 0);
        gtk_widget_show(paned);
    }
    m_pLastBand = band;
    m_bands.push_back(pBar);
    gtk_widget_show(AfxGetWidget(pBar->m_hWnd));
    return TRUE;
}
