#include "browser/enginestart.h"

#include "browser/browsercontrol.h"

#include "browser/rules/directpainting.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace browser {

namespace {

// The variables set here rather than by the user.
std::vector<std::string>& SetForTheEngine() {
    static std::vector<std::string> s_names;
    return s_names;
}

// GDK tries Wayland before X unless GDK_BACKEND says otherwise; on Wayland
// the desktop always composites.
bool GtkWillDrawOnX() {
    const char* backend = getenv("GDK_BACKEND");
    if (backend && *backend && strcmp(backend, "*") != 0)
        return strncmp(backend, "x11", 3) == 0;
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return !(wayland && *wayland);
}

struct CDisplayCloser {
    void operator()(Display* pDisplay) const { XCloseDisplay(pDisplay); }
};

// Whether a compositing manager runs on the default screen, asked as GDK asks
// it (the owner of the screen's _NET_WM_CM_Sn selection); nothing when the
// display cannot be opened.
std::optional<bool> XDesktopComposites() {
    std::unique_ptr<Display, CDisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const std::string strSelection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display.get()));
    const Atom selection = XInternAtom(display.get(), strSelection.c_str(), False);
    return XGetSelectionOwner(display.get(), selection) != None;
}

} // namespace

// Where GTK will draw on an X desktop that has no compositing manager,
// pages are painted directly, and the engine is told what it would
// otherwise load the GL driver to find out (rules/directpainting.h).
// Elsewhere it does nothing.
void PrepareEngine() {
    if (!GtkWillDrawOnX() || XDesktopComposites().value_or(true))
        return;
    for (const CEngineSetting& setting :
         DirectPaintingSettings([](const char* name) { return getenv(name); }, ListRenderNodes())) {
        if (setenv(setting.m_strName.c_str(), setting.m_strValue.c_str(), 0) == 0)
            SetForTheEngine().push_back(setting.m_strName);
    }
}

void RestoreUserEnvironment(GAppLaunchContext* pContext) {
    for (const std::string& name : SetForTheEngine())
        g_app_launch_context_unsetenv(pContext, name.c_str());
}

} // namespace browser
