// The SQLite files Trelvane keeps for the user (the cookie store, the
// history): SQLite's own check of one, and the files that go with one when
// a damaged one is set aside (SetAsideFile, rules/setaside.h).
#pragma once

#include <array>
#include <string>

namespace browser {

enum class CSqliteFileCheck {
    whole,      // a database, and whole
    damaged,    // not a database, or one with faults
    unreadable, // it could not be read (busy, no permission)
};

// SQLite's quick check of every page and index, on a read-only connection
// that neither creates the file nor follows a link.
CSqliteFileCheck CheckSqliteFile(const std::string& path);

// The files SQLite keeps beside a database while it changes it: they go
// along when it is set aside, since left beside a fresh database SQLite
// would apply them to it.
inline constexpr std::array<const char*, 3> kSqliteJournalSuffixes = {"-journal", "-wal", "-shm"};

} // namespace browser
