// A view's load progress in its frame's message pane: "正在打开 <host>……
// （45%）" while the page loads, the pane's other texts again once the load
// has ended or failed. A prompt or a link's address shown meanwhile comes
// first (see CMessagePane).
#pragma once

#include <functional>
#include <webkit2/webkit2.h>

class CFrameWnd;

namespace browser {

// frame gives the frame whose pane shows the progress (null: none).
void ShowLoadProgress(WebKitWebView* pWebView, std::function<CFrameWnd*()> frame);

} // namespace browser
