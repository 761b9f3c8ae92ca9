#include "file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::WriteFn CFile::s_pfnWrite = &::write;

namespace {
// A file that is being created cannot be missing: ENOENT then means a
// directory on its path is.
int CreateErrorCause(int openFlags, int err) {
    if ((openFlags & O_CREAT) && err == ENOENT)
        return CFileException::badPath;
    return CFileException::OsErrorToException(err);
}
} // namespace

CFile::CFile(std::string_view fileName, UINT nOpenFlags) {
    CFileException error;
    if (!Open(fileName, nOpenFlags, &error))
        throw error;
}

bool CFile::Open(std::string_view fileName, UINT nOpenFlags, CFileException* pError) {
    Close();
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    const std::string name(fileName);
    // Opened without waiting: a pipe with no writer or a device would block
    // the open itself. Only a regular file is kept; it is then read and
    // written in the ordinary blocking way.
    const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        const int err = errno;
        int cause = CreateErrorCause(flags, err);
        // A device or pipe that refuses to open is named as what it is.
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            cause = CFileException::FileTypeToException(st.st_mode);
        if (pError)
            *pError = CFileException(cause, err, fileName);
        return false;
    }
    m_hFile.Reset(fd);
    // A directory is refused as other systems refuse to open one as a
    // file; a pipe, socket or device is no document.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        m_hFile.Reset();
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(err), err, fileName);
        return false;
    }
    if (const int cause = CFileException::FileTypeToException(st.st_mode);
        cause != CFileException::none) {
        m_hFile.Reset();
        if (pError)
            *pError = CFileException(cause, S_ISDIR(st.st_mode) ? EISDIR : 0, fileName);
        return false;
    }
    if (const int fl = ::fcntl(fd, F_GETFL);
        fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        const int err = errno;
        m_hFile.Reset();
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(err), err, fileName);
        return false;
    }
    m_strFileName = AfxFullPath(fileName);
    return true;
}

void CFile::Close() {
    const int err = m_hFile.Reset();
    if (err != 0)
        CFileException::ThrowOsError(err, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    UINT nRead = 0;
    auto* p = static_cast<char*>(lpBuf);
    while (nRead < nCount) {
        const ssize_t n = ::read(m_hFile.Get(), p + nRead, nCount - nRead);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno);
        }
        if (n == 0)
            break;
        nRead += static_cast<UINT>(n);
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    const auto* p = static_cast<const char*>(lpBuf);
    UINT nWritten = 0;
    while (nWritten < nCount) {
        const ssize_t n = s_pfnWrite(m_hFile.Get(), p + nWritten, nCount - nWritten);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            CFileException::Throw(CFileException::diskFull, m_strFileName);
        nWritten += static_cast<UINT>(n);
    }
}

uint64_t CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_hFile.Get(), &st) != 0)
        CFileException::ThrowOsError(errno);
    return static_cast<uint64_t>(st.st_size);
}

std::string AfxFullPath(std::string_view path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec)
        return std::string(path);
    return full.lexically_normal().string();
}

std::string AfxGetFileTitle(std::string_view path) {
    return std::filesystem::path(path).filename().string();
}

std::string AfxResolveLinks(std::string_view path) {
    std::filesystem::path current(AfxFullPath(path));
    // As many links as the system itself follows in one path.
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current.string();
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec)
            return current.string();
        // Relative to the link's directory, left for the system to walk
        // (".." after a linked directory is not what it looks like).
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    CFileException::ThrowOsError(ELOOP, path);
}

void AfxReplaceFile(std::string_view path, std::string_view bytes) {
    // Through a link the file it points to is replaced, and the link stays.
    const std::string fullPath = AfxResolveLinks(path);
    const std::filesystem::path target(fullPath);
    // Failing to make the new file names the file as given; failing to fill
    // it or put it in place names its full path.
    auto failOpen = [&](int err) { CFileException::ThrowOsError(err, path); };
    // A new file gets the usual permissions; a replaced one keeps its own.
    bool bKeepMode = false;
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(fullPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            failOpen(EISDIR);
        // A pipe, socket or device stays what it is.
        if (const int cause = CFileException::FileTypeToException(st.st_mode);
            cause != CFileException::none)
            throw CFileException(cause, 0, path);
        if (::access(fullPath.c_str(), W_OK) != 0)
            failOpen(errno);
        mode = st.st_mode & 07777;
        bKeepMode = true;
    }

    std::string tmpl =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = g_mkstemp_full(tmpl.data(), O_WRONLY | O_CLOEXEC,
                                  static_cast<gint>(bKeepMode ? 0600 : mode));
    if (fd < 0) {
        const int err = errno;
        throw CFileException(CreateErrorCause(O_CREAT, err), err, path);
    }

    struct Cleanup {
        std::string& name;
        bool armed = true;
        ~Cleanup() {
            if (armed)
                ::unlink(name.c_str());
        }
    } cleanup{tmpl};

    CUniqueFd owned(fd);
    auto fail = [&](int err) { CFileException::ThrowOsError(err, fullPath); };
    if (bKeepMode && ::fchmod(fd, mode) != 0)
        fail(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = CFile::s_pfnWrite(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            fail(ENOSPC);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (const int err = owned.Reset(); err != 0)
        fail(err);
    if (::rename(tmpl.c_str(), fullPath.c_str()) != 0)
        fail(errno);
    cleanup.armed = false;
}
