#include "browser/zoom.h"

#include "browser/rules/zoomladder.h"
#include "framework/core/winapp.h"

#include <cmath>
#include <gtk/gtk.h>

namespace browser {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kEntry = "ZoomLevel";

int& Level() {
    static int s_nLevel = [] {
        CWinApp* pApp = AfxGetApp();
        return ValidZoom(pApp ? pApp->GetProfile().GetInt(kSection, kEntry, kZoomDefault)
                              : kZoomDefault);
    }();
    return s_nLevel;
}

void ShowLevel(WebKitWebView* pWebView, int nPercent) {
    if (std::lround(webkit_web_view_get_zoom_level(pWebView) * 100) != nPercent)
        webkit_web_view_set_zoom_level(pWebView, nPercent / 100.0);
}

// The view shows the level, and it is kept for the next start and new views.
void SetLevel(WebKitWebView* pWebView, int nPercent) {
    ShowLevel(pWebView, nPercent);
    if (Level() == nPercent)
        return;
    Level() = nPercent;
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->GetProfile().WriteInt(kSection, kEntry, nPercent);
        pApp->SaveStdProfileSettings();
    }
}

} // namespace

void StepZoomLevel(WebKitWebView* pWebView, int nSteps) {
    int nLevel = Level();
    for (; nSteps > 0; --nSteps)
        nLevel = ZoomIn(nLevel);
    for (; nSteps < 0; ++nSteps)
        nLevel = ZoomOut(nLevel);
    SetLevel(pWebView, nLevel);
}

void ResetZoomLevel(WebKitWebView* pWebView) {
    SetLevel(pWebView, kZoomDefault);
}

bool CWheelZoom::OnScroll(WebKitWebView* pWebView, const GdkEventScroll* event) {
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK)
        return false;
    int nSteps = 0; // up: in
    switch (event->direction) {
    case GDK_SCROLL_UP:
        nSteps = 1;
        break;
    case GDK_SCROLL_DOWN:
        nSteps = -1;
        break;
    case GDK_SCROLL_SMOOTH: {
        // A touchpad sends small deltas: a step for each whole notch.
        m_dPending -= event->delta_y;
        nSteps = static_cast<int>(std::trunc(m_dPending));
        m_dPending -= nSteps;
        break;
    }
    default:
        return true;
    }
    StepZoomLevel(pWebView, nSteps);
    return true; // the page does not scroll meanwhile
}

int GetZoomLevel() {
    return Level();
}

void ApplyZoomLevel(WebKitWebView* pWebView) {
    webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(pWebView), FALSE);
    ShowLevel(pWebView, Level());
    gtk_widget_add_events(GTK_WIDGET(pWebView), GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
}

} // namespace browser
