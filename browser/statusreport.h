// A short message in the status bar of the window a page is in.
#pragma once

#include <functional>
#include <string>

namespace browser {

using CStatusReport = std::function<void(const std::string&)>;

} // namespace browser
