/*
 * Keeps the history in one process-wide list in memory and passes each change on to a writer
 * thread for the database. The free functions forward to that single store. Readers are served
 * from the list at once, even before the file has been read; what the file held is merged in when
 * the writer reports it on the main loop's thread. The list, the watchers and the pending removals
 * have no lock, so calls belong on that thread.
 */
#include "browser/historystore.h"

#include "browser/historywriter.h"
#include "browser/rules/historylist.h"
#include "browser/rules/historytexts.h"
#include "browser/webcontext.h"
#include "framework/core/messagebox.h"
#include "framework/ui/messagebox_gtk.h"

#include <map>
#include <memory>
#include <optional>

namespace browser {

namespace {

constexpr char kHistoryFileName[] = "history.sqlite";

class CHistoryStore {
public:
    static CHistoryStore& Get() {
        static CHistoryStore s_store;
        return s_store;
    }

    void AddVisit(const std::string& address, const std::string& title) {
        // Taken once, here: the queued change runs later on the writer's thread, and the list and
        // the file must agree on the time of the visit, or a removal by time could treat them
        // differently.
        const gint64 nNow = g_get_real_time();
        m_list.AddVisit(address, title, nNow);
        // The change holds copies of both strings, since it runs after the caller's references may
        // be gone.
        Write([=](CHistoryDatabase& db) { return db.AddVisit(address, title, nNow); });
        Changed();
    }

    void SetTitle(const std::string& address, const std::string& title) {
        m_list.SetTitle(address, title);
        Write([=](CHistoryDatabase& db) { return db.SetTitle(address, title); });
        Changed();
    }

    void Remove(const std::string& address) {
        Forget([address](CHistoryList& list) { list.Remove(address); });
        Write([=](CHistoryDatabase& db) { return db.Remove(address); });
    }

    void RemoveSince(gint64 nSince) {
        Forget([nSince](CHistoryList& list) { list.RemoveSince(nSince); });
        Write([=](CHistoryDatabase& db) { return db.RemoveSince(nSince); });
    }

    const CHistoryList& List() const { return m_list; }

    unsigned Watch(std::function<void()> onChanged) {
        // The counter is raised first, so ids start at 1 and an id given up by Unwatch is not
        // handed to the next watcher.
        m_watchers.emplace(++m_nLastWatch, std::move(onChanged));
        return m_nLastWatch;
    }
    void Unwatch(unsigned nId) { m_watchers.erase(nId); }

private:
    CHistoryStore() {
        const std::string dir = OwnedDataDirectory();
        if (dir.empty())
            return; // another Trelvane holds the directory: memory only
        m_writer.emplace(
            dir + G_DIR_SEPARATOR_S + kHistoryFileName,
            [this](CHistoryList list, const std::string& aside, const std::string& problem) {
                OnOpened(std::move(list), aside, problem);
            },
            [](const std::string& reason) {
                AfxMessageBoxWhenIdle(HistoryWriteFailedMessage(reason), MB_ICONEXCLAMATION);
            });
    }

    // What the file held joins what was recorded meanwhile, less what was
    // removed meanwhile (gone from the file too, by then).
    void OnOpened(CHistoryList list, const std::string& aside, const std::string& problem) {
        // One message at most: a file that cannot be used outweighs one that was set aside.
        if (!problem.empty()) {
            AfxMessageBoxWhenIdle(HistoryUnusableMessage(FilePath()), MB_ICONEXCLAMATION);
        } else if (!aside.empty()) {
            AfxMessageBoxWhenIdle(HistorySetAsideMessage(aside), MB_ICONEXCLAMATION);
        }
        // The writer loads the file before it applies queued changes, so this list still has pages
        // removed meanwhile. The removals run on it before the merge, not after: a page removed
        // and then visited again keeps its new visit, which is in m_list already.
        for (const auto& removal : m_removalsBeforeOpened)
            removal(list);
        m_removalsBeforeOpened.clear();
        m_bOpened = true;
        m_list.Merge(std::move(list));
        Changed();
    }

    std::string FilePath() const {
        return OwnedDataDirectory() + G_DIR_SEPARATOR_S + kHistoryFileName;
    }

    void Forget(const std::function<void(CHistoryList&)>& removal) {
        removal(m_list);
        // Kept only while the file's list is still to come. With no writer none will, and after
        // OnOpened the list in memory has everything.
        if (m_writer && !m_bOpened)
            m_removalsBeforeOpened.push_back(removal);
        Changed();
    }

    void Write(CHistoryWriter::CChange change) {
        if (m_writer)
            m_writer->Queue(std::move(change));
    }

    void Changed() {
        // A watcher may stop watching from its handler.
        const auto watchers = m_watchers;
        for (const auto& [id, onChanged] : watchers)
            onChanged();
    }

    CHistoryList m_list;
    bool m_bOpened = false;
    std::vector<std::function<void(CHistoryList&)>> m_removalsBeforeOpened;
    std::map<unsigned, std::function<void()>> m_watchers;
    unsigned m_nLastWatch = 0;
    std::optional<CHistoryWriter> m_writer; // last: it goes first, writing what is left
};

} // namespace

void OpenHistory() {
    CHistoryStore::Get();
}

void RecordVisit(const std::string& address, const std::string& title) {
    CHistoryStore::Get().AddVisit(address, title);
}

void RecordTitle(const std::string& address, const std::string& title) {
    CHistoryStore::Get().SetTitle(address, title);
}

void RemoveHistoryPage(const std::string& address) {
    CHistoryStore::Get().Remove(address);
}

void RemoveHistorySince(gint64 nSinceRealTimeUsec) {
    CHistoryStore::Get().RemoveSince(nSinceRealTimeUsec);
}

std::vector<CHistoryEntry> BestHistoryMatches(std::string_view text, size_t nLimit) {
    return CHistoryStore::Get().List().Best(text, g_get_real_time(), nLimit);
}

std::vector<CHistoryEntry> NewestHistory(std::string_view text, size_t nLimit, size_t& nMatching) {
    return CHistoryStore::Get().List().Newest(text, nLimit, &nMatching);
}

CHistoryWatch::CHistoryWatch(std::function<void()> onChanged)
    : m_nId(CHistoryStore::Get().Watch(std::move(onChanged))) {}

CHistoryWatch::~CHistoryWatch() {
    CHistoryStore::Get().Unwatch(m_nId);
}

} // namespace browser
