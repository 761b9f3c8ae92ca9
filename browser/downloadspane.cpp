#include "browser/downloadspane.h"

#include "browser/rules/downloadtexts.h"
#include "framework/core/framewnd.h"

#include <utility>

namespace browser {

// The downloads' notes in the message pane: after the message of the moment
// and a page's load progress.
constexpr CMessagePane::Source kDownloadPane{200};

CDownloadsPane::CDownloadsPane(CDownloadList& list, std::function<CFrameWnd*()> frame)
    : m_list(list), m_fnFrame(std::move(frame)) {
    m_list.AddListener(this);
}

CDownloadsPane::~CDownloadsPane() {
    m_list.RemoveListener(this);
}

void CDownloadsPane::OnDownloadChanged(const CDownloadItem& item) {
    CFrameWnd* pFrame = m_fnFrame();
    if (!pFrame)
        return;
    if (item.state == CDownloadState::running)
        pFrame->SetPaneText(kDownloadPane,
                            DownloadProgressText(item.strName, item.nReceived, item.nTotal));
    else
        pFrame->ClearPaneText(kDownloadPane);
}

void CDownloadsPane::OnDownloadFinished(const CDownloadItem& item) {
    if (CFrameWnd* pFrame = m_fnFrame())
        pFrame->SetPaneText(kDownloadPane, DownloadDoneText(item.strPath), true);
}

void CDownloadsPane::OnDownloadFailed(const CDownloadItem&) {
    if (CFrameWnd* pFrame = m_fnFrame())
        pFrame->ClearPaneText(kDownloadPane);
}

} // namespace browser
