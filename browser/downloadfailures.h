// Failed downloads are told in one box at a time. While it is up, later
// failures are counted into it ("另有 3 个下载失败") instead of stacking more
// boxes; it blocks nothing, so a page that makes many downloads fail can
// never keep the user from the main window or its close box.
#pragma once

namespace browser {

class CDownloadList;

// From now on each download of the list that fails is shown in the box, or
// counted into the one on screen.
void TellDownloadFailures(CDownloadList& list);

} // namespace browser
