"""The benchmark's options and its rounds."""

import argparse
import html
import os
import secrets
import shutil
import sys
import tempfile

from trelvane_test.cmake_cache import read_cmake_cache

from .common import BenchError
from .display import Compositor, Keyboard, WindowWatcher
from .latency import key_command, menu_command
from .measure import measure
from .programs import SKIPPABLE, programs_under_test, reference_floor
from .report import figures, goals, summarise, thread_summary, write_csv
from .server import Server
from .stats import fmt


def main(doc, root):
    """Runs the benchmark as DOC (bench/run.py's help) describes it, ROOT being
    the source tree; returns the exit status."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10, help="measured runs of each program (10)")
    parser.add_argument("--csv", help="also write the results to this CSV file")
    parser.add_argument("--binary", default=os.path.join(root, "build", "trelvane"),
                        help="the trelvane binary (build/trelvane); its build's CMake cache "
                             "gives the home page")
    parser.add_argument("--floor", help="the floor program (bench/trelvane_bench_floor beside "
                                        "the binary)")
    parser.add_argument("--idle-seconds", type=float, default=10.0,
                        help="how long the idle CPU is measured (10)")
    parser.add_argument("--settle-seconds", type=float, default=1.0,
                        help="pause between the page's load and the memory reading (1)")
    parser.add_argument("--no-warmup", action="store_true", help="skip the warm-up start of each")
    parser.add_argument("--skip", action="append", default=[], metavar="NAME",
                        help="leave out floor-sandboxed, floor-sandboxed-switches (or "
                             "floor-switches), floor-default or surf (may be repeated)")
    parser.add_argument("--compositor", action="store_true",
                        help="run a compositing manager (xcompmgr) on the display throughout")
    parser.add_argument("--verbose", action="store_true", help="print each run's process tree, with the idle CPU of each "
                             "process and each thread name")
    opts = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under scripts/sandbox")
    binary = os.path.abspath(opts.binary)
    build_dir = os.path.dirname(binary)
    floor = os.path.abspath(opts.floor or os.path.join(build_dir, "bench", "trelvane_bench_floor"))
    for path in (binary, floor):
        if not os.access(path, os.X_OK):
            sys.exit("no executable at %s (build first, or pass --binary/--floor)" % path)
    cache = read_cmake_cache(build_dir)
    home_page = cache.get("TRELVANE_HOME_PAGE") or "http://www.baidu.com/"
    beauty_url = "%s/go/chn/tbk_channel/beauty.php?pid=%s&eventid=101328" % (
        cache.get("TRELVANE_SHOP_SITE") or "http://www.taobao.com",
        cache.get("TRELVANE_AFFILIATE_ID") or "mm_00000000_0_0")
    title = "Trelvane benchmark %s" % secrets.token_hex(4)
    body = "<h1>%s</h1>%s" % (html.escape(title), "<p>Loopback page for the benchmark.</p>" * 20)

    unknown = set(opts.skip) - set(SKIPPABLE)
    if unknown:
        sys.exit("cannot skip %s: only %s" % (", ".join(sorted(unknown)), ", ".join(SKIPPABLE)))
    programs = programs_under_test(binary, floor, home_page, beauty_url)
    programs = [p for p in programs if p.name not in opts.skip]

    opts.workdir = tempfile.mkdtemp(prefix="trelvane-bench-")
    server = Server({home_page: (title, body)})
    compositor = Compositor() if opts.compositor else None
    watcher = WindowWatcher()
    keyboard = Keyboard()
    # The floors load the command's address on Return.
    commands = {p.name: key_command(beauty_url, server, keyboard)
                for p in programs if p.is_floor}
    commands["trelvane"] = menu_command(3, 1, beauty_url, server, watcher, keyboard)  # 频道购物 → 美容频道
    base = reference_floor([p.name for p in programs])
    results = {p.name: [] for p in programs}
    breakdowns = {p.name: [] for p in programs}  # per run: {(process, thread name): (ms, wakeups)}
    failures = 0
    try:
        print("page %s titled %r, proxy %s; %d runs each, idle %.0f s; ratios against %s%s"
              % (home_page, title, server.address, opts.runs, opts.idle_seconds, base,
                 "; with a compositing manager" if compositor else ""), flush=True)

        def one(program, label):
            nonlocal failures
            try:
                r = measure(program, server, watcher, home_page, title, opts,
                            commands.get(program.name))
            except BenchError as e:
                failures += 1
                print("%-8s %-24s FAILED: %s" % (label, program.name, e), flush=True)
                return {}
            threads = r.pop("threads", None)
            if threads is not None and label != "warm-up":
                breakdowns[program.name].append(threads)
            print("%-8s %-24s %s" % (label, program.name, "  ".join(
                "%s=%s" % (k, fmt(v)) for k, v in r.items())), flush=True)
            return r

        if not opts.no_warmup:
            for p in programs:
                one(p, "warm-up")
        for n in range(1, opts.runs + 1):
            for p in programs:
                results[p.name].append(one(p, "run %d" % n))
    finally:
        keyboard.close()
        watcher.close()
        server.close()
        if compositor:
            compositor.close()
        shutil.rmtree(opts.workdir, ignore_errors=True)

    print("\n%d runs each, alternating; medians are the figures to read (other work on the "
          "machine adds noise)" % opts.runs)
    rows = summarise(results, programs, base)
    rows += thread_summary(breakdowns, programs)
    figures(rows, base)
    goals(rows, base)
    if opts.csv:
        write_csv(opts.csv, rows)
        print("\nwrote %s" % opts.csv)
    if failures:
        print("\n%d run(s) failed" % failures)
        return 1
    return 0
