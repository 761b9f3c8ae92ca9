#include "browser/rules/setaside.h"

#include "framework/core/gptr.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {
// How many free names are tried after the dated one.
constexpr int kMaxNames = 100;

// Renames without replacing: 0, or the errno (EEXIST when to is taken).
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without it: a link to the new name, then the old one goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    unlink(from.c_str());
    return 0;
}
} // namespace

std::string SetAsideFile(const std::string& path, std::span<const char* const> companionSuffixes) {
    CGDateTimePtr now(g_date_time_new_now_local());
    CGCharPtr stamp(g_date_time_format(now.get(), "%Y%m%d-%H%M%S"));
    const std::string base = path + ".damaged-" + stamp.get();
    std::string target;
    for (int n = 0; n < kMaxNames && target.empty(); ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        const int err = MoveNoReplace(path, name);
        if (err == 0)
            target = name;
        else if (err != EEXIST)
            break;
    }
    if (target.empty())
        return "";
    for (const char* suffix : companionSuffixes) {
        const std::string companion = path + suffix;
        struct stat st {};
        if (lstat(companion.c_str(), &st) != 0)
            continue;
        if (MoveNoReplace(companion, target + suffix) != 0)
            return "";
    }
    return target;
}

} // namespace browser
