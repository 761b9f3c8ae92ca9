"""One run of one program: start-up, memory, idle CPU and command latency."""

import time

from .idle import measure_idle
from .memory import measure_memory
from .runs import Run
from .startup import measure_startup


def measure(program, server, watcher, page_url, title, opts, command=None):
    """Starts PROGRAM once and measures it; returns {metric: value}, with
    "threads" the idle period per thread name (see idle.by_thread_name)."""
    since = watcher.mark()
    with Run(program, server, watcher, opts.workdir) as run:
        results, window = measure_startup(run, server, watcher, since, page_url, title)
        time.sleep(opts.settle_seconds)
        run.check_running()
        results.update(measure_memory(run, opts.verbose))
        results.update(measure_idle(run, opts.idle_seconds, opts.verbose))
        if command is not None:
            results["command_ms"] = command(run, window)
    return results
