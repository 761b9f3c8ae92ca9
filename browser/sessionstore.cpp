#include "browser/sessionstore.h"

#include "browser/rules/sessionfile.h"
#include "browser/rules/setaside.h"
#include "browser/webcontext.h"
#include "framework/core/gptr.h"
#include "framework/core/messagebox.h"
#include "framework/core/uniquefd.h"
#include "framework/ui/messagebox_gtk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {

constexpr char kSessionFileName[] = "session.bin";
// The session is saved at most this often,
constexpr gint64 kSaveIntervalUsec = G_USEC_PER_SEC;
// never sooner than this after the load that changed it, and while a page
// still loads, again this much later, so that the load runs on undisturbed;
constexpr guint kSettleMs = 500;
// but no later than this after the change, however busy the pages are.
constexpr gint64 kLongestWaitUsec = 3 * G_TIME_SPAN_SECOND;

struct CGBytesUnref {
    void operator()(GBytes* p) const { g_bytes_unref(p); }
};
using CGBytesPtr = std::unique_ptr<GBytes, CGBytesUnref>;

// One file's bytes for the writer's thread.
struct CWrite {
    std::string strPath;
    std::string strBytes;
};

// Told once a run: the session could not be saved.
std::atomic<bool> g_bWriteFailureTold{false};

void WriteSessionFile(gpointer data, gpointer) {
    std::unique_ptr<CWrite> write(static_cast<CWrite*>(data));
    CGErrorPtr error;
    // A temporary file beside it, made whole, then renamed over it: the
    // old file stays whole until the new one takes its place.
    if (g_file_set_contents_full(write->strPath.c_str(), write->strBytes.data(),
                                 static_cast<gssize>(write->strBytes.size()),
                                 G_FILE_SET_CONTENTS_CONSISTENT, 0600, CGErrorOut(error)))
        return;
    if (g_bWriteFailureTold.exchange(true))
        return;
    auto* pText = new std::string("无法保存打开的网页的记录（" + std::string(error->message) +
                                  "）。如果 Trelvane 意外退出，将无法恢复这些网页。");
    g_main_context_invoke(
        nullptr,
        [](gpointer text) -> gboolean {
            std::unique_ptr<std::string> owned(static_cast<std::string*>(text));
            AfxMessageBoxWhenIdle(*owned, MB_ICONEXCLAMATION);
            return G_SOURCE_REMOVE;
        },
        pText);
}

class CSessionStore {
public:
    static CSessionStore& Get() {
        static CSessionStore s_store;
        return s_store;
    }

    void Add(CSessionEntry* pEntry) {
        if (!m_bStarted)
            Start();
        m_entries.push_back(pEntry);
    }

    void Remove(CSessionEntry* pEntry) {
        std::erase(m_entries, pEntry);
        Changed();
    }

    // Something the session holds changed: it is saved once the pages have
    // loaded and a second has passed since the last save. No timer runs
    // while nothing changes.
    void Changed() {
        if (m_strPath.empty() || m_bEnded || m_nTimer != 0)
            return;
        m_nChangedUsec = g_get_monotonic_time();
        const gint64 nSince = m_nChangedUsec - m_nLastSaveUsec;
        Wait(static_cast<guint>(std::max<gint64>(kSettleMs, (kSaveIntervalUsec - nSince) / 1000)));
    }

    std::vector<CLeftWindow> TakeLeft() { return std::move(m_left); }

