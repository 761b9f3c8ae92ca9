#include "browser/rules/formsecurity.h"

#include <glib.h>

#include <string>

namespace browser {

namespace {

bool HasScheme(std::string_view uri, std::string_view scheme) {
    return uri.size() > scheme.size() && uri[scheme.size()] == ':' &&
           g_ascii_strncasecmp(std::string(uri.substr(0, scheme.size())).c_str(),
                               std::string(scheme).c_str(), scheme.size()) == 0;
}

} // namespace

bool IsInsecureFormSubmission(std::string_view fromUri, std::string_view toUri) {
    return HasScheme(fromUri, "https") && HasScheme(toUri, "http");
}

} // namespace browser
