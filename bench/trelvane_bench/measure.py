"""One run of one program: start-up, memory, idle CPU and command latency."""

import time

from trelvane_test.procs import memory_kib, process_name, process_tree

from .common import BenchError
from .idle import (CLOCK_TICK_MS, by_thread_name, cpu_ns, cpu_ticks, print_threads, thread_deltas,
                   thread_times, tree_idle_results)
from .runs import Run


def measure(program, server, watcher, page_url, title, opts, command=None):
    """Starts PROGRAM once and measures it; returns {metric: value}."""
    results = {}
    since = watcher.mark()
    with Run(program, server, watcher, opts.workdir) as run:
        pid = run.pid

        def ours(ev, window_pid):
            return window_pid == pid

        try:
            t, _, window, _ = watcher.wait(
                lambda ev, wp: ours(ev, wp) and ev[1] == "title" and program.shows_title(ev[3], title),
                since, what="the caption to show %r" % title,
                gone=lambda: run.process.poll() is not None)
        except BenchError:
            run.check_running()
            raise
        results["startup_ms"] = (t - run.started) * 1000
        # CPU time spent by then: what each program's start costs, which the
        # machine's load does not stretch as it stretches the wall clock.
        # (Read just after the caption; threads that have ended are missed.)
        start_threads = thread_times(process_tree(pid), pid)
        results["startup_ui_cpu_ms"] = sum(
            ns for role, _, ns, _ in start_threads.values() if role == "UI") / 1e6
        results["startup_tree_cpu_ms"] = sum(ns for _, _, ns, _ in start_threads.values()) / 1e6
        mapped = watcher.wait(lambda ev, wp: ours(ev, wp) and ev[1] == "map", since, timeout=0,
                              what="the window to be mapped")
        results["window_ms"] = (mapped[0] - run.started) * 1000
        results["request_ms"] = (server.wait_request(page_url, run.started, timeout=0)
                                 - run.started) * 1000

        time.sleep(opts.settle_seconds)
        run.check_running()
        tree = process_tree(pid)
        memory = {p: memory_kib(p) for p in tree}
        results["pss_kib"] = sum(m.get("Pss", 0) for m in memory.values())
        results["pss_anon_kib"] = sum(m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0)
                                      for m in memory.values())
        results["pss_ui_kib"] = memory[pid].get("Pss", 0)
        if opts.verbose:
            print("  %s tree (PSS, anon+shmem): %s" % (program.name, ", ".join(
                "%s %d/%d kB" % (process_name(p), m.get("Pss", 0),
                                 m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0))
                for p, m in memory.items())), flush=True)

        before = {p: cpu_ticks(p) for p in tree}
        before_ns = cpu_ns(pid)
        before_threads = thread_times(tree, pid)
        time.sleep(opts.idle_seconds)
        run.check_running()
        # Processes started during the idle period count too.
        after_threads = thread_times(process_tree(pid), pid)
        after_ns = cpu_ns(pid)
        after = {p: cpu_ticks(p) for p in tree}
        deltas = thread_deltas(before_threads, after_threads)
        results.update(tree_idle_results(deltas))
        results["threads"] = by_thread_name(deltas)
        if opts.verbose:
            print_threads(program.name, deltas)
        results["idle_cpu_ms"] = (after[pid] - before[pid]) * CLOCK_TICK_MS
        results["idle_sched_ms"] = (after_ns - before_ns) / 1e6
        results["idle_tree_cpu_ms"] = sum(after[p] - before[p] for p in tree
                                          if before[p] is not None and after[p] is not None
                                          ) * CLOCK_TICK_MS

        if command is not None:
            results["command_ms"] = command(run, window)
    return results
