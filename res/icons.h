// The program's icons as SVG text.
#pragma once

#include <string_view>

extern const std::string_view g_svgAppIcon;
extern const std::string_view g_svgSpareIcon;
