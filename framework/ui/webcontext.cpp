#include "webcontext.h"

#include "../core/gptr.h"
#include "downloads.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

bool ReadsZero(const char* path) {
    std::ifstream in(path);
    std::string value;
    return in && std::getline(in, value) && value == "0";
}

// What the engine's sandbox needs: bubblewrap and xdg-dbus-proxy, and user
// namespaces (which an ordinary user may only make when the kernel allows).
const char* CheckSandbox() {
    CGCharPtr bwrap(g_find_program_in_path("bwrap"));
    CGCharPtr proxy(g_find_program_in_path("xdg-dbus-proxy"));
    if (!bwrap || !proxy)
        return "缺少 bubblewrap 或 xdg-dbus-proxy";
    if (ReadsZero("/proc/sys/user/max_user_namespaces"))
        return "系统禁用了用户命名空间";
    if (geteuid() != 0 && ReadsZero("/proc/sys/kernel/unprivileged_userns_clone"))
        return "系统不允许普通用户创建用户命名空间";
    return "";
}

const char* g_pszSandboxProblem = "";

} // namespace

WebKitWebContext* AfxGetWebContext() {
    static WebKitWebContext* s_pContext = [] {
        WebKitWebContext* context = webkit_web_context_get_default();
        g_pszSandboxProblem = CheckSandbox();
        if (!*g_pszSandboxProblem)
            webkit_web_context_set_sandbox_enabled(context, TRUE);
        // A certificate that is not trusted stops the load; the engine shows
        // its error page and nothing is accepted silently.
        webkit_website_data_manager_set_tls_errors_policy(
            webkit_web_context_get_website_data_manager(context), WEBKIT_TLS_ERRORS_POLICY_FAIL);
        AfxWatchDownloads(context);
        return context;
    }();
    return s_pContext;
}

const char* AfxSandboxUnavailableReason() {
    AfxGetWebContext();
    return g_pszSandboxProblem;
}
