// Code page 936 conversion on any input. The first byte is the byte limit
// for the prefix; the rest is the text, taken both as code page 936 bytes
// and as UTF-8.
//   - the prefix is at most the limit, ends on a character boundary, and is
//     the longest such one;
//   - bytes decode to valid UTF-8, one character per unit (a double-byte
//     character, a single byte, or a bad byte shown as U+FFFD), and a prefix
//     decodes to a prefix of the whole;
//   - UTF-8 text that the code page holds comes back unchanged after a round
//     trip; text that is not UTF-8 converts to nothing.
#include "framework/core/codepage.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsLead(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x81 && u <= 0xFE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t nMax = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Where the units of the bytes start, read independently of the code
    // under test: a lead byte and the byte after it, or one byte.
    std::vector<size_t> starts;
    for (size_t i = 0; i < bytes.size(); i += IsLead(bytes[i]) ? 2 : 1)
        starts.push_back(i);

    const size_t p = AfxCodePage936Prefix(bytes, nMax);
    FUZZ_CHECK(p <= nMax);
    FUZZ_CHECK(p <= bytes.size());
    const bool bBoundary =
        p == bytes.size() || std::find(starts.begin(), starts.end(), p) != starts.end();
    FUZZ_CHECK(bBoundary);
    if (p < bytes.size())
        FUZZ_CHECK(p + (IsLead(bytes[p]) ? 2 : 1) > nMax); // the next character does not fit

    const std::string text = AfxFromCodePage936(bytes);
    FUZZ_CHECK(fuzz::IsUtf8(text));
    FUZZ_CHECK(fuzz::Utf8Length(text) == starts.size());
    FUZZ_CHECK(text.starts_with(AfxFromCodePage936(bytes.substr(0, p))));

    const auto encoded = AfxToCodePage936(bytes);
    if (!fuzz::IsUtf8(bytes)) {
        FUZZ_CHECK(!encoded);
    } else if (encoded) {
        FUZZ_CHECK(AfxFromCodePage936(*encoded) == bytes);
        FUZZ_CHECK(AfxToCodePage936(AfxFromCodePage936(*encoded)) == encoded);
    }
    return 0;
}
