// A file on disk. Failures raise CFileException: opening names the file as
// given, writing names its full path, asking the length or reading names no
// file.
#pragma once

#include "afxtypes.h"
#include "fileexception.h"
#include "uniquefd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };

    CFile() = default;
    // Opens or throws.
    CFile(std::string_view fileName, UINT nOpenFlags);

    // Opens; on failure fills *pError (when given) and returns false.
    bool Open(std::string_view fileName, UINT nOpenFlags, CFileException* pError = nullptr);
    void Close();

    UINT Read(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nCount);
    uint64_t GetLength() const;

    bool IsOpen() const { return m_hFile.IsValid(); }

    // The system calls that move bytes, replaceable so tests can make a
    // device fail part-way.
    using WriteFn = ssize_t (*)(int fd, const void* buf, size_t count);
    static WriteFn s_pfnWrite;

private:
    CUniqueFd m_hFile;
    std::string m_strFileName; // full path
};

// The absolute form of a path, relative ones taken from the current directory.
std::string AfxFullPath(std::string_view path);

// The name under which a file is shown: its last component.
std::string AfxGetFileTitle(std::string_view path);

// The full path of the file that path names once its links are followed
// (the last component only, as often as it is a link; a link to nothing
// gives the path it points to). Throws CFileException for a loop of links.
std::string AfxResolveLinks(std::string_view path);

// Replaces the file at path with exactly these bytes: they are written to a
// new file in the same directory which then takes the old one's place, so
// a failure at any point leaves the old file as it was. A link is followed:
// the file it points to is replaced (or made, when it points to nothing)
// and the link stays. A directory, pipe, socket or device is not replaced. Throws
// CFileException: naming the file as given when the new file cannot be
// made, its full path when writing or replacing fails.
void AfxReplaceFile(std::string_view path, std::string_view bytes);
