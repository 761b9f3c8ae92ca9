"""Start-up: exec to the caption showing the page's title, and where the time
went (the window mapped, the page asked for, the CPU time spent by then)."""

from trelvane_test.procs import process_tree

from .common import BenchError
from .idle import thread_times


def measure_startup(run, server, watcher, since, page_url, title):
    """Waits for RUN's caption to show TITLE; returns ({metric: value}, its X
    window).  SINCE is the watcher's mark from before the start."""
    results = {}
    program, pid = run.program, run.pid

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
    return results, window
