// The debug trace: lines written under the program's log domain, shown
// when G_MESSAGES_DEBUG names it.
#pragma once

#include <glib.h>

// The program names its domain when it is built (G_LOG_DOMAIN).
#define AFX_LOG_DOMAIN G_LOG_DOMAIN

// Writes one diagnostic line through the format "%s".
#define TRACE0(text) g_log(AFX_LOG_DOMAIN, G_LOG_LEVEL_DEBUG, "%s", text)
// Writes one diagnostic line through a printf format.
#define TRACE(...) g_log(AFX_LOG_DOMAIN, G_LOG_LEVEL_DEBUG, __VA_ARGS__)
