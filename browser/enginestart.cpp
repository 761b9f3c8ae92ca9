#include "browser/enginestart.h"

#include "browser/browsercontrol.h"
#include "browser/rules/chinesetexts.h"
#include "browser/rules/directpainting.h"

#include <X11/Xlib.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace browser {

namespace {

// A variable set here rather than by the user, and the user's own value.
struct CSetVariable {
    std::string strName;
    std::optional<std::string> userValue;
};

std::vector<CSetVariable>& SetForTheEngine() {
    static std::vector<CSetVariable> s_variables;
    return s_variables;
}

void Set(const CEngineSetting& setting, bool bReplaceUsers) {
    const char* user = getenv(setting.m_strName.c_str());
    std::optional<std::string> userValue;
    if (user)
        userValue = user;
    if (setenv(setting.m_strName.c_str(), setting.m_strValue.c_str(), bReplaceUsers ? 1 : 0) == 0 &&
        (bReplaceUsers || !user))
        SetForTheEngine().push_back({setting.m_strName, std::move(userValue)});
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

// The locale the C library makes of the user's environment for messages, as
// GTK will set it; nothing when it cannot make that environment's locale.
// The program itself stays in the C locale until GTK starts.
std::optional<std::string> MessagesLocale() {
    std::optional<std::string> locale;
    if (setlocale(LC_ALL, "")) {
        const char* messages = setlocale(LC_MESSAGES, nullptr);
        locale = messages ? messages : "C";
    }
    setlocale(LC_ALL, "C");
    return locale;
}

} // namespace

// GTK's and the engine's texts are to be Chinese (rules/chinesetexts.h).
// Where GTK will draw on an X desktop that has no compositing manager,
// pages are painted directly, and the engine is told what it would
// otherwise load the GL driver to find out (rules/directpainting.h).
void PrepareEngine() {
    // gettext reads these whenever a text is translated; GTK sets the
    // locale from them when it starts, the engine's processes inherit them.
    for (const CEngineSetting& setting :
         ChineseTextSettings([](const char* name) { return getenv(name); }, MessagesLocale()))
        Set(setting, true);
    if (!GtkWillDrawOnX() || XDesktopComposites().value_or(true))
        return;
    for (const CEngineSetting& setting :
         DirectPaintingSettings([](const char* name) { return getenv(name); }, ListRenderNodes()))
        Set(setting, false);
}

void RestoreUserEnvironment(GAppLaunchContext* pContext) {
    for (const CSetVariable& variable : SetForTheEngine()) {
        if (variable.userValue)
            g_app_launch_context_setenv(pContext, variable.strName.c_str(),
                                        variable.userValue->c_str());
        else
            g_app_launch_context_unsetenv(pContext, variable.strName.c_str());
    }
}

} // namespace browser
