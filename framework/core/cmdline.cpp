#include "cmdline.h"

#include "file.h"

#include <filesystem>

std::string AfxResolveDocumentPath(std::string_view arg) {
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"')
        arg = arg.substr(1, arg.size() - 2);
    std::string full = AfxFullPath(arg);
    std::error_code ec;
    if (std::filesystem::is_symlink(full, ec)) {
        auto target = std::filesystem::canonical(full, ec);
        if (!ec)
            return target.string();
    }
    return full;
}

void CCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    // Quotes around nothing, like nothing at all, name no document.
    const std::string_view arg = argc > 1 ? argv[1] : "";
    const bool bQuoted = arg.size() >= 2 && arg.front() == '"' && arg.back() == '"';
    if (arg.size() > (bQuoted ? 2u : 0u)) {
        m_nShellCommand = fileOpen;
        m_strFileName = AfxResolveDocumentPath(arg);
    } else {
        m_nShellCommand = fileNew;
        m_strFileName.clear();
    }
}

CInfoRequest AfxGetInfoRequest(int argc, const char* const* argv) {
    if (argc != 2)
        return CInfoRequest::none;
    const std::string_view arg = argv[1];
    if (arg == "--help")
        return CInfoRequest::help;
    if (arg == "--version")
        return CInfoRequest::version;
    return CInfoRequest::none;
}
