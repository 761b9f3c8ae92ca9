// The widget side of CWnd.
#include "../core/wnd.h"

#include <gtk/gtk.h>

CWnd::~CWnd() = default;

void CWnd::ShowWindow(int nCmdShow) {
    if (!m_hWnd)
        return;
    if (nCmdShow == SW_HIDE) {
        gtk_widget_hide(m_hWnd);
        return;
    }
    gtk_widget_show(m_hWnd);
    if (GTK_IS_WINDOW(m_hWnd)) {
        if (nCmdShow == SW_SHOWMAXIMIZED)
            gtk_window_maximize(GTK_WINDOW(m_hWnd));
        else if (nCmdShow == SW_SHOWMINIMIZED)
            gtk_window_iconify(GTK_WINDOW(m_hWnd));
    }
}

void CWnd::UpdateWindow() {
    // The widget is painted on the next frame of its clock.
    if (m_hWnd)
        gtk_widget_queue_draw(m_hWnd);
}

void CWnd::SetWindowText(std::string_view text) {
    m_strWindowText = text;
    if (m_hWnd && GTK_IS_WINDOW(m_hWnd))
        gtk_window_set_title(GTK_WINDOW(m_hWnd), m_strWindowText.c_str());
}
