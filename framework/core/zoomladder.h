// The steps a page's zoom moves through, in percent.
#pragma once

#include <span>

inline constexpr int AFX_ZOOM_DEFAULT = 100;

// 30 % to 300 %, as browsers step.
std::span<const int> AfxZoomLadder();

// The next step up or down from any level; the ends stay where they are.
int AfxZoomIn(int nPercent);
int AfxZoomOut(int nPercent);

// A level read back from the profile: within the ladder's range it stands,
// otherwise 100 %.
int AfxValidZoom(int nPercent);
