// The web engine's shared settings: sandboxed web processes and strict
// certificate checking, set up once before the first page.
#pragma once

#include <webkit2/webkit2.h>

// The context every view uses. Web processes run in the engine's sandbox
// when this machine can run it.
WebKitWebContext* AfxGetWebContext();

// Empty when web processes are sandboxed; otherwise why they cannot be.
const char* AfxSandboxUnavailableReason();
