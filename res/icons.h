// The program's icons, as PNG images at a few sizes.
#pragma once

#include "../framework/core/resources.h"

#include <span>

extern const std::span<const CIconImage> g_appIcon;
extern const std::span<const CIconImage> g_spareIcon;
