// The name a web site suggests for a download, made safe to write into the
// download folder, and the names tried when it is taken. The input's first
// byte picks the byte limit; the rest is the suggested name.
//   - the safe name is a single plain file name: valid UTF-8, not empty, not
//     "." or "..", with no "/" or NUL, no control character, no leading dot,
//     no space at either end, at most the limit in bytes;
//   - making it safe again changes nothing;
//   - a numbered name keeps the extension and stays one file name, and is
//     never the temporary name of a download in progress.
#include "browser/rules/downloadfile.h"
#include "browser/rules/downloadname.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool HasControl(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

void CheckFileName(std::string_view name, size_t nMaxBytes) {
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name != "." && name != "..");
    FUZZ_CHECK(name.find('/') == std::string_view::npos);
    FUZZ_CHECK(name.find('\0') == std::string_view::npos);
    FUZZ_CHECK(!HasControl(name));
    FUZZ_CHECK(fuzz::IsUtf8(name));
    FUZZ_CHECK(name.size() <= nMaxBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // From a name of one character to more than the default.
    const size_t nMaxBytes = 8 + data[0];
    const std::string_view suggested(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string name = browser::SafeDownloadName(suggested, nMaxBytes);
    CheckFileName(name, nMaxBytes);
    FUZZ_CHECK(name.front() != '.' && name.front() != ' ' && name.back() != ' ');
    FUZZ_CHECK(browser::SafeDownloadName(name, nMaxBytes) == name);

    const std::string_view extension = browser::DownloadExtension(name);
    FUZZ_CHECK(name.ends_with(extension));
    for (int n : {0, 1, 2, 10, 999}) {
        const std::string numbered = browser::NumberedDownloadName(name, n);
        if (n == 0)
            FUZZ_CHECK(numbered == name);
        CheckFileName(numbered, nMaxBytes + 6);
        FUZZ_CHECK(numbered.ends_with(extension));
        FUZZ_CHECK(!browser::IsTemporaryDownloadName(numbered));
    }
    return 0;
}
