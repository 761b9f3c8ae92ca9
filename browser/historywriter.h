// The history's writer: a thread of its own that opens the history's
// database, reads it once, and applies the changes given to it, each batch
// that piles up in one transaction. The user interface only hands changes
// over, so a load never waits for the disk.
#pragma once

#include "browser/rules/historydb.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace browser {

class CHistoryWriter {
public:
    // A change to the database; false when it failed.
    using CChange = std::function<bool(CHistoryDatabase&)>;
    // What opening found, on the main loop's thread: the history read (old
    // visits let go first, when due), where a damaged file was set aside
    // ("" when it was not), and, when the file cannot be used, why ("" when
    // it can).
    using COpened =
        std::function<void(CHistoryList list, std::string setAsidePath, std::string problem)>;
    // Told on the main loop's thread, once, that a change could not be
    // written, and why.
    using CWriteFailed = std::function<void(std::string reason)>;

    CHistoryWriter(std::string path, COpened onOpened, CWriteFailed onWriteFailed);
    // Writes what was handed over, then ends the thread.
    ~CHistoryWriter();
    CHistoryWriter(const CHistoryWriter&) = delete;
    CHistoryWriter& operator=(const CHistoryWriter&) = delete;

    void Queue(CChange change);

private:
    void Run(std::string path);
    void WriteBatch(CHistoryDatabase& db, std::deque<CChange>& batch);

    COpened m_onOpened;
    CWriteFailed m_onWriteFailed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<CChange> m_queue; // under m_mutex
    bool m_bStopping = false;    // under m_mutex
    bool m_bFailureTold = false; // the writer's own
    std::thread m_thread;        // last: it starts once the rest is made
};

} // namespace browser
