"""Typed navigation, as a person goes to a page: Ctrl+L, the address, Return;
timed from Return to the page's load event (its beacon reaching the server)
and to the caption showing the page's title.  The floors take the same keys
on their own command channel (floor.c)."""

import statistics

from . import shop
from .common import BenchError


def navigate(ctx, run, window, url):
    """Goes to URL in WINDOW of RUN; returns (ms to the load event, ms to the
    caption)."""
    title = shop.page_title(ctx.shops.token, url)
    keyboard, watcher = ctx.keyboard, ctx.watcher
    keyboard.focus(window)
    mark = watcher.mark()
    keyboard.press("l", with_control=True)
    keyboard.type(url[len("http://"):])
    sent = keyboard.press("Return")
    loaded = ctx.server.wait_request(shop.beacon_url(url), sent)
    try:
        shown = watcher.wait(lambda ev, wp: ev[2] == window and ev[1] == "title"
                             and run.program.shows_title(ev[3], title), mark,
                             what="the caption to show %r" % title,
                             gone=lambda: run.process.poll() is not None)
    except BenchError:
        run.check_running()
        raise
    return (loaded - sent) * 1000, (shown[0] - sent) * 1000


def percentile(values, p):
    """The P-th percentile of VALUES, by linear interpolation."""
    if not values:
        return None
    if len(values) == 1:
        return values[0]
    return statistics.quantiles(values, n=100, method="inclusive")[p - 1]


def measure_navigation(ctx, run, window, loads, first):
    """LOADS typed navigations to different product pages of one shop,
    numbered from FIRST; {metric: [ms]}."""
    load_ms, caption_ms = [], []
    for n in range(first, first + loads):
        a, b = navigate(ctx, run, window, shop.page_url(0, "item", n))
        load_ms.append(a)
        caption_ms.append(b)
    return {"nav_load_ms": load_ms, "nav_caption_ms": caption_ms}
