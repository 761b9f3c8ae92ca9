// The framework's standard Simplified Chinese texts.
#pragma once

#include "resources.h"

std::span<const CStringResource> AfxStandardStrings();
