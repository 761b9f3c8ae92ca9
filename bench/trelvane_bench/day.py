"""A shopping day: typed navigations across the shops, the memory of the
process tree read as it goes; and, in a start of their own, pop-ups opened
by a button (Space, a user's gesture) and closed by their close box."""

import time

from trelvane_test.procs import memory_kib, process_tree

from . import shop
from .common import BenchError
from .navigation import navigate


def tree_memory(pid):
    """(PSS, anonymous + shared-memory PSS) of PID's process tree, KiB."""
    pss = anon = 0
    for p in process_tree(pid):
        m = memory_kib(p)
        pss += m.get("Pss", 0)
        anon += m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0)
    return pss, anon


def _settled_memory(run, seconds):
    time.sleep(seconds)
    run.check_running()
    return tree_memory(run.pid)


# The day's growth is read from its last readings together: the engine
# frees its caches now and then (the chart's drops), and one reading may fall
# just before or just after such a drop.
LAST_READINGS = 5


def measure_day(ctx, run, window, navigations, every):
    """NAVIGATIONS typed navigations, one site after another in turn; the
    tree's memory before, every EVERY navigations and after.  Returns the
    series [(navigations, PSS, anon)] and {metric: value}: the growth is the
    mean of the last readings less the first."""
    opts = ctx.opts
    series = [(0,) + _settled_memory(run, opts.settle_seconds)]
    for n in range(1, navigations + 1):
        site = (n - 1) % shop.SITE_COUNT
        navigate(ctx, run, window, shop.page_url(site, "item", 1000 + n))
        if n % every == 0 or n == navigations:
            # Read at once as the day goes; the last reading after the settle.
            memory = tree_memory(run.pid) if n != navigations else \
                _settled_memory(run, opts.settle_seconds)
            series.append((n,) + memory)
    last = series[1:][-LAST_READINGS:] or series
    results = {"day_pss_start_kib": series[0][1], "day_anon_start_kib": series[0][2],
               "day_pss_end_kib": series[-1][1], "day_anon_end_kib": series[-1][2],
               "day_pss_peak_kib": max(p[1] for p in series),
               "day_processes_end": len(process_tree(run.pid))}
    results["day_pss_growth_kib"] = sum(p[1] for p in last) / len(last) - series[0][1]
    results["day_anon_growth_kib"] = sum(p[2] for p in last) / len(last) - series[0][2]
    return series, results


def open_popup(ctx, run, window, mark):
    """Presses Space on the page of WINDOW (its focused button opens a
    pop-up); returns the pop-up's X window once mapped.  A press that opened
    nothing within 5 s (the page not yet holding the keyboard) is repeated,
    as a person presses again, twice at most."""
    for attempt in range(3):
        ctx.keyboard.focus(window)
        ctx.keyboard.press("space")
        try:
            ev = ctx.watcher.wait(lambda ev, wp: ev[1] == "map" and not ev[3] and wp == run.pid
                                  and ev[2] != window, mark, timeout=5 if attempt < 2 else 20,
                                  what="a pop-up to be mapped",
                                  gone=lambda: run.process.poll() is not None)
            return ev[2]
        except BenchError:
            run.check_running()
            if attempt == 2:
                raise
    return None


def close_popup(ctx, run, popup):
    mark = ctx.watcher.mark()
    ctx.keyboard.close_window(popup)
    ctx.watcher.wait(lambda ev, wp: ev[1] == "destroy" and ev[2] == popup, mark, timeout=20,
                     what="the pop-up to close", gone=lambda: run.process.poll() is not None)


def measure_popups(ctx, run, window, count):
    """COUNT pop-ups, each opened from an opener page, loaded (its load
    event) and closed; the tree's memory after the first and after all.  They
    all show the same product, so that what they leave is the windows' own,
    not the engine's cache of their images."""
    opener = shop.page_url(1, "opener", shop.SAME_PRODUCT)
    navigate(ctx, run, window, opener)
    before = _settled_memory(run, ctx.opts.settle_seconds)
    after_first = None
    for k in range(1, count + 1):
        mark = ctx.watcher.mark()
        t = time.monotonic()
        popup = open_popup(ctx, run, window, mark)
        ctx.server.wait_request(shop.beacon_url(
            "http://%s/popup/%s-%d.html" % (shop.site_host(1), shop.SAME_PRODUCT, k)), t)
        close_popup(ctx, run, popup)
        if k == 1:
            after_first = _settled_memory(run, ctx.opts.settle_seconds)
    after = _settled_memory(run, ctx.opts.settle_seconds)
    per = max(count - 1, 1)
    return {"popups_pss_before_kib": before[0], "popups_pss_after_kib": after[0],
            "popups_anon_before_kib": before[1], "popups_anon_after_kib": after[1],
            "popup_first_pss_kib": after_first[0] - before[0],
            "popup_first_anon_kib": after_first[1] - before[1],
            "popup_each_pss_kib": (after[0] - after_first[0]) / per,
            "popup_each_anon_kib": (after[1] - after_first[1]) / per}
