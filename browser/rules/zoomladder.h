// The steps a page's zoom moves through, in percent.
#pragma once

#include <span>

namespace browser {

inline constexpr int kZoomDefault = 100;

// 30 % to 300 %, as browsers step.
std::span<const int> ZoomLadder();

// The next step up or down from any level; the ends stay where they are.
int ZoomIn(int nPercent);
int ZoomOut(int nPercent);

// A level read back from the profile: within the ladder's range it stands,
// otherwise 100 %.
int ValidZoom(int nPercent);

} // namespace browser
