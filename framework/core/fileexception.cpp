#include "fileexception.h"

#include "afxres.h"
#include "resources.h"

#include <cerrno>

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
    default:
        return AFX_IDP_FILE_GENERIC;
    }
}

std::string CFileException::GetErrorMessage() const {
    const std::string name =
        m_strFileName.empty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : m_strFileName;
    return AfxFormatString1(AfxLoadString(GetPromptId()), name);
}
