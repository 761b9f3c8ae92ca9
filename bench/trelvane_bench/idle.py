"""CPU time while idle: clock ticks of utime+stime, and the scheduler's time
and wakeups of every thread of the process tree.

A wakeup is one time the scheduler put a thread on a CPU (the third field of
/proc/PID/task/TID/schedstat): an idle program that polls or runs timers
wakes up often even when each wakeup costs little time."""

import os
import time

from trelvane_test.procs import proc_stat, process_name, process_tree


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
    ns, wakeups)].  A thread born in between counts from its birth; one
    that ended in between is not seen (its last stretch is lost)."""
    deltas = []
    for key, (role, name, ns, runs) in after.items():
        _, _, ns0, runs0 = before.get(key, (role, name, 0, 0))
        deltas.append((role, name, ns - ns0, runs - runs0))
    return deltas


# The parts of the tree reported on their own, by process role: their
# scheduler time (idle_PART_sched_ms) and wakeups (idle_PART_wakeups).  The UI
# process's time is idle_sched_ms, read from the threads alive at each end.
TREE_PARTS = [
    ("ui", lambda role: role == "UI"),
    ("web", lambda role: role == "WebKitWebProcess"),
    ("network", lambda role: role == "WebKitNetworkProcess"),
    ("sandbox", lambda role: role in ("bwrap", "xdg-dbus-proxy")),
]


def tree_idle_results(deltas):
    """The idle results from thread_deltas(): the whole tree's CPU time (ms)
    and wakeups, and each part's."""
    results = {"idle_tree_sched_ms": sum(d[2] for d in deltas) / 1e6,
               "idle_tree_wakeups": sum(d[3] for d in deltas)}
    for part, is_part in TREE_PARTS:
        if part != "ui":
            results["idle_%s_sched_ms" % part] = sum(d[2] for d in deltas if is_part(d[0])) / 1e6
        results["idle_%s_wakeups" % part] = sum(d[3] for d in deltas if is_part(d[0]))
    return results


def by_thread_name(deltas):
    """{(role, thread name): (ms, wakeups)}, threads of one name summed."""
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
    print("  %s idle, per process (ms, wakeups): %s" % (program, ", ".join(
        "%s %.2f/%d" % (role, ms, n) for role, (ms, n) in
        sorted(per_process.items(), key=lambda kv: -kv[1][0]))), flush=True)
    threads = sorted(by_thread_name(deltas).items(), key=lambda kv: -kv[1][0])
    print("  %s idle, per thread (ms, wakeups): %s" % (program, ", ".join(
        "%s/%s %.2f/%d" % (role, name, ms, n) for (role, name), (ms, n) in threads
        if ms >= 0.005 or n)), flush=True)


def measure_idle(run, seconds, verbose=False):
    """{metric: value} of RUN's process tree over SECONDS of idleness from now,
    with "threads" the period per thread name (by_thread_name)."""
    pid = run.pid
    tree = process_tree(pid)
    before = {p: cpu_ticks(p) for p in tree}
    before_ns = cpu_ns(pid)
    before_threads = thread_times(tree, pid)
    time.sleep(seconds)
    run.check_running()
    # Processes started during the idle period count too.
    after_threads = thread_times(process_tree(pid), pid)
    after_ns = cpu_ns(pid)
    after = {p: cpu_ticks(p) for p in tree}
    deltas = thread_deltas(before_threads, after_threads)
    results = tree_idle_results(deltas)
    results["threads"] = by_thread_name(deltas)
    if verbose:
        print_threads(run.program.name, deltas)
    results["idle_cpu_ms"] = (after[pid] - before[pid]) * CLOCK_TICK_MS
    results["idle_sched_ms"] = (after_ns - before_ns) / 1e6
    results["idle_tree_cpu_ms"] = sum(after[p] - before[p] for p in tree
                                      if before[p] is not None and after[p] is not None
                                      ) * CLOCK_TICK_MS
    return results
