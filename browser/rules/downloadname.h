// Names of downloaded files: the name a site suggests made safe to use in
// the download folder, and the numbered names tried when it is taken.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// Room left under the file system's 255-byte limit for " (n)" and for the
// temporary name's suffix.
inline constexpr size_t kMaxDownloadNameBytes = 200;

// The name given to a download whose suggested name leaves nothing usable.
inline constexpr std::string_view kDefaultDownloadName = "下载";

// The suggested name as one plain file name: bytes that are not UTF-8 are
// replaced, path separators become "_", control and text-direction
// characters are dropped, leading dots and surrounding spaces are trimmed,
// and the name is cut (keeping a short extension) to nMaxBytes at a
// character boundary. Nothing left gives kDefaultDownloadName.
std::string SafeDownloadName(std::string_view suggested, size_t nMaxBytes = kMaxDownloadNameBytes);

// The extension of a name, with its dot: ".pdf", ".tar.gz", or "" when it
// has none.
std::string_view DownloadExtension(std::string_view name);

// The name for the nth try: the name itself for 0, otherwise " (n)" before
// the extension ("发票 (2).pdf").
std::string NumberedDownloadName(std::string_view name, int n);

} // namespace browser
