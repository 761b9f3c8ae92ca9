#include "fileexception.h"

#include "afxres.h"
#include "resources.h"

#include <cerrno>
#include <sys/stat.h>

int CFileException::OsErrorToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
        return hardIO;
    case ETXTBSY:
    case EBUSY:
        return sharingViolation;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

int CFileException::FileTypeToException(unsigned int nMode) {
    if (S_ISREG(nMode))
        return none;
    if (S_ISDIR(nMode))
        return accessDenied;
    if (S_ISCHR(nMode) || S_ISBLK(nMode))
        return deviceFile;
    return notRegularFile;
}

void CFileException::ThrowOsError(int nErrno, std::string_view fileName) {
    throw CFileException(OsErrorToException(nErrno), nErrno, fileName);
}

void CFileException::Throw(int cause, std::string_view fileName) {
    throw CFileException(cause, 0, fileName);
}

UINT CFileException::GetPromptId() const {
    switch (m_cause) {
    case none:
        return AFX_IDP_FILE_NONE;
    case fileNotFound:
        return AFX_IDP_FILE_NOT_FOUND;
    case badPath:
        return AFX_IDP_FILE_BAD_PATH;
    case tooManyOpenFiles:
        return AFX_IDP_FILE_TOO_MANY_OPEN;
    case accessDenied:
        return AFX_IDP_FILE_ACCESS_DENIED;
    case invalidFile:
        return AFX_IDP_FILE_INVALID_FILE;
    case removeCurrentDir:
        return AFX_IDP_FILE_REMOVE_CURRENT;
    case directoryFull:
        return AFX_IDP_FILE_DIR_FULL;
    case badSeek:
        return AFX_IDP_FILE_BAD_SEEK;
    case hardIO:
        return AFX_IDP_FILE_HARD_IO;
    case sharingViolation:
        return AFX_IDP_FILE_SHARING;
    case lockViolation:
        return AFX_IDP_FILE_LOCKING;
    case diskFull:
        return AFX_IDP_FILE_DISKFULL;
    case endOfFile:
        return AFX_IDP_FILE_EOF;
    case notRegularFile:
        return AFX_IDP_FILE_NOT_REGULAR;
    case deviceFile:
        return AFX_IDP_FILE_DEVICE;
    default:
        return AFX_IDP_FILE_GENERIC;
    }
}

namespace {

// A name longer than any real path is shown by its beginning and its end,
// so that the text around it (what went wrong) still reads.
constexpr size_t kShownNameHead = 160; // characters
constexpr size_t kShownNameTail = 80;

// Where the character after the first n characters of the UTF-8 text
// begins, counted from the front (or, bFromEnd, the last n from the back).
size_t CharBoundary(std::string_view s, size_t n, bool bFromEnd) {
    auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    if (!bFromEnd) {
        size_t i = 0;
        for (size_t chars = 0; i < s.size(); ++i) {
            if (isLead(s[i]) && chars++ == n)
                break;
        }
        return i;
    }
    size_t i = s.size();
    for (size_t chars = 0; i > 0 && chars < n;) {
        --i;
        if (isLead(s[i]))
            ++chars;
    }
    return i;
}

std::string ShownName(const std::string& name) {
    const size_t head = CharBoundary(name, kShownNameHead, false);
    const size_t tail = CharBoundary(name, kShownNameTail, true);
    if (head >= tail)
        return name;
    return name.substr(0, head) + "…" + name.substr(tail);
}

} // namespace

std::string CFileException::GetErrorMessage() const {
    const std::string name =
        m_strFileName.empty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : ShownName(m_strFileName);
    return AfxFormatString1(AfxLoadString(GetPromptId()), name);
}
