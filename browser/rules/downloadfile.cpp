#include "browser/rules/downloadfile.h"

#include "browser/rules/downloadname.h"
#include "framework/core/gptr.h"
#include "framework/core/uniquefd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace browser {

namespace {

// What the engine adds to a download's destination for the file it writes
// until the download is complete.
constexpr std::string_view kEngineSuffix = ".wkdownload";
constexpr std::string_view kTemporarySuffix = ".part";
// The random part g_mkstemp puts in place of "XXXXXX".
constexpr size_t kRandomLength = 6;

// Locks the file for as long as fd is open; false when another holds it.
bool LockExclusive(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string InDir(std::string_view dir, std::string_view name) {
    CGCharPtr path(g_build_filename(std::string(dir).c_str(), std::string(name).c_str(), nullptr));
    return path.get();
}

// One try at giving the file the name: 0, or the errno (EEXIST when the
// name is taken).
int MoveNoReplace(const std::string& from, const std::string& to, CNoReplaceMove method) {
    switch (method) {
    case CNoReplaceMove::rename:
        return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0
                   ? 0
                   : errno;
    case CNoReplaceMove::link:
        if (::link(from.c_str(), to.c_str()) != 0)
            return errno;
        ::unlink(from.c_str()); // the file keeps its new name either way
        return 0;
    case CNoReplaceMove::claim: {
        // Only a name made here, and so our own, is renamed over.
        CUniqueFd fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.IsValid())
            return errno;
        fd.Reset();
        if (::rename(from.c_str(), to.c_str()) != 0) {
            const int err = errno;
            ::unlink(to.c_str());
            return err;
        }
        return 0;
    }
    }
    return EINVAL;
}

// The file system cannot do this kind of move at all.
bool Unsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

} // namespace

std::string DownloadDirectory(bool bMake) {
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    std::string path = dir && *dir ? dir : g_get_home_dir();
    if (bMake)
        g_mkdir_with_parents(path.c_str(), 0755);
    return path;
}

CDownloadFileResult CreateTemporaryDownload(std::string_view dir, std::string_view name) {
    std::string tmpl = InDir(dir, std::string(name) + ".XXXXXX.part");
    CUniqueFd fd(g_mkstemp_full(tmpl.data(), O_RDWR | O_CLOEXEC, 0666));
    if (!fd.IsValid())
        return {{}, errno, {}};
    LockExclusive(fd.Get()); // new and ours: nobody else can hold it
    return {tmpl, 0, std::move(fd)};
}

CDownloadFileResult MoveToFreeName(std::string_view tempPath, std::string_view dir,
                                   std::string_view name, CNoReplaceMove method, int nMaxTries) {
    const std::string from(tempPath);
    int err = EEXIST;
    for (int n = 0; n < nMaxTries; ++n) {
        const std::string to = InDir(dir, NumberedDownloadName(name, n));
        err = MoveNoReplace(from, to, method);
        // A file system without the better kind of move: try the next.
        while (err != 0 && err != EEXIST && Unsupported(err) && method != CNoReplaceMove::claim) {
            method =
                method == CNoReplaceMove::rename ? CNoReplaceMove::link : CNoReplaceMove::claim;
            err = MoveNoReplace(from, to, method);
        }
        if (err == 0)
            return {to, 0, {}};
        if (err != EEXIST)
            break;
    }
    return {{}, err, {}};
}

int ProbeWritable(std::string_view dir, uint64_t nBytes) {
    std::string probe = InDir(dir, ".trelvane-XXXXXX");
    CUniqueFd fd(g_mkstemp_full(probe.data(), O_RDWR | O_CLOEXEC, 0600));
    if (!fd.IsValid())
        return errno;
    ::unlink(probe.c_str());
    // Room for what is still to come, asked of the file system itself (a
    // quota counts too); capped, so a huge download does not wait on it.
    const off_t nWanted = static_cast<off_t>(std::min<uint64_t>(nBytes, 64u << 20));
    if (nWanted > 0) {
        const int err = ::posix_fallocate(fd.Get(), 0, nWanted);
        if (err == ENOSPC || err == EDQUOT || err == EFBIG || err == EIO)
            return err;
    }
    struct statvfs fs {};
    if (::fstatvfs(fd.Get(), &fs) == 0 &&
        (fs.f_bavail == 0 || static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize < nBytes))
        return ENOSPC;
    return 0;
}

bool IsTemporaryDownloadName(std::string_view name) {
    if (name.ends_with(kEngineSuffix))
        name.remove_suffix(kEngineSuffix.size());
    if (!name.ends_with(kTemporarySuffix))
        return false;
    name.remove_suffix(kTemporarySuffix.size());
    // At least one character of the name, a dot, then the random part.
    if (name.size() < kRandomLength + 2 || name[name.size() - kRandomLength - 1] != '.')
        return false;
    return std::all_of(name.end() - kRandomLength, name.end(),
                       [](char c) { return g_ascii_isalnum(c); });
}

std::string UnlikeTemporaryDownloadName(std::string name) {
    if (!IsTemporaryDownloadName(name))
        return name;
    std::string_view stem = name;
    if (stem.ends_with(kEngineSuffix))
        stem.remove_suffix(kEngineSuffix.size());
    stem.remove_suffix(kTemporarySuffix.size());
    name[stem.size() - kRandomLength - 1] = '_';
    return name;
}

std::vector<std::string> RemoveDownloadLeftovers(std::string_view dir) {
    std::vector<std::string> removed;
    const std::string folder(dir);
    GDir* pDir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!pDir)
        return removed;
    std::vector<std::string> names;
    while (const char* name = g_dir_read_name(pDir))
        if (IsTemporaryDownloadName(name))
            names.emplace_back(name);
    g_dir_close(pDir);

    auto isRegular = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    for (const std::string& name : names) {
        if (name.ends_with(kEngineSuffix))
            continue; // goes with its own file, below
        const std::string path = InDir(dir, name);
        const std::string engineFile = path + std::string(kEngineSuffix);
        CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // A running download, here or in another instance, holds it locked.
        if (!fd.IsValid() || !isRegular(path) || !LockExclusive(fd.Get()))
            continue;
        for (const std::string& file : {path, engineFile})
            if (isRegular(file) && ::unlink(file.c_str()) == 0)
                removed.push_back(file);
    }
    // The engine's file whose own is gone: nothing of a running download.
    for (const std::string& name : names) {
        if (!name.ends_with(kEngineSuffix))
            continue;
        const std::string path = InDir(dir, name);
        const std::string own = path.substr(0, path.size() - kEngineSuffix.size());
        struct stat st {};
        if (::lstat(own.c_str(), &st) != 0 && errno == ENOENT && isRegular(path) &&
            ::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    return removed;
}

} // namespace browser
