// Where UTF-8 text may be cut without splitting a character.
#pragma once

#include <string>
#include <string_view>

// The largest place at or before n where s may be cut: the start of a
// character, or its end.
inline size_t AfxUtf8Boundary(std::string_view s, size_t n) {
    if (n >= s.size())
        return s.size();
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// s as it is when it has at most nMaxBytes, otherwise its first whole
// characters within nMaxBytes followed by "…".
inline std::string AfxUtf8Shortened(std::string_view s, size_t nMaxBytes) {
    if (s.size() <= nMaxBytes)
        return std::string(s);
    return std::string(s.substr(0, AfxUtf8Boundary(s, nMaxBytes))) + "…";
}
