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
    };

    CFileException(int cause = none, int lOsError = 0, std::string_view fileName = {})
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName) {}

    int m_cause;
    int m_lOsError;            // errno, or 0
    std::string m_strFileName; // empty: the file is not named

    // The cause for a system error number.
    static int OsErrorToException(int nErrno);
    [[noreturn]] static void ThrowOsError(int nErrno, std::string_view fileName = {});
    [[noreturn]] static void Throw(int cause, std::string_view fileName = {});

    // The string id of the text for this cause.
    UINT GetPromptId() const;
    // The text for this cause with the file name (or the unnamed-file text)
    // in place of "%1".
    std::string GetErrorMessage() const;
};
