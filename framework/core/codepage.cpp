#include "codepage.h"

#include "gptr.h"

namespace {
constexpr const char* kCodePage936 = "GBK";

bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
} // namespace

std::optional<std::string> AfxToCodePage936(std::string_view utf8) {
    gsize written = 0;
    CGErrorPtr error;
    CGCharPtr out(g_convert(utf8.data(), static_cast<gssize>(utf8.size()), kCodePage936, "UTF-8",
                            nullptr, &written, CGErrorOut(error)));
    if (!out)
        return std::nullopt;
    return std::string(out.get(), written);
}

std::string AfxFromCodePage936(std::string_view bytes) {
    std::string result;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const size_t n = (IsLeadByte(c) && i + 1 < bytes.size()) ? 2 : 1;
        gsize written = 0;
        CGCharPtr out(g_convert(bytes.data() + i, static_cast<gssize>(n), "UTF-8", kCodePage936,
                                nullptr, &written, nullptr));
        if (out && written > 0)
            result.append(out.get(), written);
        else
            result += "\xEF\xBF\xBD";
        i += n;
    }
    return result;
}

size_t AfxCodePage936Prefix(std::string_view bytes, size_t nMaxBytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + n > nMaxBytes)
            break;
        i += n;
    }
    return std::min(i, bytes.size());
}
