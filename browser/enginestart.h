// Settings the web engine reads from the environment when it starts, chosen
// for the desktop before GTK starts.
#pragma once

#include <gio/gio.h>

namespace browser {

// PrepareEngine (browsercontrol.h) is defined here.

// Gives the programs started through CONTEXT the user's own environment
// back: what PrepareEngine set is unset there, or has the user's value
// again.
void RestoreUserEnvironment(GAppLaunchContext* pContext);

} // namespace browser
