// The text of a frame's caption.
#pragma once

#include <string>
#include <string_view>

inline constexpr size_t AFX_MAX_CAPTION_BYTES = 515;

// "<document title> - <window title>", at most nMaxBytes bytes: a document
// title too long for that is cut at a character boundary and ends in "…".
std::string AfxComposeCaption(std::string_view docTitle, std::string_view windowTitle,
                              size_t nMaxBytes = AFX_MAX_CAPTION_BYTES);
