// Downloads a page starts without a click: the first of a page load goes,
// the others wait behind one question per page load ("此网站要下载多个文件。
// 允许？"), in a box that blocks nothing. A download the user started by
// clicking a link goes without a question. Whether a click started it is
// known from the navigation that led to it (the engine's user-gesture flag),
// or from the user's own command that started it (MarkUsersOwnDownload).
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace browser {

// One view's: whether the user's gesture led to each recent navigation,
// and its current page load.
class CDownloadLimit {
public:
    explicit CDownloadLimit(WebKitWebView* pWebView);
    ~CDownloadLimit();
    CDownloadLimit(const CDownloadLimit&) = delete;
    CDownloadLimit& operator=(const CDownloadLimit&) = delete;

    // The view's navigation decisions and loads.
    void OnNavigationAction(WebKitNavigationAction* pAction);
    void OnLoadChanged(WebKitLoadEvent loadEvent);

    // The limit of the view that started a download; null when none did.
    static CDownloadLimit* Of(WebKitWebView* pWebView);
    void Admit(WebKitDownload* pDownload, std::function<void(bool bAllowed)> decide);

private:
    struct CPageLoad;

    // Whether a gesture led to the navigation to uri; forgotten once asked.
    bool TakeGesture(const std::string& uri);

    WebKitWebView* m_pWebView; // compared only: the key it is found by
    std::deque<std::pair<std::string, bool>> m_navigations;
    std::shared_ptr<CPageLoad> m_pLoad;
};

// Marks a download the user asked for himself (from the context menu): it
// goes without the question and does not count as one of the page's.
void MarkUsersOwnDownload(WebKitDownload* pDownload);

// Decides whether the download may go: decide(true) to go on, decide(false)
// to cancel it. Called at once, or later when the user answers the
// question (false too when the view goes meanwhile).
void AdmitDownload(WebKitDownload* pDownload, std::function<void(bool bAllowed)> decide);

} // namespace browser
