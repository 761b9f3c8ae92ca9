// This run's downloads under way, as a model: the engine's side adds each
// download once it may go and says how it goes on; the views of downloads
// (the downloads bar, a frame's message pane, the failure box) listen and
// show it. A download leaves the list once it has ended, after its
// listeners were told.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace browser {

// A download of the list; 0 for none.
using CDownloadId = unsigned;

enum class CDownloadState { running, done, failed, cancelled };

struct CDownloadItem {
    CDownloadId nId = 0;
    std::string strName; // the safe name; once done, the name it was saved under
    CDownloadState state = CDownloadState::running;
    uint64_t nReceived = 0; // bytes so far
    uint64_t nTotal = 0;    // the whole size; 0 while unknown
    std::string strPath;    // where it was saved, once done
    std::string strFailure; // what went wrong, once failed
};

// Told of every change to the list; each handler gets the download as it is
// now.
class CDownloadListener {
public:
    // Added and running, nothing received yet.
    virtual void OnDownloadAdded(const CDownloadItem&) {}
    // Received more, or cancelled (its last change then).
    virtual void OnDownloadChanged(const CDownloadItem&) {}
    // Saved, at strPath.
    virtual void OnDownloadFinished(const CDownloadItem&) {}
    // Failed, strFailure saying why. A download that failed before it was
    // added (while it waited to be allowed) is told with nId 0.
    virtual void OnDownloadFailed(const CDownloadItem&) {}

protected:
    ~CDownloadListener() = default;
};

class CDownloadList {
public:
    // A download that goes, under the safe NAME; STOP stops it when the user
    // cancels it (Cancel).
    CDownloadId Add(std::string name, std::function<void()> stop);
    void SetProgress(CDownloadId nId, uint64_t nReceived, uint64_t nTotal);
    // These end it: it leaves the list.
    void SetDone(CDownloadId nId, const std::string& path);
    void SetFailed(CDownloadId nId, std::string text);
    void SetCancelled(CDownloadId nId);

    // The user cancels it: its STOP is called, once; nothing for a download
    // that has ended.
    void Cancel(CDownloadId nId);

    // Null once it has ended.
    const CDownloadItem* Find(CDownloadId nId) const;

    // A listener is told of every change from now on, until it is removed.
    void AddListener(CDownloadListener* pListener);
    void RemoveListener(CDownloadListener* pListener);

private:
    struct CEntry {
        CDownloadItem item;
        std::function<void()> stop;
    };
    std::list<CEntry> m_entries;
    std::vector<CDownloadListener*> m_listeners;
    CDownloadId m_nLastId = 0;

    CEntry* FindEntry(CDownloadId nId);
    // Tells every listener still there, in the order they came.
    void Tell(void (CDownloadListener::*handler)(const CDownloadItem&), const CDownloadItem& item);
    void End(CDownloadId nId, void (CDownloadListener::*handler)(const CDownloadItem&));
};

} // namespace browser
