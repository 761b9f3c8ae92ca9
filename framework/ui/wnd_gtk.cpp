// The widget side of CWnd.
#include "../core/framewnd.h"
#include "../core/winapp.h"
#include "widget.h"
#include "windowsystem_gtk.h"

#include <string>

void CGtkWindowSystem::ShowWindow(HWND hWnd, int nCmdShow) {
    GtkWidget* widget = AfxGetWidget(hWnd);
    if (nCmdShow == SW_HIDE) {
        gtk_widget_hide(widget);
        return;
    }
    gtk_widget_show(widget);
    if (GTK_IS_WINDOW(widget)) {
        if (nCmdShow == SW_SHOWMAXIMIZED)
            gtk_window_maximize(GTK_WINDOW(widget));
        else if (nCmdShow == SW_SHOWMINIMIZED)
            gtk_window_iconify(GTK_WINDOW(widget));
    }
}

void CGtkWindowSystem::UpdateWindow(HWND hWnd) {
    // The widget is painted on the next frame of its clock.
    gtk_widget_queue_draw(AfxGetWidget(hWnd));
}

void CGtkWindowSystem::SetWindowText(HWND hWnd, std::string_view text) {
    if (GtkWidget* widget = AfxGetWidget(hWnd); GTK_IS_WINDOW(widget))
        gtk_window_set_title(GTK_WINDOW(widget), std::string(text).c_str());
}

void CGtkWindowSystem::BringWindowToTop(HWND hWnd) {
    if (GtkWidget* widget = AfxGetWidget(hWnd); GTK_IS_WINDOW(widget))
        gtk_window_present(GTK_WINDOW(widget));
}

void CGtkWindowSystem::DestroyWindow(HWND hWnd) {
    gtk_widget_destroy(AfxGetWidget(hWnd));
}

GtkWidget* AfxGetMainWindowWidget() {
    const CFrameWnd* pFrame = AfxGetMainWnd();
    return pFrame && pFrame->m_hWnd ? AfxGetWidget(pFrame->m_hWnd) : nullptr;
}
