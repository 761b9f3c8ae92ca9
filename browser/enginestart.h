// Settings the web engine reads from the environment when it starts, chosen
// for the desktop before GTK starts.
#pragma once

#include <gio/gio.h>

namespace browser {

// PrepareEngine (browsercontrol.h) is defined here.

// Takes what PrepareEngine set out of the environment of the
// programs started through CONTEXT, so that they see the user's own.
void RestoreUserEnvironment(GAppLaunchContext* pContext);

} // namespace browser
