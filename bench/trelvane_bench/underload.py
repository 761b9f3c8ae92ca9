"""Responsiveness under load: a command's latency (the menu command for
trelvane, the floors' Return) while the page animates, and while five
pop-ups are loading."""

import statistics
import time

from . import shop
from .day import close_popup, open_popup
from .navigation import navigate

POPUPS_LOADING = 5


def measure_under_load(ctx, run, window, command, rounds):
    """{metric: [ms]}: ROUNDS commands while the page animates (the
    command's address is itself an animated page, so the next command finds
    one running), then ROUNDS commands each just after five pop-ups began to
    load, each of their images held back --popup-image-delay seconds."""
    server, beauty = ctx.server, ctx.beauty_url
    animated = shop.page_url(2, "animated", "1")
    server.pages[beauty] = ("动画 " + ctx.shops.token,
                            shop.animated_body() + shop.load_script())
    navigate(ctx, run, window, animated)
    animating = []
    for _ in range(rounds):
        time.sleep(0.5)  # the new page's animation runs
        t = time.monotonic()
        animating.append(command(run, window))
        server.wait_request(shop.beacon_url(beauty), t)
    del server.pages[beauty]

    loading = []
    ctx.shops.popup_image_delay = ctx.opts.popup_image_delay
    try:
        for r in range(rounds):
            navigate(ctx, run, window, shop.page_url(3, "opener", "load%d" % r))
            # One press per pop-up, each once the last pop-up has shown, as a
            # person clicks: a gesture opens one window at most.
            popups = []
            for _ in range(POPUPS_LOADING):
                popups.append(open_popup(ctx, run, window, ctx.watcher.mark()))
            if hasattr(command, "leads"):
                loading.append(command(run, window))
                ctx.menu_leads.append(command.leads[-1])
            else:
                # Return as long after the last pop-up as the menus took.
                lead = statistics.median(ctx.menu_leads) if ctx.menu_leads else 0.3
                loading.append(command(run, window, lead))
            for popup in popups:
                close_popup(ctx, run, popup)
    finally:
        ctx.shops.popup_image_delay = 0.0
    return {"anim_command_ms": animating, "popups_command_ms": loading}
