#include "browser/rules/downloadlist.h"

#include "framework/core/gptr.h"

#include <algorithm>
#include <utility>

namespace browser {

CDownloadId CDownloadList::Add(std::string name, std::function<void()> stop) {
    CEntry& entry = m_entries.emplace_back();
    entry.item.nId = ++m_nLastId;
    entry.item.strName = std::move(name);
    entry.stop = std::move(stop);
    Tell(&CDownloadListener::OnDownloadAdded, entry.item);
    return m_nLastId;
}

void CDownloadList::SetProgress(CDownloadId nId, uint64_t nReceived, uint64_t nTotal) {
    CEntry* pEntry = FindEntry(nId);
    if (!pEntry)
        return;
    pEntry->item.nReceived = nReceived;
    pEntry->item.nTotal = nTotal;
    Tell(&CDownloadListener::OnDownloadChanged, pEntry->item);
}

void CDownloadList::SetDone(CDownloadId nId, const std::string& path) {
    CEntry* pEntry = FindEntry(nId);
    if (!pEntry)
        return;
    pEntry->item.state = CDownloadState::done;
    pEntry->item.strPath = path;
    // The name it was saved under: "发票 (1).pdf" beside an older one.
    const CGCharPtr name(g_path_get_basename(path.c_str()));
    pEntry->item.strName = name.get();
    End(nId, &CDownloadListener::OnDownloadFinished);
}

void CDownloadList::SetFailed(CDownloadId nId, std::string text) {
    if (nId == 0) {
        CDownloadItem item;
        item.state = CDownloadState::failed;
        item.strFailure = std::move(text);
        Tell(&CDownloadListener::OnDownloadFailed, item);
        return;
    }
    CEntry* pEntry = FindEntry(nId);
    if (!pEntry)
        return;
    pEntry->item.state = CDownloadState::failed;
    pEntry->item.strFailure = std::move(text);
    End(nId, &CDownloadListener::OnDownloadFailed);
}

void CDownloadList::SetCancelled(CDownloadId nId) {
    if (CEntry* pEntry = FindEntry(nId)) {
        pEntry->item.state = CDownloadState::cancelled;
        End(nId, &CDownloadListener::OnDownloadChanged);
    }
}

void CDownloadList::Cancel(CDownloadId nId) {
    CEntry* pEntry = FindEntry(nId);
    if (!pEntry || !pEntry->stop)
        return;
    // Called last: stopping it may end it, and the entry with it.
    const std::function<void()> stop = std::exchange(pEntry->stop, nullptr);
    stop();
}

const CDownloadItem* CDownloadList::Find(CDownloadId nId) const {
    for (const CEntry& entry : m_entries)
        if (entry.item.nId == nId)
            return &entry.item;
    return nullptr;
}

void CDownloadList::AddListener(CDownloadListener* pListener) {
    m_listeners.push_back(pListener);
}

void CDownloadList::RemoveListener(CDownloadListener* pListener) {
    std::erase(m_listeners, pListener);
}

CDownloadList::CEntry* CDownloadList::FindEntry(CDownloadId nId) {
    for (CEntry& entry : m_entries)
        if (entry.item.nId == nId)
            return &entry;
    return nullptr;
}

void CDownloadList::Tell(void (CDownloadListener::*handler)(const CDownloadItem&),
                         const CDownloadItem& item) {
    // A listener may come or go while the others are told: those that came
    // hear from the next change on, those that went hear nothing more.
    const std::vector<CDownloadListener*> listeners = m_listeners;
    for (CDownloadListener* pListener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), pListener) != m_listeners.end())
            (pListener->*handler)(item);
}

void CDownloadList::End(CDownloadId nId, void (CDownloadListener::*handler)(const CDownloadItem&)) {
    // Out of the list before the listeners hear it: whatever they do then
    // finds it ended.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [nId](const CEntry& entry) { return entry.item.nId == nId; });
    const CDownloadItem item = std::move(it->item);
    m_entries.erase(it);
    Tell(handler, item);
}

} // namespace browser
