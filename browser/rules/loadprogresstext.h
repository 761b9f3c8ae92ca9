// The text the status bar's message pane shows while a page loads.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// "正在打开 <host>……（45%）": the host of the address (the address itself
// when it has none, as for a local file).
std::string LoadProgressText(std::string_view url, double fraction);

} // namespace browser
