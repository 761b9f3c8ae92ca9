"""CPU time while idle: clock ticks of utime+stime, and the scheduler's time
and wakeups of every thread of the process tree.

A wakeup is one time the scheduler put a thread on a CPU (the third field of
/proc/PID/task/TID/schedstat): an idle program that polls or runs timers
wakes up often even when each wakeup costs little time."""

import collections
import os
import threading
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


def thread_deltas(before, after, sampler=None):
    """What each thread did between two thread_times(): [(role, thread name,
    ns, wakeups, what it waited in)].  A thread born in between counts from
    its birth; one that ended in between is not seen (its last stretch is
    lost)."""
    deltas = []
    for key, (role, name, ns, runs) in after.items():
        _, _, ns0, runs0 = before.get(key, (role, name, 0, 0))
        deltas.append((role, name, ns - ns0, runs - runs0,
                       sampler.what(*key) if sampler is not None else ""))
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


def tree_idle_results(deltas, prefix="idle_"):
    """The idle results from thread_deltas(): the whole tree's CPU time (ms)
    and wakeups, and each part's, named PREFIXtree_sched_ms and so on."""
    results = {prefix + "tree_sched_ms": sum(d[2] for d in deltas) / 1e6,
               prefix + "tree_wakeups": sum(d[3] for d in deltas)}
    for part, is_part in TREE_PARTS:
        if part != "ui" or prefix != "idle_":
            name = "sched_ms" if part == "ui" else "%s_sched_ms" % part
            results[prefix + name] = sum(d[2] for d in deltas if is_part(d[0])) / 1e6
        results["%s%s_wakeups" % (prefix, part)] = sum(d[3] for d in deltas if is_part(d[0]))
    return results


# ---------------------------------------------------------------------------
# What a sleeping thread waits in: /proc/PID/task/TID/syscall gives the
# system call a blocked thread is in and its arguments, read without waking
# it.  A poll() with a timeout is a timer (a GLib main loop's next timeout);
# one without is woken by a file descriptor (a message on a socket, an X
# event); a futex with a timeout is a timed condition wait.

_SYSCALLS = {0: "read", 7: "poll", 23: "select", 35: "nanosleep", 202: "futex",
             230: "clock_nanosleep", 232: "epoll_wait", 270: "pselect6", 271: "ppoll",
             281: "epoll_pwait", 441: "epoll_pwait2", 61: "wait4", 45: "recvfrom", 47: "recvmsg"}


def _signed(value):
    value = int(value, 16)
    return value - (1 << 64) if value >= 1 << 63 else value


def sleeping_in(pid, tid):
    """What thread TID of PID waits in now: "poll 500 ms", "poll, no
    timeout", "futex, timed", ...; None while it runs or when unknown."""
    try:
        with open("/proc/%d/task/%d/syscall" % (pid, tid)) as f:
            fields = f.read().split()
    except OSError:
        return None
    if not fields or fields[0] == "running" or fields[0] == "-1":
        return None
    nr = int(fields[0])
    name = _SYSCALLS.get(nr, "syscall %d" % nr)
    args = fields[1:7]
    if name == "poll" or name in ("epoll_wait", "epoll_pwait"):
        timeout = _signed(args[2] if name == "poll" else args[3]) & 0xffffffff
        timeout = timeout - (1 << 32) if timeout >= 1 << 31 else timeout
        return "%s, no timeout" % name if timeout < 0 else "%s %d ms" % (name, timeout)
    if name == "futex":
        return "futex, timed" if int(args[3], 16) else "futex, no timeout"
    if name in ("ppoll", "pselect6"):
        return "%s, timed" % name if int(args[2 if name == "ppoll" else 4], 16) else \
            "%s, no timeout" % name
    return name


class SleepSampler:
    """Samples, ten times a second in a thread of its own, what each thread
    of a process tree waits in; what() gives, per thread, its most frequent
    waits."""

    def __init__(self, pids, interval=0.1):
        self._threads = [(p, int(t)) for p in pids for t in _tids(p)]
        self._seen = collections.defaultdict(collections.Counter)
        self._stop = threading.Event()
        self._interval = interval
        self._thread = threading.Thread(target=self._loop, daemon=True)
        self._thread.start()

    def _loop(self):
        while not self._stop.wait(self._interval):
            for pid, tid in self._threads:
                where = sleeping_in(pid, tid)
                if where:
                    self._seen[(pid, tid)][where] += 1

    def stop(self):
        self._stop.set()
        self._thread.join()

    def what(self, pid, tid):
        """The thread's two most frequent waits, "poll 500 ms; futex, timed"."""
        return "; ".join(w for w, _ in self._seen.get((pid, tid), collections.Counter())
                         .most_common(2))


def _tids(pid):
    try:
        return os.listdir("/proc/%d/task" % pid)
    except OSError:
        return []


def by_thread_name(deltas):
    """{(role, thread name): (ms, wakeups, waits in)}, threads of one name
    summed."""
    sums = {}
    for role, name, ns, runs, where in deltas:
        ms, n, w = sums.get((role, name), (0.0, 0, ""))
        if runs and where and where not in w:
            w = (w + "; " + where) if w else where
        sums[(role, name)] = (ms + ns / 1e6, n + runs, w)
    return sums


def print_threads(program, deltas, label="idle"):
    """Each process's and each thread name's share of an idle period."""
    per_process = {}
    for role, _, ns, runs, _ in deltas:
        ms, n = per_process.get(role, (0.0, 0))
        per_process[role] = (ms + ns / 1e6, n + runs)
    print("  %s %s, per process (ms, wakeups): %s" % (program, label, ", ".join(
        "%s %.2f/%d" % (role, ms, n) for role, (ms, n) in
        sorted(per_process.items(), key=lambda kv: -kv[1][0]))), flush=True)
    threads = sorted(by_thread_name(deltas).items(), key=lambda kv: -kv[1][0])
    print("  %s %s, per thread (ms, wakeups, waits in): %s" % (program, label, ", ".join(
        "%s/%s %.2f/%d [%s]" % (role, name, ms, n, w) for (role, name), (ms, n, w) in threads
        if ms >= 0.005 or n)), flush=True)


def measure_idle(run, seconds, verbose=False, prefix="idle_"):
    """{metric: value} of RUN's process tree over SECONDS of idleness from now,
    with "threads" the period per thread name (by_thread_name).  PREFIX names
    the period (idle_ soon after the load, idle_settled_ later)."""
    pid = run.pid
    tree = process_tree(pid)
    before = {p: cpu_ticks(p) for p in tree}
    before_ns = cpu_ns(pid)
    before_threads = thread_times(tree, pid)
    sampler = SleepSampler(tree)
    try:
        time.sleep(seconds)
    finally:
        sampler.stop()
    run.check_running()
    # Processes started during the idle period count too.
    after_threads = thread_times(process_tree(pid), pid)
    after_ns = cpu_ns(pid)
    after = {p: cpu_ticks(p) for p in tree}
    deltas = thread_deltas(before_threads, after_threads, sampler)
    results = tree_idle_results(deltas, prefix)
    results["threads"] = by_thread_name(deltas)
    if verbose:
        print_threads(run.program.name, deltas, prefix.rstrip("_").replace("_", " "))
    if prefix == "idle_":
        results["idle_cpu_ms"] = (after[pid] - before[pid]) * CLOCK_TICK_MS
        results["idle_sched_ms"] = (after_ns - before_ns) / 1e6
        results["idle_tree_cpu_ms"] = sum(after[p] - before[p] for p in tree
                                          if before[p] is not None and after[p] is not None
                                          ) * CLOCK_TICK_MS
    return results
