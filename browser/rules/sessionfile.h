// The file that keeps the open windows' pages while Trelvane runs, so that
// a run that did not end cleanly can be brought back: a magic, a version,
// and a record per window (the main window's first, then its pop-ups'),
// each the engine's own serialised session state of that window's view
// (its page and its back and forward list). Every length is checked before
// it is trusted; a file that fails any check is refused whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// Eight bytes that open every session file of Trelvane's.
inline constexpr std::string_view kSessionMagic{"TRVSESS\n", 8};
inline constexpr std::uint32_t kSessionVersion = 1;
// More windows than anyone keeps open, and more than a page's back and
// forward list holds: a file beyond them is not one of ours.
inline constexpr std::size_t kSessionMaxWindows = 64;
inline constexpr std::size_t kSessionMaxRecordBytes = 8u << 20;
// A file larger than this is not read at all.
inline constexpr std::size_t kSessionMaxFileBytes = 32u << 20;

struct CSessionRecord {
    bool bPopup = false;
    std::string strState; // the engine's serialised session state
};

enum class CSessionFileFault {
    none,
    foreign,   // it does not open with the magic
    version,   // a version this program does not read
    truncated, // it ends inside its header or a record
    oversized, // a record, or the count of them, beyond the limits
    damaged,   // the bytes do not make a session (no main window first,
               // an unknown kind of window, bytes after the last record)
};

struct CSessionParse {
    CSessionFileFault fault = CSessionFileFault::none;
    std::vector<CSessionRecord> records; // empty unless fault is none
};

// The file's bytes for these windows. The main window's record comes
// first; exactly one record is the main window's.
std::string EncodeSessionFile(const std::vector<CSessionRecord>& records);

// The windows a file's bytes hold, or why they hold none.
CSessionParse ParseSessionFile(std::string_view bytes);

// For the user: a damaged session file was set aside under setAsidePath,
// or (when that is empty) could not be and was left where it is.
std::string SessionSetAsideMessage(const std::string& setAsidePath);

} // namespace browser
