#include "browser/memorywatch.h"

#include "browser/rules/memoryceiling.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <glib.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace browser {

namespace {

// How long after the watch ended a web process its going counts as ended
// for its memory.
constexpr gint64 kEndedForMemoryUs = 3 * G_USEC_PER_SEC;
// The sandbox puts two bubblewrap processes between this one and a web
// process.
constexpr int kMaxDepth = 4;

// A file of /proc, whole; empty when the process has gone.
std::string ReadProcFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The children of the process at PROCDIR, started from any of its threads.
std::vector<pid_t> ChildrenOf(const std::string& procDir) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(procDir + "/task", error)) {
        std::istringstream in(ReadProcFile(task.path().string() + "/children"));
        for (pid_t child = 0; in >> child;)
            children.push_back(child);
    }
    return children;
}

struct CEngineProcessSeen {
    CEngineProcess kind;
    guint64 nOwnKib;
};

class CMemoryWatch {
public:
    void Start() {
        if (!m_bStarted) {
            m_bStarted = true;
            Schedule(m_pace.Current());
        }
    }

    void Hurry() {
        if (!m_bStarted || m_pace.Current() == CMemoryLookPace::kSoonestSeconds)
            return;
        m_pace.Hurry();
        Schedule(m_pace.Current());
    }

    bool EndedWebProcessRecently() const {
        return m_nWebEndedAt && g_get_monotonic_time() - m_nWebEndedAt < kEndedForMemoryUs;
    }

private:
    void Schedule(guint nSeconds) {
        if (m_nTimer)
            g_source_remove(m_nTimer);
        // Whole seconds: GLib wakes once for every such timer due in the
        // same second.
        m_nTimer = g_timeout_add_seconds(nSeconds, OnTimer, this);
    }

    static gboolean OnTimer(gpointer self) {
        auto* pThis = static_cast<CMemoryWatch*>(self);
        pThis->m_nTimer = 0;
        pThis->Schedule(pThis->m_pace.Next(pThis->Look()));
        return G_SOURCE_REMOVE;
    }

    // Reads every engine process's memory, ends those over their ceiling;
    // whether any is growing.
    bool Look() {
        std::map<pid_t, CEngineProcessSeen> seen;
        Visit("/proc/self", 0, seen);
        bool bGrowing = false;
        for (const auto& [pid, now] : seen) {
            const guint64 ceiling = CeilingKib(now.kind);
            const auto before = m_seen.find(pid);
            const guint64 nBeforeKib = before == m_seen.end() ? 0 : before->second.nOwnKib;
            bGrowing = bGrowing || CMemoryLookPace::IsGrowing(nBeforeKib, now.nOwnKib, ceiling);
            if (now.nOwnKib >= ceiling)
                End(pid, now);
        }
        m_seen = std::move(seen);
        return bGrowing;
    }

    void Visit(const std::string& procDir, int depth,
               std::map<pid_t, CEngineProcessSeen>& seen) const {
        for (pid_t child : ChildrenOf(procDir)) {
            const std::string childDir = "/proc/" + std::to_string(child);
            if (const auto kind = EngineProcessOf(ReadProcFile(childDir + "/comm"))) {
                if (const auto kib = OwnMemoryKib(ReadProcFile(childDir + "/status")))
                    seen[child] = {*kind, *kib};
            } else if (depth + 1 < kMaxDepth) {
                Visit(childDir, depth + 1, seen);
            }
        }
    }

    void End(pid_t pid, const CEngineProcessSeen& process) {
        g_message("the engine's %s process %d holds %" G_GUINT64_FORMAT
                  " MiB, past its ceiling of %" G_GUINT64_FORMAT " MiB: ended",
                  process.kind == CEngineProcess::web ? "web" : "network", static_cast<int>(pid),
                  process.nOwnKib / 1024, CeilingKib(process.kind) / 1024);
        if (process.kind == CEngineProcess::web)
            m_nWebEndedAt = g_get_monotonic_time();
        kill(pid, SIGKILL);
    }

    bool m_bStarted = false;
    guint m_nTimer = 0;
    CMemoryLookPace m_pace;
    std::map<pid_t, CEngineProcessSeen> m_seen;
    gint64 m_nWebEndedAt = 0;
};

CMemoryWatch& Watch() {
    // Lives as long as the program.
    static CMemoryWatch s_watch;
    return s_watch;
}

} // namespace

void StartMemoryWatch() {
    Watch().Start();
}

void HurryMemoryWatch() {
    Watch().Hurry();
}

bool WasWebProcessEndedForMemory() {
    return Watch().EndedWebProcessRecently();
}

} // namespace browser
