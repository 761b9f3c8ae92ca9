/*
 * Finds and probes the download folder, creates a temporary file for a download, and moves it to a
 * final name without replacing a file already there. The temporary file must lie on the same file
 * system as the target folder, since neither rename nor link crosses that border. Results carry an
 * errno value, with 0 for success.
 */
#include "downloadfile.h"

#include "downloadname.h"
#include "gptr.h"
#include "uniquefd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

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
        // link refuses an existing target, so testing the name and taking it are one step. For a
        // moment the file has both names.
        if (::link(from.c_str(), to.c_str()) != 0)
            return errno;
        ::unlink(from.c_str()); // the file keeps its new name either way
        return 0;
    // O_EXCL fails with EEXIST on a taken name, so the empty file created here reserves it. The
    // rename then replaces that placeholder, and a failed rename removes it again.
    case CNoReplaceMove::claim: {
        // Only a name made here, and so our own, is renamed over.
        CUniqueFd fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.IsValid())
            return errno;
        fd.Reset();
        if (::rename(from.c_str(), to.c_str()) != 0) {
            // Saved first, because unlink may change errno.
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
    // EPERM is included because link reports it on file systems without hard links.
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EPERM;
}

} // namespace

std::string AfxDownloadDirectory() {
    const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    std::string path = dir && *dir ? dir : g_get_home_dir();
    // The result is not checked; a folder that could not be made shows up when a file is created
    // in it.
    g_mkdir_with_parents(path.c_str(), 0755);
    return path;
}

CDownloadFileResult AfxCreateTemporaryDownload(std::string_view dir, std::string_view name) {
    // g_mkstemp_full overwrites the X's in place, so tmpl then holds the real path. The mode is
    // 0666 less the umask, which the file keeps when it is moved.
    std::string tmpl = InDir(dir, std::string(name) + ".XXXXXX.part");
    CUniqueFd fd(g_mkstemp_full(tmpl.data(), O_RDWR | O_CLOEXEC, 0666));
    if (!fd.IsValid())
        return {{}, errno};
    return {tmpl, 0};
}

CDownloadFileResult AfxMoveToFreeName(std::string_view tempPath, std::string_view dir,
                                      std::string_view name, CNoReplaceMove method, int nMaxTries) {
    const std::string from(tempPath);
    int err = EEXIST;
    // A taken name moves on to the next number, while any other lasting error ends the search. A
    // fallback method stays in force: if rename and link are unsupported at n = 0 and claim finds
    // the name taken, n = 1 starts with claim. Running out of tries returns EEXIST.
    for (int n = 0; n < nMaxTries; ++n) {
        const std::string to = InDir(dir, AfxNumberedDownloadName(name, n));
        err = MoveNoReplace(from, to, method);
        // A file system without the better kind of move: try the next.
        while (err != 0 && err != EEXIST && Unsupported(err) && method != CNoReplaceMove::claim) {
            method =
                method == CNoReplaceMove::rename ? CNoReplaceMove::link : CNoReplaceMove::claim;
            err = MoveNoReplace(from, to, method);
        }
        if (err == 0)
            return {to, 0};
        if (err != EEXIST)
            break;
    }
    return {{}, err};
}

int AfxProbeWritable(std::string_view dir) {
    // A real file is created as the test, and its name is removed at once while the descriptor
    // stays open for fstatvfs. An empty file may fit on a full disk, so zero available blocks
    // still gives ENOSPC; if fstatvfs itself fails, the folder counts as writable.
    std::string probe = InDir(dir, ".trelvane-XXXXXX");
    CUniqueFd fd(g_mkstemp_full(probe.data(), O_RDWR | O_CLOEXEC, 0600));
    if (!fd.IsValid())
        return errno;
    ::unlink(probe.c_str());
    struct statvfs fs {};
    if (::fstatvfs(fd.Get(), &fs) == 0 && fs.f_bavail == 0)
        return ENOSPC;
    return 0;
}
