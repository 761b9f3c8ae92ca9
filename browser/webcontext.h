// The web engine's shared settings: sandboxed web processes, strict
// certificate checking, and site data (cookies, storage, caches) kept in
// Trelvane's own directories; set up once before the first page.
#pragma once

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

// The context every view uses. Web processes run in the engine's sandbox
// when this machine can run it.
WebKitWebContext* GetWebContext();

// Trelvane's data directory, when this run holds it (and its lock) and
// keeps what it learns there; empty when this run keeps it all in memory.
std::string OwnedDataDirectory();

// Empty when web processes are sandboxed; otherwise why they cannot be.
const char* SandboxUnavailableReason();

// When web processes cannot be sandboxed, tells the user so in a message
// box once the main loop is idle; every new view calls this.
void WarnIfSandboxUnavailable();

} // namespace browser
