"""One start of one program: start-up, memory, idle CPU soon after the load
and once settled, and command latency."""

import time

from .idle import measure_idle
from .memory import measure_memory
from .runs import Run
from .startup import measure_startup


def start(program, ctx):
    """A Run of PROGRAM as the options of CTX (cli.Context) set it up."""
    return Run(program, ctx.opts.proxy, ctx.watcher, ctx.opts.workdir, cold=ctx.opts.cold_profile,
               env=ctx.env, closer=ctx.keyboard.close_window)


def started(run, ctx):
    """Waits for RUN's caption to show the home page; returns the start-up
    results and the main window."""
    results, window = measure_startup(run, ctx.server, ctx.watcher, run.mark, ctx.home_page,
                                      ctx.title)
    run.window = window
    return results, window


def measure(program, ctx, command=None):
    """Starts PROGRAM once and measures it; returns {metric: value}, with
    "threads" the idle period per thread name (see idle.by_thread_name) and
    "settled_threads" the same once settled."""
    opts = ctx.opts
    run = start(program, ctx)
    run.mark = ctx.watcher.mark()
    with run:
        results, window = started(run, ctx)
        shown = time.monotonic()
        time.sleep(opts.settle_seconds)
        run.check_running()
        results.update(measure_memory(run, opts.verbose))
        results.update(measure_idle(run, opts.idle_seconds, opts.verbose))
        if opts.settled_at > 0:
            time.sleep(max(0.0, shown + opts.settled_at - time.monotonic()))
            run.check_running()
            settled = measure_idle(run, opts.idle_seconds, opts.verbose, prefix="idle_settled_")
            results["settled_threads"] = settled.pop("threads")
            results.update(settled)
            mem = measure_memory(run)
            results["pss_settled_kib"] = mem["pss_kib"]
            results["pss_anon_settled_kib"] = mem["pss_anon_kib"]
        if command is not None:
            results["command_ms"] = command(run, window)
    return results
