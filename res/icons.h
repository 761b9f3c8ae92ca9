// The program's icons, as PNG images at the sizes it shows them.
#pragma once

#include "../framework/core/resources.h"

#include <span>

extern const std::span<const CIconImage> g_appIcon;
extern const std::span<const CIconImage> g_spareIcon;
