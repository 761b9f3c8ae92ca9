// Downloaded files handed to the desktop: "打开" gives a file to the
// desktop's program for its type, "打开所在文件夹" shows it in the file
// manager. Programs started so get the user's own environment.
#pragma once

#include "browser/rules/downloadtexts.h"

#include <functional>
#include <optional>
#include <string>

namespace browser {

// Hands the file at PATH to the desktop's default program for its type,
// unless it is one that could run code (rules/downloadopen); says why when
// it did not.
std::optional<COpenFailure> OpenDownloadedFile(const std::string& path);

// Asks the file manager (org.freedesktop.FileManager1 on the session bus)
// to show the file; where none answers, the folder goes to the desktop's
// program for folders. When neither could be reached, FAILED is called
// (later) with the message to show.
void ShowInFolder(const std::string& path, std::function<void(const std::string&)> failed);

} // namespace browser
