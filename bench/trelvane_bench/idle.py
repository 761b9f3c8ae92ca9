"""CPU time while idle: clock ticks of utime+stime, and the scheduler's time
of every thread of the process tree."""

import os

from trelvane_test.procs import proc_stat, process_name


def cpu_ticks(pid):
    stat = proc_stat(pid)
    return stat[1] if stat else None


def cpu_ns(pid):
    """Time on the CPU of PID's threads now alive, in ns, from the scheduler:
    finer than the clock ticks of utime+stime, which sample at 100 Hz."""
    total = 0
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return None
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


CLOCK_TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------------------
# Per-thread scheduler time of the whole process tree.
#
# /proc/PID/task/TID/schedstat gives, per thread, the nanoseconds it has spent
# on a CPU and how many times it has been put on one.  Both are counted by the
# scheduler as they happen, not sampled, so they stay close to the truth while
# other work loads the machine.  Thread names come from .../task/TID/comm.

def process_role(pid, root):
    """What PID is in the tree of ROOT: "UI" for ROOT itself, otherwise the
    name of its executable (WebKitWebProcess, WebKitNetworkProcess, bwrap,
    xdg-dbus-proxy, ...)."""
    if pid == root:
        return "UI"
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv0 = f.read().split(b"\0", 1)[0].decode("utf-8", "replace")
    except OSError:
        argv0 = ""
    return os.path.basename(argv0) or process_name(pid)


def thread_times(pids, root):
    """{(pid, tid): (role of the process, thread name, ns on a CPU, times run)}
    of every thread of PIDS now alive.  A process's first thread is named
    "main" and threads that never named themselves (they carry the process's
    name) "unnamed", so that threads compare across programs."""
    times = {}
    for pid in pids:
        role = process_role(pid, root)
        comm = process_name(pid)
        try:
            tids = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for tid in tids:
            base = "/proc/%d/task/%s/" % (pid, tid)
            try:
                with open(base + "schedstat") as f:
                    fields = f.read().split()
                with open(base + "comm") as f:
                    name = f.read().strip()
                if int(tid) == pid:
                    name = "main"
                elif name == comm:
                    name = "unnamed"
                times[(pid, int(tid))] = (role, name, int(fields[0]), int(fields[2]))
            except (OSError, ValueError, IndexError):
                pass
    return times


def thread_deltas(before, after):
    """What each thread did between two thread_times(): [(role, thread name,
    ns, times run)].  A thread born in between counts from its birth; one
    that ended in between is not seen (its last stretch is lost)."""
    deltas = []
    for key, (role, name, ns, runs) in after.items():
        _, _, ns0, runs0 = before.get(key, (role, name, 0, 0))
        deltas.append((role, name, ns - ns0, runs - runs0))
    return deltas


# The parts of the tree reported on their own, by process role.
# (The UI process's is idle_sched_ms.)
TREE_PARTS = [
    ("idle_web_sched_ms", lambda role: role == "WebKitWebProcess"),
    ("idle_network_sched_ms", lambda role: role == "WebKitNetworkProcess"),
    ("idle_sandbox_sched_ms", lambda role: role in ("bwrap", "xdg-dbus-proxy")),
]


def tree_idle_results(deltas):
    """The idle results from thread_deltas(): the whole tree's CPU time (ms),
    each part's, and how many times the tree's threads were put on a CPU."""
    results = {"idle_tree_sched_ms": sum(d[2] for d in deltas) / 1e6,
               "idle_tree_runs": sum(d[3] for d in deltas)}
    for key, part in TREE_PARTS:
        results[key] = sum(d[2] for d in deltas if part(d[0])) / 1e6
    return results


def by_thread_name(deltas):
    """{(role, thread name): (ms, times run)}, threads of one name summed."""
    sums = {}
    for role, name, ns, runs in deltas:
        ms, n = sums.get((role, name), (0.0, 0))
        sums[(role, name)] = (ms + ns / 1e6, n + runs)
    return sums


def print_threads(program, deltas):
    """Each process's and each thread name's share of an idle period."""
    per_process = {}
    for role, _, ns, runs in deltas:
        ms, n = per_process.get(role, (0.0, 0))
        per_process[role] = (ms + ns / 1e6, n + runs)
    print("  %s idle, per process (ms, runs): %s" % (program, ", ".join(
        "%s %.2f/%d" % (role, ms, n) for role, (ms, n) in
        sorted(per_process.items(), key=lambda kv: -kv[1][0]))), flush=True)
    threads = sorted(by_thread_name(deltas).items(), key=lambda kv: -kv[1][0])
    print("  %s idle, per thread (ms, runs): %s" % (program, ", ".join(
        "%s/%s %.2f/%d" % (role, name, ms, n) for (role, name), (ms, n) in threads
        if ms >= 0.005 or n)), flush=True)
