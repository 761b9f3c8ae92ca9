// Settings the web engine reads from the environment when it starts, chosen
// for the desktop before GTK starts.
#pragma once

#include <gio/gio.h>

namespace browser {

// To be called before GTK starts, while the program has one thread: where GTK
// will draw on an X desktop that has no compositing manager, pages are
// painted directly, and the engine is told what it would otherwise load the
// GL driver to find out (see core/directpainting.h). Elsewhere it does
// nothing.
void PrepareEngineForDesktop();

// Takes what PrepareEngineForDesktop set out of the environment of the
// programs started through CONTEXT, so that they see the user's own.
void RestoreUserEnvironment(GAppLaunchContext* pContext);

} // namespace browser
