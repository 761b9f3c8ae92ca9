// What the command line asks for: a new document, or one document file.
#pragma once

#include <string>

class CCommandLineInfo {
public:
    enum ShellCommand { fileNew, fileOpen, fileNothing };

    ShellCommand m_nShellCommand = fileNew;
    std::string m_strFileName; // absolute, with links resolved, for fileOpen

    // Takes the first argument as the document's path; later arguments
    // have no meaning and are ignored.
    void ParseCommandLine(int argc, const char* const* argv);
};

// "--help" or "--version" as the only argument asks for information
// instead of starting the program; any other argument is a document path.
enum class CInfoRequest { none, help, version };
CInfoRequest AfxGetInfoRequest(int argc, const char* const* argv);

// A path as the user gave it: surrounding double quotes removed, made
// absolute from the current directory, and a link replaced by the file it
// points to (when that file exists).
std::string AfxResolveDocumentPath(std::string_view arg);
