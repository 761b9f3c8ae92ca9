// Addresses a page or a person hands the browser: what a page asks to open
// in a new window or to navigate to, what is typed as the home page, and
// how a window shows where a page comes from. The input is one address.
//   - a new window opens only for http, https, about:blank or nothing; the
//     mail program only for mailto; a navigation the engine takes is never
//     script;
//   - a home address accepted is loaded as http, https or about:blank,
//     never as script, data or a local file, and completing it twice
//     changes nothing;
//   - the parts a window shows put the address together again but for a
//     user name, and the host never holds one.
#include "browser/rules/address.h"
#include "browser/rules/pagesecurity.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return out;
}

// As a URL parser reads it: C0 controls and spaces around it gone, tabs and
// line breaks inside it dropped.
std::string Parsed(std::string_view s) {
    auto isC0OrSpace = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!s.empty() && isC0OrSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isC0OrSpace(s.back()))
        s.remove_suffix(1);
    std::string out;
    for (char c : s) {
        if (c != '\t' && c != '\n' && c != '\r')
            out += c;
    }
    return Lower(out);
}

bool StartsWithAny(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [s](std::string_view p) { return s.starts_with(p); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const std::string lower = Lower(address);

    switch (browser::ClassifyWindowRequest(address)) {
    case browser::CWindowRequestTarget::popup:
        FUZZ_CHECK(address.empty() || StartsWithAny(lower, {"http:", "https:", "about:blank"}));
        break;
    case browser::CWindowRequestTarget::document: {
        // Only a PDF or a picture from a data: address (no opener here to
        // own a blob:), never a page, a script or an SVG.
        const std::string parsed = Parsed(address);
        FUZZ_CHECK(parsed.starts_with("data:"));
        FUZZ_CHECK(!StartsWithAny(
            parsed, {"data:text/", "data:application/xhtml", "data:image/svg", "data:,"}));
        break;
    }
    case browser::CWindowRequestTarget::mailHandler:
        FUZZ_CHECK(lower.starts_with("mailto:"));
        break;
    case browser::CWindowRequestTarget::refused:
        FUZZ_CHECK(!address.empty());
        break;
    }

    const browser::CNavigationTarget navigation = browser::ClassifyNavigation(address);
    FUZZ_CHECK(navigation != browser::CNavigationTarget::engine ||
               !lower.starts_with("javascript:"));
    FUZZ_CHECK((navigation == browser::CNavigationTarget::mailHandler) ==
               lower.starts_with("mailto:"));

    const std::string completed = browser::CompleteAddress(address);
    FUZZ_CHECK(browser::CompleteAddress(completed) == completed);
    if (browser::IsNavigableHomeAddress(address)) {
        const std::string loaded = Parsed(completed);
        FUZZ_CHECK(loaded.empty() || StartsWithAny(loaded, {"http:", "https:", "about:blank"}));
    }

    const browser::CAddressParts parts = browser::SplitAddress(address);
    FUZZ_CHECK(parts.strHost.find('@') == std::string::npos);
    FUZZ_CHECK(parts.strHost.find('/') == std::string::npos);
    return 0;
}
