// Downloads. A response the engine cannot show, one sent as an attachment
// and a link marked for download are saved without asking into the
// desktop's download folder (the home folder when there is none), under
// the name the site suggests made safe. The engine writes a temporary file
// of ours in that folder; once complete it takes the first free name of
// "发票.pdf", "发票 (1).pdf", ... and nothing is ever replaced. A failed or
// cancelled download leaves nothing behind. A page gets one download
// without a click per page load, more only when the user allows them
// (downloadlimit).
//
// How each goes is told to the download list (rules/downloadlist), and
// only there; its views listen: the downloads bar (downloadsbar), the main
// frame's message pane (downloadspane) and the failure box
// (downloadfailures).
#pragma once

#include "browser/rules/downloadlist.h"

#include <webkit2/webkit2.h>

namespace browser {

// The downloads of this run under way.
CDownloadList& DownloadList();

// Takes charge of every download the context starts.
void WatchDownloads(WebKitWebContext* pContext);

// For a view's response decisions: a response the view cannot show is
// downloaded instead of dropped (true: decided so).
bool DownloadUnshowableResponse(WebKitPolicyDecision* pDecision, WebKitPolicyDecisionType type);

// Removes the temporary files of downloads that a run which ended left in
// the download folder. Only for the instance that holds the site data:
// no other Trelvane can then be downloading into it with a file of ours
// it is not holding locked.
void TidyDownloadFolder();

// Stops every download under way, its temporary file removed, and tells no
// view: the program is ending (also declared for the program in
// browsercontrol.h).
void CancelDownloads();

} // namespace browser