    void End() {
        m_bEnded = true;
        if (m_nTimer != 0)
            g_source_remove(m_nTimer);
        m_nTimer = 0;
        m_left.clear();
        if (m_pWriter) {
            // What is on its way to the disk arrives before the file goes.
            g_thread_pool_free(m_pWriter, FALSE, TRUE);
            m_pWriter = nullptr;
        }
        if (!m_strPath.empty())
            unlink(m_strPath.c_str());
    }

private:
    void Wait(guint nWaitMs) {
        m_nTimer = g_timeout_add_full(
            G_PRIORITY_LOW, nWaitMs,
            [](gpointer self) -> gboolean {
                auto* pThis = static_cast<CSessionStore*>(self);
                pThis->m_nTimer = 0;
                if (pThis->IsLoading() &&
                    g_get_monotonic_time() - pThis->m_nChangedUsec < kLongestWaitUsec)
                    pThis->Wait(kSettleMs);
                else
                    pThis->Save();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
    }

    bool IsLoading() const {
        return std::any_of(m_entries.begin(), m_entries.end(), [](const CSessionEntry* pEntry) {
            WebKitWebView* pWebView = pEntry->GetWebView();
            return pWebView && webkit_web_view_is_loading(pWebView);
        });
    }

    // The first view: where the session goes, and what the last run left.
    void Start() {
        m_bStarted = true;
        const std::string dir = OwnedDataDirectory();
        if (dir.empty())
            return; // another Trelvane keeps the session
        m_strPath = dir + G_DIR_SEPARATOR_S + kSessionFileName;
        ReadLeft();
    }

    void ReadLeft() {
        CUniqueFd file(
            open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        if (!file.IsValid() && errno == ENOENT)
            return; // the last run ended cleanly, or there was none
        std::string bytes;
        struct stat st {};
        bool bWhole = file.IsValid() && fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<std::size_t>(st.st_size) <= kSessionMaxFileBytes;
        if (bWhole) {
            bytes.resize(static_cast<std::size_t>(st.st_size));
            std::size_t nDone = 0;
            while (nDone < bytes.size()) {
                const ssize_t n = read(file.Get(), bytes.data() + nDone, bytes.size() - nDone);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                nDone += static_cast<std::size_t>(n);
            }
            bWhole = nDone == bytes.size();
        }
        file.Reset();
        CSessionParse parse;
        if (bWhole)
            parse = ParseSessionFile(bytes);
        std::vector<CLeftWindow> left;
        if (bWhole && parse.fault == CSessionFileFault::none) {
            for (CSessionRecord& record : parse.records) {
                CGBytesPtr state(g_bytes_new(record.strState.data(), record.strState.size()));
                CSessionStatePtr pState(webkit_web_view_session_state_new(state.get()));
                if (!pState) {
                    left.clear();
                    break;
                }
                left.push_back({record.bPopup, std::move(pState)});
            }
        }
        if (left.empty()) {
            // Not one of ours, or damaged: kept for whoever wants to look,
            // out of the way of this run's session.
            AfxMessageBoxWhenIdle(SessionSetAsideMessage(SetAsideFile(m_strPath)),
                                  MB_ICONEXCLAMATION);
            return;
        }
        m_left = std::move(left);
    }

    void Save() {
        const gint64 nStartUsec = g_get_monotonic_time();
        std::vector<CSessionRecord> records;
        for (bool bPopup : {false, true}) {
            for (const CSessionEntry* pEntry : m_entries) {
                WebKitWebView* pWebView = pEntry->GetWebView();
                if (!pWebView || pEntry->IsPopup() != bPopup || (bPopup && !pEntry->HasPage()))
                    continue;
                // The main window's record is the first and the only one.
                if (!bPopup && !records.empty())
                    continue;
                CSessionStatePtr state(webkit_web_view_get_session_state(pWebView));
                CGBytesPtr bytes(webkit_web_view_session_state_serialize(state.get()));
                gsize nSize = 0;
                const auto* pData = static_cast<const char*>(g_bytes_get_data(bytes.get(), &nSize));
                if (nSize == 0 || nSize > kSessionMaxRecordBytes)
                    continue;
                records.push_back({bPopup, std::string(pData, nSize)});
            }
            if (records.empty())
                return; // no main window (yet, or any more)
        }
        if (records.size() > kSessionMaxWindows)
            records.resize(kSessionMaxWindows);
        m_nLastSaveUsec = g_get_monotonic_time();
        if (!m_pWriter) {
            // One thread, so that the files are written in turn.
            m_pWriter = g_thread_pool_new(WriteSessionFile, nullptr, 1, FALSE, nullptr);
        }
        auto* pWrite = new CWrite{m_strPath, EncodeSessionFile(records)};
        g_debug("session of %zu windows, %zu bytes, made in %" G_GINT64_FORMAT " us",
                records.size(), pWrite->strBytes.size(), g_get_monotonic_time() - nStartUsec);
        g_thread_pool_push(m_pWriter, pWrite, nullptr);
    }

    bool m_bStarted = false;
    bool m_bEnded = false;
    std::string m_strPath; // "" when this run keeps no session
    std::vector<CSessionEntry*> m_entries;
    std::vector<CLeftWindow> m_left;
    guint m_nTimer = 0;
    gint64 m_nLastSaveUsec = 0;
    gint64 m_nChangedUsec = 0; // the first change not yet saved
    GThreadPool* m_pWriter = nullptr;
};

} // namespace

CSessionEntry::CSessionEntry(const CPageState& state, bool bPopup)
    : m_state(state), m_bPopup(bPopup) {
    CSessionStore::Get().Add(this);
}

CSessionEntry::~CSessionEntry() {
    CSessionStore::Get().Remove(this);
}

void CSessionEntry::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        CSessionStore::Get().Changed();
}

std::vector<CLeftWindow> TakeLeftSession() {
    return CSessionStore::Get().TakeLeft();
}

void RestoreSessionState(WebKitWebView* pWebView, WebKitWebViewSessionState* pState) {
    webkit_web_view_restore_session_state(pWebView, pState);
    // The list is back; its current page is loaded as the user left it,
    // under the same rules as any other navigation.
    WebKitBackForwardList* pList = webkit_web_view_get_back_forward_list(pWebView);
    if (WebKitBackForwardListItem* pItem = webkit_back_forward_list_get_current_item(pList))
        webkit_web_view_go_to_back_forward_list_item(pWebView, pItem);
}

void EndSession() {
    CSessionStore::Get().End();
}

} // namespace browser
