// The one notice in the main window for addresses other programs asked to
// open beyond what the running browser opens by itself (rules/forwardedopen):
// a box that blocks nothing, listing them, with 全部打开 and 忽略. More
// addresses while it is up join its list.
#pragma once

#include <string>
#include <vector>

namespace browser {

// The addresses of one call join the notice at once.
void HoldForwardedAddresses(std::vector<std::string> addresses);

} // namespace browser
