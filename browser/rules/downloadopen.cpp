#include "browser/rules/downloadopen.h"

#include "framework/core/gptr.h"

#include <array>

namespace browser {

namespace {

// Run by a program the desktop may have for them, though no type test
// calls them executable.
constexpr std::array<std::string_view, 14> kProgramTypes = {
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/x-java-jnlp-file",
    "application/vnd.appimage",
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-deb",
    "application/x-rpm",
    "application/vnd.flatpak.ref",
};

constexpr std::array<std::string_view, 16> kProgramExtensions = {
    ".desktop", ".sh",  ".bash",     ".run", ".bin", ".exe", ".msi", ".bat",
    ".cmd",     ".com", ".appimage", ".jar", ".py",  ".pl",  ".lnk", ".flatpakref",
};

} // namespace

bool MayOpenType(const CFileType& type) {
    for (std::string_view program : kProgramTypes)
        if (type.type == program)
            return false;
    if (!type.bCanBeExecutable)
        return true;
    return type.type == "text/plain";
}

bool IsProgramName(std::string_view name) {
    const CGCharPtr folded(g_ascii_strdown(name.data(), static_cast<gssize>(name.size())));
    const std::string_view lower(folded.get());
    for (std::string_view ext : kProgramExtensions)
        if (lower.ends_with(ext))
            return true;
    return false;
}

} // namespace browser
