// File errors, one cause each, with the framework's message texts.
#pragma once

#include "afxtypes.h"

#include <string>
#include <string_view>

class CFileException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // What stands at the path is not a file to read or write.
        notRegularFile, // a pipe or a socket
        deviceFile,     // a character or block device
    };

    CFileException(int cause = none, int lOsError = 0, std::string_view fileName = {})
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName) {}

    int m_cause;
    int m_lOsError;            // errno, or 0
    std::string m_strFileName; // empty: the file is not named

    // The cause for a system error number.
    static int OsErrorToException(int nErrno);
    // The cause for what a path names (st_mode of stat): none for a regular
    // file, accessDenied for a directory (which cannot be opened as a file),
    // deviceFile or notRegularFile for the rest.
    static int FileTypeToException(unsigned int nMode);
    [[noreturn]] static void ThrowOsError(int nErrno, std::string_view fileName = {});
    [[noreturn]] static void Throw(int cause, std::string_view fileName = {});

    // The string id of the text for this cause.
    UINT GetPromptId() const;
    // The text for this cause with the file name (or the unnamed-file text)
    // in place of "%1"; a name longer than any real path shows its
    // beginning and end around "…".
    std::string GetErrorMessage() const;
};
