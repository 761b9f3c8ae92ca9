// The command line and the caption, from any arguments. The input, split at
// NUL bytes, gives the arguments after the program's name (at most four);
// the first argument is also a page title for the caption. The current
// directory holds a file, a link to it, a link to nothing and a link to
// itself, so that document paths meet every kind of link.
//   - "--help" / "--version" alone ask for information, nothing else does;
//   - a first argument that names a path (in quotes or not; quotes around
//     nothing name none) opens that document by an absolute path,
//     the same one the path resolves to on its own and with quotes around
//     it; resolving again changes nothing; a link to a file becomes the file;
//   - a caption is at most 515 bytes, ends in " - <window title>", shows a
//     title that fits whole and cuts one that does not at a character
//     boundary with "…", and is valid UTF-8 when the title is.
#include "framework/core/caption.h"
#include "framework/core/cmdline.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path g_dir;

bool IsQuoted(std::string_view s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

void CheckCaption(const std::string& title, const std::string& window) {
    const std::string tail = " - " + window;
    const std::string caption = AfxComposeCaption(title, window);
    FUZZ_CHECK(caption.size() <= AFX_MAX_CAPTION_BYTES);
    FUZZ_CHECK(caption.ends_with(tail));
    if (title.size() + tail.size() <= AFX_MAX_CAPTION_BYTES) {
        FUZZ_CHECK(caption == title + tail);
    } else {
        const std::string_view head =
            std::string_view(caption).substr(0, caption.size() - tail.size());
        FUZZ_CHECK(head.ends_with("…"));
        FUZZ_CHECK(title.starts_with(head.substr(0, head.size() - 3)));
    }
    if (fuzz::IsUtf8(title) && fuzz::IsUtf8(window)) {
        FUZZ_CHECK(fuzz::IsUtf8(caption));
        // Cut at the last whole character that fits: at most 3 bytes are lost.
        if (title.size() + tail.size() > AFX_MAX_CAPTION_BYTES)
            FUZZ_CHECK(caption.size() + 3 >= AFX_MAX_CAPTION_BYTES);
    }
}

void CheckDocumentPath(const std::string& arg, const std::string& resolved) {
    FUZZ_CHECK(!resolved.empty() && resolved.front() == '/');
    FUZZ_CHECK(AfxResolveDocumentPath(resolved) == resolved);
    if (!IsQuoted(arg))
        FUZZ_CHECK(AfxResolveDocumentPath("\"" + arg + "\"") == resolved);
    std::error_code ec;
    // A link is replaced by what it leads to, when that exists.
    if (fs::is_symlink(resolved, ec))
        FUZZ_CHECK(!fs::exists(resolved, ec));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = fuzz::EnterScratchDir();
    fuzz::PutFile("page.htm", "<p>");
    fs::create_directory("sub");
    fs::create_symlink("page.htm", "link.htm");
    fs::create_symlink("sub", "dirlink");
    fs::create_symlink("missing.htm", "dangling");
    fs::create_symlink("loop", "loop");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"trelvane"};
    for (size_t start = 0; start <= input.size() && args.size() < 5;) {
        const size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    if (input.empty())
        args.resize(1);
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());

    const CInfoRequest request = AfxGetInfoRequest(argc, argv.data());
    const CInfoRequest expected = argc != 2                ? CInfoRequest::none
                                  : args[1] == "--help"    ? CInfoRequest::help
                                  : args[1] == "--version" ? CInfoRequest::version
                                                           : CInfoRequest::none;
    FUZZ_CHECK(request == expected);

    // A path in quotes stands for the path itself; quotes around nothing,
    // like nothing at all, ask for a new document.
    CCommandLineInfo info;
    info.ParseCommandLine(argc, argv.data());
    const std::string_view path =
        argc > 1 ? (IsQuoted(args[1]) ? std::string_view(args[1]).substr(1, args[1].size() - 2)
                                      : std::string_view(args[1]))
                 : std::string_view();
    if (!path.empty()) {
        FUZZ_CHECK(info.m_nShellCommand == CCommandLineInfo::fileOpen);
        FUZZ_CHECK(info.m_strFileName == AfxResolveDocumentPath(args[1]));
        CheckDocumentPath(args[1], info.m_strFileName);
        if (args[1] == "link.htm" || args[1] == "\"link.htm\"")
            FUZZ_CHECK(info.m_strFileName == (g_dir / "page.htm").string());
    } else {
        FUZZ_CHECK(info.m_nShellCommand == CCommandLineInfo::fileNew);
        FUZZ_CHECK(info.m_strFileName.empty());
    }

    if (argc > 1) {
        CheckCaption(args[1], "Trelvane");
        if (argc > 2 && args[2].size() <= 100)
            CheckCaption(args[1], args[2]);
    }
    return 0;
}
