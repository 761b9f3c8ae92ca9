"""The benchmark's options, its parts and their rounds."""

import argparse
import html
import os
import secrets
import shutil
import sys
import tempfile
import urllib.parse

from trelvane_test.cmake_cache import read_cmake_cache

from . import shop
from .common import BenchError
from .day import measure_day, measure_popups
from .display import Compositor, Keyboard, WindowWatcher
from .latency import key_command, menu_command
from .measure import measure, start, started
from .navigation import measure_navigation
from .programs import SKIPPABLE, programs_under_test, reference_floor
from .report import (day_report, figures, goals, summarise, thread_summary, work_goals,
                     write_csv)
from .route import ROUTES, DirectHosts
from .server import Server
from .shop import Shops
from .stats import fmt
from .underload import measure_under_load

PARTS = ["start", "navigation", "day", "load"]


class Context:
    """What every part uses: the options, the server and its shops, the
    display's watcher and keyboard, the home page and its title."""

    def __init__(self, opts, server, watcher, keyboard, home_page, title, beauty_url, env):
        self.opts = opts
        self.server = server
        self.shops = server.shops
        self.watcher = watcher
        self.keyboard = keyboard
        self.home_page = home_page
        self.title = title
        self.beauty_url = beauty_url
        self.env = env
        self.menu_leads = []  # seconds from F10 to Return of trelvane's menu commands


def _options(doc, root):
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--parts", default=",".join(PARTS),
                        help="which parts to run, of %s (all)" % ",".join(PARTS))
    parser.add_argument("--runs", type=int, default=10,
                        help="measured starts of each program in the start part (10)")
    parser.add_argument("--csv", help="also write the results to this CSV file")
    parser.add_argument("--plot", help="write the day's chart of PSS against navigations "
                                       "to this PNG file")
    parser.add_argument("--binary", default=os.path.join(root, "build", "trelvane"),
                        help="the trelvane binary (build/trelvane); its build's CMake cache "
                             "gives the home page")
    parser.add_argument("--floor", help="the floor program (bench/trelvane_bench_floor beside "
                                        "the binary)")
    parser.add_argument("--idle-seconds", type=float, default=10.0,
                        help="how long each idle period is (10)")
    parser.add_argument("--settle-seconds", type=float, default=2.0,
                        help="pause between the page's load and the memory reading and "
                             "first idle period (2)")
    parser.add_argument("--settled-at", type=float, default=30.0,
                        help="seconds after the caption that the second idle period starts; "
                             "0 leaves it out (30)")
    parser.add_argument("--nav-loads", type=int, default=100,
                        help="typed navigations to product pages per program (100)")
    parser.add_argument("--day-navigations", type=int, default=300,
                        help="navigations of the day, across the 10 shops (300)")
    parser.add_argument("--day-every", type=int, default=10,
                        help="read the memory every this many navigations of the day (10)")
    parser.add_argument("--popups", type=int, default=30,
                        help="pop-ups opened and closed after the day (30)")
    parser.add_argument("--load-rounds", type=int, default=10,
                        help="commands in each situation of the load part (10)")
    parser.add_argument("--popup-image-delay", type=float, default=0.1,
                        help="how long each image of the load part's pop-ups is held back, "
                             "in seconds (0.1: five pop-ups load for some seconds)")
    parser.add_argument("--no-warmup", action="store_true", help="skip the warm-up start of each")
    parser.add_argument("--cold-profile", action="store_true",
                        help="a fresh HOME and XDG directories for every start (by default "
                             "each program keeps its profile from start to start, made by "
                             "the warm-up start)")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="add to every program's environment (may be repeated)")
    parser.add_argument("--skip", action="append", default=[], metavar="NAME",
                        help="leave out %s (may be repeated)" % ", ".join(SKIPPABLE))
    parser.add_argument("--floor-size", metavar="WxH",
                        help="the floors' window size (1024x720, as trelvane's)")
    parser.add_argument("--compositor", action="store_true",
                        help="run a compositing manager (xcompmgr) on the display throughout")
    parser.add_argument("--route", choices=ROUTES, default="proxy",
                        help="how the programs reach the pages: proxy (the server as their "
                             "HTTP proxy; the default) or direct (every host named as loopback "
                             "and served on port 80, as a desktop reaches shops)")
    parser.add_argument("--verbose", action="store_true",
                        help="print each run's process tree, with the idle CPU of each "
                             "process and each thread name and what each waits in")
    return parser.parse_args()


