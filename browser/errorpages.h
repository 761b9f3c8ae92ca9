// Pages the view shows in place of a page that could not be shown.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// The page shown when the process that showed uri has stopped.
std::string ProcessStoppedPage(std::string_view uri, bool bOutOfMemory);

// The page shown when uri could not be loaded; detail is the engine's
// own description of what went wrong.
std::string LoadFailedPage(std::string_view uri, std::string_view detail);

// The page shown when the site's certificate is not trusted.
std::string UntrustedCertificatePage(std::string_view uri);

} // namespace browser
