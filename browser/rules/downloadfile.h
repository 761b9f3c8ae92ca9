// The files of a download: a temporary file of our own in the download
// folder that the engine writes, moved when complete to the first free
// numbered name. No existing file is ever replaced.
#pragma once

#include "framework/core/uniquefd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// Where downloads go: the desktop's download folder, or the home folder
// when none is set. With bMake, the folder is made when it does not exist yet.
std::string DownloadDirectory(bool bMake = true);

struct CDownloadFileResult {
    std::string strPath; // the file made or moved to; empty on failure
    int nErrno = 0;      // why it failed
    // The temporary file, open and locked (flock) for as long as this is
    // kept: a running download's file is never taken for a leftover.
    CUniqueFd held;
};

// Makes a new empty file in dir for the download of name (it is named after
// it but can never be taken for it: "name.XXXXXX.part"); what is written
// there is moved by MoveToFreeName once complete.
CDownloadFileResult CreateTemporaryDownload(std::string_view dir, std::string_view name);

// How a file is given its final name without replacing another. The first
// the file system supports is used; the later ones are for tests.
enum class CNoReplaceMove {
    rename, // renameat2 with RENAME_NOREPLACE
    link,   // a hard link to the new name, then the old one removed
    claim,  // the new name made exclusively, then renamed over
};

// Moves tempPath to dir/name, or, when that is taken, to the first free of
// "name (1)", "name (2)", ... (up to nMaxTries). The result holds the path
// it now has.
CDownloadFileResult MoveToFreeName(std::string_view tempPath, std::string_view dir,
                                   std::string_view name,
                                   CNoReplaceMove method = CNoReplaceMove::rename,
                                   int nMaxTries = 1000);

// Why files cannot be written in dir: the errno of making one there, or of
// making room in it for nBytes more (ENOSPC when the disk is full), or 0
// when that works now.
int ProbeWritable(std::string_view dir, uint64_t nBytes = 0);

// Whether a file name is one of our temporary download files
// ("name.XXXXXX.part") or the engine's file beside one (".wkdownload" added).
bool IsTemporaryDownloadName(std::string_view fileName);

// The name, made unlike a temporary download file where it has that form
// (a site may suggest "发票.a1b2c3.part"), so that a finished download is
// never taken for what a stopped run left: the dot before the random part
// becomes "_".
std::string UnlikeTemporaryDownloadName(std::string name);

// Removes from dir the temporary download files a run that ended left
// behind: only files of our naming, and none that a running download holds
// locked. Returns the paths removed.
std::vector<std::string> RemoveDownloadLeftovers(std::string_view dir);

} // namespace browser
