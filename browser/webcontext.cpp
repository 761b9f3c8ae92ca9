#include "browser/webcontext.h"

#include "browser/downloads.h"
#include "browser/memorywatch.h"
#include "browser/rules/memoryceiling.h"
#include "browser/rules/sitedata.h"
#include "framework/core/gptr.h"
#include "framework/core/messagebox.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/messagebox_gtk.h"

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace browser {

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

// What the engine does about a web process's memory. It gives back what it
// can (caches, unused memory) from a third of the web process's ceiling on,
// more from a half, and ends it at the ceiling; it looks at the engine's own
// pace, every thirty seconds, as it does for any program, since each look
// costs the process about ten milliseconds. Between its looks the memory
// watch keeps every engine process under its ceiling (memorywatch.h).
constexpr double kConservativeThreshold = 0.33;
constexpr double kStrictThreshold = 0.5;
constexpr double kKillThreshold = 1.0;
constexpr double kEnginePollSeconds = 30.0;

struct CMemoryPressureSettingsDeleter {
    void operator()(WebKitMemoryPressureSettings* p) const {
        webkit_memory_pressure_settings_free(p);
    }
};
using CMemoryPressureSettingsPtr =
    std::unique_ptr<WebKitMemoryPressureSettings, CMemoryPressureSettingsDeleter>;

CMemoryPressureSettingsPtr WebProcessMemoryPressure() {
    CMemoryPressureSettingsPtr settings(webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(
        settings.get(), static_cast<guint>(kWebProcessCeilingKib / 1024));
    webkit_memory_pressure_settings_set_conservative_threshold(settings.get(),
                                                               kConservativeThreshold);
    webkit_memory_pressure_settings_set_strict_threshold(settings.get(), kStrictThreshold);
    webkit_memory_pressure_settings_set_kill_threshold(settings.get(), kKillThreshold);
    webkit_memory_pressure_settings_set_poll_interval(settings.get(), kEnginePollSeconds);
    return settings;
}

std::string UserDir(const char* base) {
    return std::string(base) + G_DIR_SEPARATOR_S + "trelvane";
}

CSiteDataStore& SiteDataStore() {
    // Held for as long as the program runs.
    static CSiteDataStore s_store(UserDir(g_get_user_data_dir()), UserDir(g_get_user_cache_dir()));
    return s_store;
}

// Where sites' data lives: Trelvane's own data and cache directories, with
// cookies in a database there. When those cannot be ours alone (another
// Trelvane has them, the cookie store is a link or cannot be read) this run
// keeps everything in memory, touches nothing on disk, and says so once. A
// damaged store has been set aside by then: the engine makes a new one, and
// the user is told where the old one went.
WebKitWebsiteDataManager* MakeWebsiteDataManager() {
    CSiteDataStore& store = SiteDataStore();
    if (!store.IsUsable()) {
        AfxMessageBoxWhenIdle(store.GetProblemMessage(), MB_ICONEXCLAMATION);
        return webkit_website_data_manager_new_ephemeral();
    }
    if (const std::string notice = store.GetSetAsideMessage(); !notice.empty())
        AfxMessageBoxWhenIdle(notice, MB_ICONEXCLAMATION);
    // Only the holder of the site data tidies the download folder, once the
    // first page is on its way.
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            TidyDownloadFolder();
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", store.GetDataDir().c_str(), "base-cache-directory",
        store.GetCacheDir().c_str(), nullptr);
    // Cookies with an expiry date are written as they change, by the
    // network process, so they outlast the program however it ends;
    // cookies without one are never written.
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager), store.GetCookieStorePath().c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

} // namespace

WebKitWebContext* GetWebContext() {
    static WebKitWebContext* s_pContext = [] {
        auto manager = AfxAdopt(MakeWebsiteDataManager());
        // A site the user has not visited sets no cookie from inside
        // another site's page.
        webkit_cookie_manager_set_accept_policy(
            webkit_website_data_manager_get_cookie_manager(manager.get()),
            WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
        // A certificate that is not trusted stops the load; the view shows
        // its own page saying so, and nothing is accepted silently.
        webkit_website_data_manager_set_tls_errors_policy(manager.get(),
                                                          WEBKIT_TLS_ERRORS_POLICY_FAIL);
        CMemoryPressureSettingsPtr webCeiling = WebProcessMemoryPressure();
        auto* context = WEBKIT_WEB_CONTEXT(
            g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                         "memory-pressure-settings", webCeiling.get(), nullptr));
        g_pszSandboxProblem = CheckSandbox();
        if (!*g_pszSandboxProblem)
            webkit_web_context_set_sandbox_enabled(context, TRUE);
        WatchDownloads(context);
        StartMemoryWatch();
        return context;
    }();
    return s_pContext;
}

std::string OwnedDataDirectory() {
    GetWebContext();
    const CSiteDataStore& store = SiteDataStore();
    return store.IsUsable() ? store.GetDataDir() : std::string();
}

const char* SandboxUnavailableReason() {
    GetWebContext();
    return g_pszSandboxProblem;
}

void WarnIfSandboxUnavailable() {
    if (!*SandboxUnavailableReason())
        return;
    AfxMessageBoxWhenIdle(std::string("此计算机无法为网页启用沙箱（") + SandboxUnavailableReason() +
                              "），网页将在没有沙箱保护的情况下运行。",
                          MB_ICONEXCLAMATION);
}

} // namespace browser