def _run_start_part(ctx, programs, commands, base):
    """The rounds of start-ups; returns the summary rows and whether all
    ran."""
    opts = ctx.opts
    results = {p.name: [] for p in programs}
    breakdowns = {p.name: [] for p in programs}  # per run: {(process, thread): (ms, n, waits)}
    settled = {p.name: [] for p in programs}
    failures = 0

    def one(program, label):
        nonlocal failures
        try:
            r = measure(program, ctx, commands.get(program.name))
        except BenchError as e:
            failures += 1
            print("%-8s %-24s FAILED: %s" % (label, program.name, e), flush=True)
            return {}
        threads = r.pop("threads", None)
        later = r.pop("settled_threads", None)
        if label != "warm-up":
            if threads is not None:
                breakdowns[program.name].append(threads)
            if later is not None:
                settled[program.name].append(later)
        print("%-8s %-24s %s" % (label, program.name, "  ".join(
            "%s=%s" % (k, fmt(v)) for k, v in r.items())), flush=True)
        return r

    if not opts.no_warmup:
        for p in programs:
            one(p, "warm-up")
    for n in range(1, opts.runs + 1):
        # Each round in another order, so that no program always follows the same one.
        k = (n - 1) % len(programs)
        for p in programs[k:] + programs[:k]:
            results[p.name].append(one(p, "run %d" % n))
    print("\n%d starts each, alternating; medians are the figures to read (other work on the "
          "machine adds noise)" % opts.runs)
    rows = summarise(results, programs, base)
    rows += thread_summary(breakdowns, programs, "soon after the load (from %.0f s)"
                           % opts.settle_seconds, "idle_thread")
    if opts.settled_at > 0:
        rows += thread_summary(settled, programs, "once settled (from %.0f s)" % opts.settled_at,
                               "idle_settled_thread")
    figures(rows, base)
    goals(rows, base)
    return rows, failures == 0


