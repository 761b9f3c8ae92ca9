// A damaged file of the user's set aside under a dated name, never deleted
// and never replacing one set aside before, so that a fresh file can take
// its place and the old one stays for the user to look at.
#pragma once

#include <span>
#include <string>

namespace browser {

// Renames PATH to "<PATH>.damaged-<date>-<time>" (the first such name that
// is free, with "-1", "-2"... after it when one is taken), and each file
// "<PATH><suffix>" there is for the companion suffixes to the new name
// with the same suffix. Returns the new name, or "" when PATH is not there
// or could not be moved whole.
std::string SetAsideFile(const std::string& path,
                         std::span<const char* const> companionSuffixes = {});

} // namespace browser
