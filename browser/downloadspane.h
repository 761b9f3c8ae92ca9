// The downloads' notes in a frame's message pane: "正在下载 发票.pdf（45%）"
// while one runs, "已下载：<path>" once it is saved (until something else is
// shown), nothing once it failed or was cancelled.
#pragma once

#include "browser/rules/downloadlist.h"

#include <functional>

class CFrameWnd;

namespace browser {

class CDownloadsPane final : public CDownloadListener {
public:
    // FRAME gives the frame whose pane shows the notes (null: none).
    CDownloadsPane(CDownloadList& list, std::function<CFrameWnd*()> frame);
    ~CDownloadsPane();
    CDownloadsPane(const CDownloadsPane&) = delete;
    CDownloadsPane& operator=(const CDownloadsPane&) = delete;

    void OnDownloadChanged(const CDownloadItem& item) override;
    void OnDownloadFinished(const CDownloadItem& item) override;
    void OnDownloadFailed(const CDownloadItem& item) override;

private:
    CDownloadList& m_list;
    std::function<CFrameWnd*()> m_fnFrame;
};

} // namespace browser
