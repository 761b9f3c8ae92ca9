#include "caption.h"

#include "utf8cut.h"

namespace {
constexpr std::string_view kSeparator = " - ";
constexpr std::string_view kEllipsis = "…";
} // namespace

std::string AfxComposeCaption(std::string_view docTitle, std::string_view windowTitle,
                              size_t nMaxBytes) {
    const size_t fixed = kSeparator.size() + windowTitle.size();
    if (fixed + docTitle.size() > nMaxBytes) {
        const size_t room =
            nMaxBytes > fixed + kEllipsis.size() ? nMaxBytes - fixed - kEllipsis.size() : 0;
        std::string cut(docTitle.substr(0, AfxUtf8Boundary(docTitle, room)));
        cut += kEllipsis;
        return cut.append(kSeparator).append(windowTitle);
    }
    std::string caption(docTitle);
    return caption.append(kSeparator).append(windowTitle);
}
