/*
 * Keeps the database on one thread from start to end: open, expire, load, report the list, then
 * apply queued changes until told to stop. Queue and the destructor share only the queue and the
 * stop flag with it, under the mutex; results go back as idle callbacks.
 */
#include "browser/historywriter.h"

#include "framework/core/trace.h"

#include <glib.h>
#include <memory>
#include <pthread.h>

namespace browser {

namespace {
// Runs FN on the main loop's thread.
void OnMainThread(std::function<void()> fn) {
    // The heap copy outlives this call; GLib runs the destroy function once the source is removed,
    // which frees it.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(fn)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}
} // namespace

CHistoryWriter::CHistoryWriter(std::string path, COpened onOpened, CWriteFailed onWriteFailed)
    : m_onOpened(std::move(onOpened)), m_onWriteFailed(std::move(onWriteFailed)),
      m_thread(&CHistoryWriter::Run, this, std::move(path)) {}

CHistoryWriter::~CHistoryWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CHistoryWriter::Queue(CChange change) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(change));
    }
    m_wake.notify_one();
}

void CHistoryWriter::Run(std::string path) {
    // Named for whoever looks at the program's threads (top -H, /proc).
    pthread_setname_np(pthread_self(), "history");
    CHistoryDatabase db(std::move(path));
    if (db.IsOpen())
        db.ExpireIfDue(g_get_real_time());
    // Shared, so that copying the closure, as std::function may, does not copy the whole list.
    auto list = std::make_shared<CHistoryList>(db.Load());
    TRACE("history %s: %s%s", db.GetPath().c_str(), db.IsOpen() ? "open" : "unusable, ",
          db.GetError().c_str());
    OnMainThread([this, list, aside = db.GetSetAsidePath(),
                  problem = db.IsOpen() ? std::string() : db.GetError()] {
        m_onOpened(std::move(*list), aside, problem);
    });
    std::deque<CChange> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // The condition is tested under the lock before sleeping, so a notify sent during a
            // batch is not lost.
            m_wake.wait(lock, [this] { return m_bStopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and all written
            // The swap takes all waiting changes and releases the lock before the disk work, so
            // Queue does not wait for it.
            batch.swap(m_queue);
        }
        WriteBatch(db, batch);
        batch.clear();
    }
}

void CHistoryWriter::WriteBatch(CHistoryDatabase& db, std::deque<CChange>& batch) {
    if (!db.IsOpen())
        return; // this run's history is kept in memory only
    bool bWritten = db.Begin();
    // The first failure skips the rest: if the second of three changes fails, the third is not
    // run, nothing is committed and the first is rolled back.
    for (CChange& change : batch)
        bWritten = bWritten && change(db);
    bWritten = bWritten && db.Commit();
    if (bWritten)
        return;
    // The history on disk stays as it was before the batch.
    db.Rollback();
    TRACE("history not written: %s", db.GetError().c_str());
    if (m_bFailureTold)
        return;
    m_bFailureTold = true;
    OnMainThread([this, reason = db.GetError()] { m_onWriteFailed(reason); });
}

} // namespace browser
