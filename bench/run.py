#!/usr/bin/python3
"""Side-by-side benchmark of trelvane against the bare engine (the floor).

    scripts/sandbox /usr/bin/python3 bench/run.py --runs N [--csv out.csv]
                    [--binary build/trelvane] [--floor build/bench/trelvane_bench_floor]
                    [--idle-seconds 10] [--settle-seconds 1] [--no-warmup] [--skip NAME]
                    [--compositor] [--verbose]

Must run inside scripts/sandbox: one private Xvfb and a network namespace with
only loopback up.  One loopback HTTP server is the http_proxy of every program
and serves one page, with a title unique to this benchmark, at trelvane's home
page address (TRELVANE_HOME_PAGE from the CMake cache beside the binary); the
floors and surf are given the same address.  The programs:

  floor            the bare engine: one web view in one window (floor.c),
                   with the one web-view setting trelvane makes too (pages
                   painted directly when the desktop has no compositor);
  trelvane         the browser;
  floor-sandboxed  the floor with the engine's sandbox on, as trelvane has it
                   where bubblewrap and xdg-dbus-proxy are installed;
  floor-sandboxed-switches
                   the sandboxed floor given also the two switches trelvane
                   gives the engine where no compositing manager runs
                   (WEBKIT_DISABLE_DMABUF_RENDERER, WEBKIT_WEB_RENDER_DEVICE_FILE;
                   floor --engine-switches): the floor that differs from
                   trelvane only by trelvane's own work, and the one every
                   figure is read against ("floor-switches", unsandboxed,
                   where the sandbox is missing);
  floor-default    the floor with every engine setting as it ships, which
                   composites pages on the GPU even without a compositing
                   manager: the bare engine as any program gets it;
  surf             suckless surf, when installed, as a peer.

After a warm-up start of each, they run alternately, each run with a fresh
HOME, XDG directories and working directory.  Each run measures

  start-up   exec to the window caption showing the page's title, seen as X
             PropertyNotify events by a small Xlib client in this process;
  memory     PSS of the whole process tree (UI, web and network processes:
             the started process and its descendants), from smaps_rollup,
             once the page has loaded and a short settle has passed; and the
             anonymous and shared-memory part of it alone, which other
             programs on the machine mapping the same libraries do not move;
  idle CPU   over --idle-seconds after that: the scheduler's time on a CPU
             (/proc/PID/task/TID/schedstat, ns) of every thread of the whole
             tree, in sum, per process (UI, web, network, and the sandbox's
             bwrap and xdg-dbus-proxy) and per thread name, each beside its
             wakeups (the times the threads were put on a CPU, schedstat's
             third field); also utime+stime of the UI process and of the
             tree in clock ticks;
  command    频道购物 → 美容频道 chosen with the keyboard (F10, Right×3,
             Down…), from the moment the final Return is sent (XTest) to the
             moment the proxy sees the request for that channel's address;
             the floors load the same address when Return is pressed in
             their window, which is the engine's share of it.

With --compositor a compositing manager (xcompmgr) runs on the display
throughout: the programs then see a composited desktop and paint pages with
GPU compositing (Mesa's software renderer here) rather than directly, which
shows what memory that costs.

Also recorded, to see where start-up goes: exec to the first window mapped,
exec to the proxy seeing the request for the page.

Prints medians, minima and maxima per program and trelvane's ratio to each
other program in each round (and their median) -- for idle CPU, wakeups and
latency its excess over each instead, and its ratio to the reference floor --
then the median idle CPU and
wakeups of each thread name, then the figures: for every measure the median
of trelvane's per-round ratios to the reference floor (floor-sandboxed-
switches; the output names it), and the goals read against it (memory also
against floor-default).  Writes the same to --csv; --verbose prints each
run's process tree with each process's and each thread name's idle CPU and
wakeups.
Exits 1 if any run failed.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The support shared with the e2e tests: tests/support/trelvane_test.
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from trelvane_bench.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(__doc__, ROOT))
