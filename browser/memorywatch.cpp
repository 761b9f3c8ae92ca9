#include "browser/memorywatch.h"

#include "browser/rules/memoryceiling.h"
#include "framework/core/uniquefd.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <glib.h>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace browser {

namespace {

// How long after the watch ended a web process its going counts as ended
// for its memory.
constexpr gint64 kEndedForMemoryUs = gint64{3} * G_USEC_PER_SEC;
// The sandbox puts two bubblewrap processes between this one and a web
// process.
constexpr int kMaxDepth = 4;

// A small file of /proc, whole (status is under two kilobytes); empty when
// the process has gone.
std::string ReadProcFile(const std::string& path) {
    CUniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsValid())
        return {};
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer.data(), buffer.size());
        if (n <= 0)
            break;
        text.append(buffer.data(), static_cast<size_t>(n));
    }
    return text;
}

// The children of the process at PROCDIR, started from any of its threads.
std::vector<pid_t> ChildrenOf(const std::string& procDir) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(procDir + "/task", error)) {
        const std::string text = ReadProcFile(task.path().string() + "/children");
        const char* p = text.c_str();
        for (char* end = nullptr;; p = end) {
            const long child = std::strtol(p, &end, 10);
            if (end == p)
                break;
            children.push_back(static_cast<pid_t>(child));
        }
    }
    return children;
}

struct CEngineProcessSeen {
    CEngineProcess kind;
    guint64 nOwnKib;
};

using CProcesses = std::map<pid_t, CEngineProcessSeen>;

class CMemoryWatch {
public:
    void Start() {
        if (!m_bStarted) {
            m_bStarted = true;
            Schedule(m_pace.Current());
        }
    }

    // A load may start a process: the next look finds the processes anew.
    void Hurry() {
        m_bFindProcesses = true;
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
    // whether any is growing. The processes are found by walking down from
    // this one only after a load began or one of them went; otherwise the
    // look reads one small file per process.
    bool Look() {
        CProcesses now;
        if (m_bFindProcesses) {
            m_bFindProcesses = false;
            Find("/proc/self", 0, now);
        } else {
            for (const auto& [pid, before] : m_seen) {
                if (const auto kib = OwnMemory(pid))
                    now[pid] = {before.kind, *kib};
                else
                    m_bFindProcesses = true; // gone: another may have come
            }
        }
        bool bGrowing = false;
        for (const auto& [pid, process] : now) {
            const guint64 ceiling = CeilingKib(process.kind);
            const auto before = m_seen.find(pid);
            const guint64 nBeforeKib = before == m_seen.end() ? 0 : before->second.nOwnKib;
            bGrowing = CMemoryLookPace::IsGrowing(nBeforeKib, process.nOwnKib, ceiling) || bGrowing;
            if (process.nOwnKib >= ceiling)
                End(pid, process);
        }
        m_seen = std::move(now);
        return bGrowing;
    }

    static std::optional<guint64> OwnMemory(pid_t pid) {
        return OwnMemoryKib(ReadProcFile("/proc/" + std::to_string(pid) + "/status"));
    }

    static void Find(const std::string& procDir, int depth, CProcesses& found) {
        for (pid_t child : ChildrenOf(procDir)) {
            const std::string childDir = "/proc/" + std::to_string(child);
            if (const auto kind = EngineProcessOf(ReadProcFile(childDir + "/comm"))) {
                if (const auto kib = OwnMemory(child))
                    found[child] = {*kind, *kib};
            } else if (depth + 1 < kMaxDepth) {
                Find(childDir, depth + 1, found);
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
        m_bFindProcesses = true;
    }

    bool m_bStarted = false;
    bool m_bFindProcesses = true;
    guint m_nTimer = 0;
    CMemoryLookPace m_pace;
    CProcesses m_seen;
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
