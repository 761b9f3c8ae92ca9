// The memory ceilings of the engine's processes, and how often their use is
// looked at. A process's own memory is what it holds in RAM that no file
// backs, and what of that has gone to swap: what a page that grows without
// end takes from the machine.
#pragma once

#include <glib.h>
#include <optional>
#include <string_view>

namespace browser {

enum class CEngineProcess { web, network };

// A web process is ended at 1.5 GiB; the network process, which holds what
// is under way (a response without end grows it fastest), at 256 MiB.
inline constexpr guint64 kWebProcessCeilingKib = 1536ULL * 1024;
inline constexpr guint64 kNetworkProcessCeilingKib = 256ULL * 1024;

guint64 CeilingKib(CEngineProcess kind);

// The engine's process a process name (/proc/PID/comm, cut to 15
// characters by the kernel) belongs to, if any.
std::optional<CEngineProcess> EngineProcessOf(std::string_view comm);

// A process's own memory in KiB (RssAnon and VmSwap of /proc/PID/status);
// nothing when the text has no RssAnon (a process that is ending).
std::optional<guint64> OwnMemoryKib(std::string_view status);

// How soon to look again: every second while a page loads or a process
// grows or is past half its ceiling, every ten seconds once nothing changes,
// so that an idle browser wakes once in ten seconds.
class CMemoryLookPace {
public:
    static constexpr guint kSoonestSeconds = 1;
    static constexpr guint kLatestSeconds = 10;
    // Growth between two looks that counts as growing.
    static constexpr guint64 kGrowthKib = 8ULL * 1024;

    // Whether a process that held nBeforeKib (0: not seen before) and now
    // holds nNowKib needs watching closely.
    static bool IsGrowing(guint64 nBeforeKib, guint64 nNowKib, guint64 nCeilingKib);

    // Something that can make a process grow has begun.
    void Hurry() { m_nSeconds = kSoonestSeconds; }
    // After a look that found a process growing or not: seconds to the next.
    guint Next(bool bGrowing);
    guint Current() const { return m_nSeconds; }

private:
    guint m_nSeconds = kSoonestSeconds;
};

} // namespace browser