def _run_work_parts(ctx, parts, pair, commands):
    """Navigation, the day and the load parts, for trelvane and the reference
    floor PAIR (reference first), each part in one start of each; returns
    ({program: {metric: values}}, {program: day series}) and whether all
    ran."""
    opts = ctx.opts
    work = {p.name: {} for p in pair}
    series = {}
    ok = True

    def session(program, what, body):
        nonlocal ok
        try:
            run = start(program, ctx)
            run.mark = ctx.watcher.mark()
            with run:
                _, window = started(run, ctx)
                body(run, window)
        except BenchError as e:
            ok = False
            print("%-10s %-24s FAILED: %s" % (what, program.name, e), flush=True)

    if "navigation" in parts and opts.nav_loads > 0:
        # Two halves, in both orders, so that drift over the part cancels.
        halves = [opts.nav_loads // 2, opts.nav_loads - opts.nav_loads // 2]
        for half, order in zip(halves, (pair, pair[::-1])):
            for p in order:
                def nav(run, window, p=p, half=half):
                    first = 1 + len(work[p.name].get("nav_load_ms", []))
                    r = measure_navigation(ctx, run, window, half, first)
                    for k, v in r.items():
                        work[p.name].setdefault(k, []).extend(v)
                    print("navigation %-24s %d loads" % (p.name, len(r["nav_load_ms"])), flush=True)
                if half:
                    session(p, "navigation", nav)

    if "day" in parts:
        for p in pair:
            def day(run, window, p=p):
                points, r = measure_day(ctx, run, window, opts.day_navigations, opts.day_every)
                series[p.name] = points
                work[p.name].update({k: [v] for k, v in r.items()})
                print("day        %-24s %s" % (p.name, "  ".join(
                    "%s=%s" % (k, fmt(v)) for k, v in r.items())), flush=True)

            def popups(run, window, p=p):
                r = measure_popups(ctx, run, window, opts.popups)
                work[p.name].update({k: [v] for k, v in r.items()})
                print("pop-ups    %-24s %s" % (p.name, "  ".join(
                    "%s=%s" % (k, fmt(v)) for k, v in r.items())), flush=True)
            if opts.day_navigations > 0:
                session(p, "day", day)
            if opts.popups > 1:
                session(p, "pop-ups", popups)

    if "load" in parts and opts.load_rounds > 0:
        # Trelvane first: the floor then presses its Return as long after
        # the pop-ups opened as trelvane's menus took.
        for p in pair[::-1]:
            def load(run, window, p=p):
                r = measure_under_load(ctx, run, window, commands[p.name], opts.load_rounds)
                work[p.name].update(r)
                print("load       %-24s %s" % (p.name, "  ".join(
                    "%s=%s" % (k, " ".join(fmt(x) for x in v)) for k, v in r.items())),
                      flush=True)
            session(p, "load", load)
    return work, series, ok


def main(doc, root):
    """Runs the benchmark as DOC (bench/run.py's help) describes it, ROOT being
    the source tree; returns the exit status."""
    opts = _options(doc, root)
    parts = [p.strip() for p in opts.parts.split(",") if p.strip()]
    unknown_parts = set(parts) - set(PARTS)
    if unknown_parts:
        sys.exit("no part %s: only %s" % (", ".join(sorted(unknown_parts)), ", ".join(PARTS)))
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under scripts/sandbox")
    binary = os.path.abspath(opts.binary)
    build_dir = os.path.dirname(binary)
    floor = os.path.abspath(opts.floor or os.path.join(build_dir, "bench", "trelvane_bench_floor"))
    for path in (binary, floor):
        if not os.access(path, os.X_OK):
            sys.exit("no executable at %s (build first, or pass --binary/--floor)" % path)
    env = {}
    for item in opts.env:
        name, sep, value = item.partition("=")
        if not sep or not name:
            sys.exit("--env takes NAME=VALUE, not %r" % item)
        env[name] = value
    cache = read_cmake_cache(build_dir)
    build_type = cache.get("CMAKE_BUILD_TYPE") or "(none)"
    home_page = cache.get("TRELVANE_HOME_PAGE") or "http://www.baidu.com/"
    beauty_url = "%s/go/chn/tbk_channel/beauty.php?pid=%s&eventid=101328" % (
        cache.get("TRELVANE_SHOP_SITE") or "http://www.taobao.com",
        cache.get("TRELVANE_AFFILIATE_ID") or "mm_00000000_0_0")
    token = secrets.token_hex(4)
    title = "Trelvane benchmark %s" % token
    body = "<h1>%s</h1>%s" % (html.escape(title), "<p>Loopback page for the benchmark.</p>" * 20)

    unknown = set(opts.skip) - set(SKIPPABLE)
    if unknown:
        sys.exit("cannot skip %s: only %s" % (", ".join(sorted(unknown)), ", ".join(SKIPPABLE)))
    programs = programs_under_test(binary, floor, home_page, beauty_url, opts.floor_size)
    programs = [p for p in programs if p.name not in opts.skip]
    base = reference_floor([p.name for p in programs])
    pair = [next(p for p in programs if p.name == base),
            next(p for p in programs if p.name == "trelvane")]

    opts.workdir = tempfile.mkdtemp(prefix="trelvane-bench-")
    hosts = None
    if opts.route == "direct":
        try:
            hosts = DirectHosts([urllib.parse.urlsplit(u).hostname for u in (home_page, beauty_url)]
                                + [shop.site_host(n) for n in range(shop.SITE_COUNT)],
                                opts.workdir)
        except BenchError as e:
            shutil.rmtree(opts.workdir, ignore_errors=True)
            sys.exit(str(e))
    server = Server({home_page: (title, body)}, Shops(token), port=80 if hosts else 0)
    opts.proxy = None if hosts else server.address
    compositor = Compositor() if opts.compositor else None
    watcher = WindowWatcher()
    keyboard = Keyboard()
    ctx = Context(opts, server, watcher, keyboard, home_page, title, beauty_url, env)
    # The floors load the command's address on Return.
    commands = {p.name: key_command(beauty_url, server, keyboard)
                for p in programs if p.is_floor}
    commands["trelvane"] = menu_command(3, 1, beauty_url, server, watcher, keyboard)  # 频道购物 → 美容频道
    rows, ok = [], True
    try:
        print("%d cores; trelvane built %s; page %s titled %r, %s; profiles %s; %s"
              "ratios against %s%s" % (
                  os.cpu_count(), build_type, home_page, title,
                  "proxy %s" % opts.proxy if opts.proxy else "hosts on loopback, no proxy",
                  "fresh at every start" if opts.cold_profile else "kept from start to start",
                  "environment %s; " % " ".join(opts.env) if opts.env else "", base,
                  "; with a compositing manager" if compositor else ""), flush=True)
        if build_type not in ("Release", "RelWithDebInfo"):
            print("note: trelvane is not an optimised build (%s)" % build_type, flush=True)
        if "start" in parts:
            start_rows, start_ok = _run_start_part(ctx, programs, commands, base)
            rows += start_rows
            ok = ok and start_ok
        if set(parts) & {"navigation", "day", "load"}:
            work, series, work_ok = _run_work_parts(ctx, parts, pair, commands)
            ok = ok and work_ok
            rows += day_report(work, [p.name for p in pair], base)
            work_goals(rows, base)
            if opts.plot and series:
                from .plot import plot_day
                plot_day(opts.plot, series, "PSS over a shopping day, %d navigations across "
                         "10 shops" % opts.day_navigations)
                print("\nwrote %s" % opts.plot)
    finally:
        keyboard.close()
        watcher.close()
        server.close()
        if hosts:
            hosts.close()
        if compositor:
            compositor.close()
        shutil.rmtree(opts.workdir, ignore_errors=True)

    if opts.csv:
        write_csv(opts.csv, rows)
        print("\nwrote %s" % opts.csv)
    if not ok:
        print("\nsome run(s) failed")
        return 1
    return 0
