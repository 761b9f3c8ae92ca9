#include "browser/rules/zoomladder.h"

#include <algorithm>
#include <array>

namespace browser {

namespace {
constexpr std::array kLadder{30, 50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
} // namespace

std::span<const int> ZoomLadder() {
    return kLadder;
}

int ZoomIn(int nPercent) {
    const auto it = std::upper_bound(kLadder.begin(), kLadder.end(), nPercent);
    return it == kLadder.end() ? kLadder.back() : *it;
}

int ZoomOut(int nPercent) {
    const auto it = std::lower_bound(kLadder.begin(), kLadder.end(), nPercent);
    return it == kLadder.begin() ? kLadder.front() : *(it - 1);
}

int ValidZoom(int nPercent) {
    return nPercent >= kLadder.front() && nPercent <= kLadder.back() ? nPercent : kZoomDefault;
}

} // namespace browser
