#!/usr/bin/python3
"""Side-by-side benchmark of trelvane against the bare engine (the floor).

    scripts/sandbox /usr/bin/python3 bench/run.py [--parts start,navigation,day,load]
                    [--runs N] [--csv out.csv] [--plot day.png]
                    [--binary build/trelvane] [--floor build/bench/trelvane_bench_floor]
                    [--idle-seconds 10] [--settle-seconds 2] [--settled-at 30]
                    [--nav-loads 100] [--day-navigations 300] [--day-every 10]
                    [--popups 30] [--load-rounds 10] [--popup-image-delay 0.1]
                    [--no-warmup] [--cold-profile]
                    [--env NAME=VALUE] [--floor-size WxH] [--skip NAME]
                    [--compositor] [--verbose]

Must run inside scripts/sandbox: one private Xvfb, a D-Bus session bus (from
which the programs start the accessibility bus, as on a desktop), and a
network namespace with only loopback up.  One loopback HTTP server is the
http_proxy of every program and serves one page, with a title unique to this
benchmark, at trelvane's home page address (TRELVANE_HOME_PAGE from the CMake
cache beside the binary), and the shops of the work parts (shop.py); the
floors and surf are given the same address.  The programs:

  floor            the bare engine: one web view in one 1024×720 window
                   (floor.c), with the one web-view setting trelvane makes
                   too (pages painted directly when the desktop has no
                   compositor);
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
  floor-page-title, floor-memory-ceiling, floor-user-script
                   the reference floor reading its caption from the page as
                   trelvane does (--title-from-page), given the memory
                   ceilings trelvane gives the web and network processes
                   (--memory-ceiling), or a script that does nothing in every
                   frame (--user-script): what each costs the engine;
  floor-sandboxed-switches-only
                   the sandboxed floor with the two switches but without the
                   web-view setting, as an outside benchmark may set it up;
  floor-default    the floor with every engine setting as it ships, which
                   composites pages on the GPU even without a compositing
                   manager: the bare engine as any program gets it;
  floor-sandboxed-default
                   the same with the sandbox on: the sandboxed engine as it
                   ships;
  surf             suckless surf, when installed, as a peer.

Every program keeps its profile (HOME, XDG directories, working directory)
from one start to the next, as a returning user does; the warm-up start of
each makes it (--cold-profile: fresh ones at every start).  Every start ends
by its main window's close box (WM_DELETE_WINDOW), as a person ends it, and
is killed only if it has not ended 5 s later.

The parts (--parts, all by default):

  start      rounds of starts (--runs), the programs in turn, each round in
             another order.  Each start measures
               start-up  exec to the window caption showing the page's
                         title, seen as X PropertyNotify events by a small
                         Xlib client in this process;
               memory    PSS of the whole process tree (UI, web and network
                         processes, bwrap, xdg-dbus-proxy: the started
                         process and its descendants), from smaps_rollup,
                         --settle-seconds after the caption, and the
                         anonymous and shared-memory part of it, which other
                         programs mapping the same libraries do not move;
                         both again once settled;
               idle CPU  over --idle-seconds from then, and again from
                         --settled-at seconds after the caption: the
                         scheduler's time on a CPU
                         (/proc/PID/task/TID/schedstat, ns) of every thread
                         of the whole tree, in sum, per process and per
                         thread name, each beside its wakeups (the times the
                         threads were put on a CPU) and what the thread
                         waits in while asleep (its system call, sampled ten
                         times a second from /proc/PID/task/TID/syscall: a
                         poll with a timeout is a timer, one without is
                         woken by a file descriptor); also utime+stime in
                         clock ticks;
               command   频道购物 → 美容频道 chosen with the keyboard (F10,
                         Right×3, Down…), from the moment the final Return is
                         sent (XTest) to the moment the proxy sees the
                         request for that channel's address; the floors load
                         the same address when Return is pressed in their
                         window, which is the engine's share of it.
  navigation --nav-loads typed navigations (Ctrl+L, the address, Return) to
             different product pages of one shop, each about 1 MB of HTML,
             a style sheet and 60 images: from Return to the page's load
             event (the page's beacon reaching the server) and to the
             caption showing its title; median and 90th percentile.  The
             floors take the same keys on their own command channel.  In two
             halves, the programs in both orders.
  day        --day-navigations typed navigations across the 10 shops, the
             tree's PSS and anonymous + shmem PSS read every --day-every
             (the chart of --plot), then --popups pop-ups opened one by one
             (Space on the page's focused button: a user's gesture), loaded
             and closed by their close box: what the day and each closed
             pop-up left behind.
  load       the command's latency (--load-rounds times each) while the page
             animates (CSS animations and a canvas drawn every frame), and
             just after five pop-ups were opened whose images arrive slowly
             (each held back --popup-image-delay seconds).

The work parts (navigation, day, load) run trelvane and the reference floor,
one start of each per part.

Prints, for the start part, medians, minima and maxima per program and
trelvane's ratio to each other program in each round (and their median) --
for idle CPU, wakeups and latency its excess over each instead -- then the
median idle CPU, wakeups and waits of each thread name in both idle periods,
then the figures: for every measure the median of trelvane's per-round ratios
to the reference floor (floor-sandboxed-switches; the output names it), and
the goals read against it; for the work parts each program's median and 90th
percentile, trelvane's ratio or excess, and their goals.  Writes the same to
--csv; --verbose prints each start's process tree with each process's and
each thread name's idle CPU, wakeups and waits.  Exits 1 if any run failed.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The support shared with the e2e tests: tests/support/trelvane_test.
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from trelvane_bench.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(__doc__, ROOT))
