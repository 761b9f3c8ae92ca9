#include "idle.h"

#include "../core/framewnd.h"
#include "../core/winapp.h"

#include <gtk/gtk.h>

namespace {

guint g_idleSource = 0;

gboolean OnIdle(gpointer) {
    g_idleSource = 0;
    if (CFrameWnd* pFrame = AfxGetMainWnd())
        pFrame->OnIdleUpdateCmdUI();
    return G_SOURCE_REMOVE;
}

void OnEvent(GdkEvent* event, gpointer) {
    gtk_main_do_event(event);
    AfxScheduleIdleUpdate();
}

} // namespace

void AfxInstallIdleHandler() {
    gdk_event_handler_set(&OnEvent, nullptr, nullptr);
}

void AfxScheduleIdleUpdate() {
    if (g_idleSource == 0)
        g_idleSource = g_idle_add_full(G_PRIORITY_LOW, &OnIdle, nullptr, nullptr);
}
