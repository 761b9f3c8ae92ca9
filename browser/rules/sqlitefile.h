// The SQLite files Trelvane keeps for the user (the cookie store, the
// history): SQLite's own check of one, and a damaged one set aside under a
// dated name, never deleted, so that a fresh one can take its place.
#pragma once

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

// Renames PATH to "<PATH>.damaged-<date>-<time>" (the first such name that
// is free: one set aside earlier is never replaced), its journal files
// along, since left beside a fresh database SQLite would apply them to it.
// Returns the new name, or "" when the file could not be moved whole.
std::string SetAsideDamagedFile(const std::string& path);

} // namespace browser
