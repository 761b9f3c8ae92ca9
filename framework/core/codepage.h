// Text in the Simplified Chinese code page 936 (GBK), where bytes leave the
// program; inside it all text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Nothing when the text holds a character that code page 936 lacks.
std::optional<std::string> AfxToCodePage936(std::string_view utf8);

// Bytes that are not valid code page 936 come out as U+FFFD.
std::string AfxFromCodePage936(std::string_view bytes);

// The length of the longest prefix of at most nMaxBytes code page 936 bytes
// that does not end inside a double-byte character.
size_t AfxCodePage936Prefix(std::string_view bytes, size_t nMaxBytes);
