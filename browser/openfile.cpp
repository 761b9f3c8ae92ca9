#include "browser/openfile.h"

#include "browser/enginestart.h"
#include "browser/rules/downloadopen.h"
#include "framework/core/uniquefd.h"
#include "framework/ui/gobjectptr.h"

#include <array>
#include <fcntl.h>
#include <gio/gio.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {

// What is read of a file to tell its type by its content.
constexpr size_t kSniffBytes = 4096;

// How long the file manager has to answer before the folder is opened
// without it.
constexpr int kFileManagerTimeoutMs = 5000;

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

CGObjectPtr<GAppLaunchContext> UserLaunchContext() {
    CGObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    RestoreUserEnvironment(context.get());
    return context;
}

// Whether every type the desktop may see in the file (by its name, by its
// content, by both) is one that runs no code.
bool IsSafeToHandOver(const std::string& name, const std::string& data,
                      const std::string& combined) {
    if (IsProgramName(name))
        return false;
    const auto* pData = reinterpret_cast<const guchar*>(data.data());
    const std::array<CGCharPtr, 3> types = {
        CGCharPtr(g_strdup(combined.c_str())),
        CGCharPtr(g_content_type_guess(name.c_str(), nullptr, 0, nullptr)),
        CGCharPtr(g_content_type_guess(nullptr, pData, data.size(), nullptr)),
    };
    for (const CGCharPtr& type : types)
        if (!MayOpenType({type.get(), g_content_type_can_be_executable(type.get()) != FALSE}))
            return false;
    return true;
}

struct CGVariantDeleter {
    void operator()(GVariant* p) const { g_variant_unref(p); }
};
using CGVariantPtr = std::unique_ptr<GVariant, CGVariantDeleter>;

struct CShowRequest {
    std::string strPath;
    std::function<void(const std::string&)> failed;
};

// No file manager: the folder itself, to the desktop's program for folders.
void OpenFolder(const CShowRequest& request) {
    const CGCharPtr dir(g_path_get_dirname(request.strPath.c_str()));
    const CGCharPtr uri(g_filename_to_uri(dir.get(), nullptr, nullptr));
    CGErrorPtr error;
    if (uri &&
        g_app_info_launch_default_for_uri(uri.get(), UserLaunchContext().get(), CGErrorOut(error)))
        return;
    g_debug("no program shows the folder %s: %s", dir.get(), error ? error->message : "");
    request.failed(ShowFolderFailureText(dir.get()));
}

void OnShowItemsDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CShowRequest> request(static_cast<CShowRequest*>(data));
    CGErrorPtr error;
    const CGVariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, CGErrorOut(error)));
    if (reply)
        return;
    g_debug("the file manager did not show %s: %s", request->strPath.c_str(),
            error ? error->message : "");
    OpenFolder(*request);
}

void OnSessionBus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CShowRequest> request(static_cast<CShowRequest*>(data));
    CGErrorPtr error;
    CGObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, CGErrorOut(error)));
    if (!bus) {
        g_debug("no session bus: %s", error ? error->message : "");
        OpenFolder(*request);
        return;
    }
    const CGCharPtr uri(g_filename_to_uri(request->strPath.c_str(), nullptr, nullptr));
    const char* uris[] = {uri ? uri.get() : "", nullptr};
    g_dbus_connection_call(bus.get(), kFileManagerName, kFileManagerPath, kFileManagerName,
                           "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, OnShowItemsDone,
                           request.release());
}

} // namespace

std::optional<COpenFailure> OpenDownloadedFile(const std::string& path) {
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!fd.IsValid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return COpenFailure::missing;
    std::string data(kSniffBytes, '\0');
    const ssize_t nRead = ::read(fd.Get(), data.data(), data.size());
    data.resize(nRead > 0 ? static_cast<size_t>(nRead) : 0);

    const CGCharPtr name(g_path_get_basename(path.c_str()));
    const CGCharPtr type(g_content_type_guess(
        name.get(), reinterpret_cast<const guchar*>(data.data()), data.size(), nullptr));
    if (!IsSafeToHandOver(name.get(), data, type.get())) {
        g_debug("not handing over %s (%s): it could run code", path.c_str(), type.get());
        return COpenFailure::program;
    }
    CGObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(type.get(), FALSE));
    if (!app)
        return COpenFailure::noHandler;
    CGObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GList files{file.get(), nullptr, nullptr};
    CGErrorPtr error;
    if (!g_app_info_launch(app.get(), &files, UserLaunchContext().get(), CGErrorOut(error))) {
        g_debug("%s did not start for %s: %s", g_app_info_get_id(app.get()), path.c_str(),
                error ? error->message : "");
        return COpenFailure::launch;
    }
    return std::nullopt;
}

void ShowInFolder(const std::string& path, std::function<void(const std::string&)> failed) {
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, OnSessionBus, new CShowRequest{path, std::move(failed)});
}

} // namespace browser
