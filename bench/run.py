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
                   with the one engine setting trelvane makes too (pages
                   painted directly when the desktop has no compositor);
  trelvane         the browser;
  floor-sandboxed  the floor with the engine's sandbox on, as trelvane has it
                   where bubblewrap and xdg-dbus-proxy are installed;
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
             bwrap and xdg-dbus-proxy) and per thread name, with how many
             times the threads were put on a CPU; also utime+stime of the UI
             process and of the tree in clock ticks;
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
other program in each round (and their median) -- for idle CPU, trelvane's
excess over it instead -- then the median idle CPU of each thread name, and
writes the same to --csv; --verbose prints each run's process tree with each
process's and each thread name's idle CPU.  The goals are read from the
ratios and excesses against the sandboxed floor, memory against the bare
engine as it ships (floor-default), and beside it against the floor.
Exits 1 if any run failed.
"""

import argparse
import csv
import ctypes
import html
import os
import secrets
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The support shared with the e2e tests: tests/support/trelvane_test.
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from trelvane_test.cmake_cache import read_cmake_cache  # noqa: E402
from trelvane_test.procs import memory_kib, proc_stat, process_name, process_tree  # noqa: E402
from trelvane_test.server import LoopbackServer, Page  # noqa: E402
from trelvane_test.x11 import (  # noqa: E402
    CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY, PROPERTY_CHANGE_MASK, PROPERTY_NOTIFY,
    STRUCTURE_NOTIFY_MASK, SUBSTRUCTURE_NOTIFY_MASK, X11, XTST, XEvent)

APP_SUFFIX = " - Trelvane"
TIMEOUT = 60.0  # for any one thing a run waits for


class BenchError(Exception):
    pass


# ---------------------------------------------------------------------------
# The loopback server: proxy and web server in one.

class Server(LoopbackServer):
    """Serves PAGES {url: (title, body)}, and for any other address a page
    naming it; records (time, method, absolute URL) of each request."""

    def __init__(self, pages):
        pages = dict(pages)

        def respond(url, number):
            if urllib.parse.urlsplit(url).path == "/favicon.ico":
                return Page(status=404, content=b"")
            title, body = pages.get(url, ("页面 " + url, "<p>%s</p>" % html.escape(url)))
            return Page(title=title, body=body)

        super().__init__(respond)

    def wait_request(self, url, after, timeout=TIMEOUT):
        """The time of the first GET of URL seen at or after AFTER (monotonic)."""
        t = self.wait(lambda log: next((t for t, method, u in log
                                        if t >= after and method == "GET" and u == url), None),
                      timeout)
        if t is None:
            seen = [u for t, _, u in self.log() if t >= after]
            raise BenchError("no request for %s within %.0f s; requests seen: %r"
                             % (url, timeout, seen[:10]))
        return t


# ---------------------------------------------------------------------------
# Xlib through ctypes (trelvane_test.x11): a watcher of top-level windows and
# their captions, and key presses through XTest.



def _get_property(dpy, window, atom, length=4096):
    actual_type = ctypes.c_ulong()
    actual_format = ctypes.c_int()
    nitems = ctypes.c_ulong()
    after = ctypes.c_ulong()
    data = ctypes.c_void_p()
    status = X11.XGetWindowProperty(dpy, window, atom, 0, length, 0, 0, ctypes.byref(actual_type),
                                    ctypes.byref(actual_format), ctypes.byref(nitems),
                                    ctypes.byref(after), ctypes.byref(data))
    if status != 0 or not data.value:
        return None
    try:
        if actual_format.value == 8:
            return ctypes.string_at(data.value, nitems.value)
        if actual_format.value == 32:  # Xlib hands 32-bit items as longs
            return list((ctypes.c_ulong * nitems.value).from_address(data.value))
        return None
    finally:
        X11.XFree(data)


class WindowWatcher:
    """Follows top-level windows in a thread of its own: their creation, their
    mapping and their captions, each with the time its event arrived.

    It selects SubstructureNotify on the root window to see windows appear and
    PropertyChange on each new one to see its caption change; it sleeps in
    select() on the X connection between events."""

    def __init__(self):
        self._dpy = X11.XOpenDisplay(None)
        if not self._dpy:
            raise BenchError("cannot open the X display %r" % os.environ.get("DISPLAY"))
        self._root = X11.XDefaultRootWindow(self._dpy)
        self._atoms = {name: X11.XInternAtom(self._dpy, name.encode(), 0)
                       for name in ("_NET_WM_NAME", "WM_NAME", "_NET_WM_PID")}
        self._events = []  # (time, kind, window, value): kind is map, title
        self._pids = {}
        self._cond = threading.Condition()
        self._wake_r, self._wake_w = os.pipe()
        self._pidfds = []  # processes whose end wakes up the waits
        self._stop = False
        X11.XSelectInput(self._dpy, self._root, SUBSTRUCTURE_NOTIFY_MASK)
        X11.XSync(self._dpy, 0)
        self._thread = threading.Thread(target=self._loop, daemon=True)
        self._thread.start()

    def close(self):
        self._stop = True
        os.write(self._wake_w, b"x")
        self._thread.join()
        X11.XCloseDisplay(self._dpy)
        os.close(self._wake_r)
        os.close(self._wake_w)

    def _loop(self):
        fd = X11.XConnectionNumber(self._dpy)
        event = XEvent()
        while not self._stop:
            while X11.XPending(self._dpy):
                X11.XNextEvent(self._dpy, ctypes.byref(event))
                self._handle(time.monotonic(), event)
            with self._cond:
                pidfds = list(self._pidfds)
            ready, _, _ = select.select([fd, self._wake_r] + pidfds, [], [])
            if self._wake_r in ready:
                os.read(self._wake_r, 64)
            ended = [p for p in pidfds if p in ready]
            if ended:
                with self._cond:
                    for p in ended:
                        self._pidfds.remove(p)
                        os.close(p)
                    self._cond.notify_all()

    def watch_exit(self, pid):
        """Makes the end of process PID wake up waits (which then give up)."""
        try:
            fd = os.pidfd_open(pid)
        except OSError:
            return
        with self._cond:
            self._pidfds.append(fd)
        os.write(self._wake_w, b"p")

    def _title(self, window):
        raw = _get_property(self._dpy, window, self._atoms["_NET_WM_NAME"])
        if raw is None:
            raw = _get_property(self._dpy, window, self._atoms["WM_NAME"])
        return raw.decode("utf-8", "replace") if raw is not None else None

    def _pid(self, window):
        value = _get_property(self._dpy, window, self._atoms["_NET_WM_PID"], 1)
        return value[0] if value else None

    def _add(self, t, kind, window, value):
        with self._cond:
            self._events.append((t, kind, window, value))
            self._cond.notify_all()

    def _handle(self, t, event):
        if event.type == CREATE_NOTIFY and event.xcreatewindow.parent == self._root:
            window = event.xcreatewindow.window
            X11.XSelectInput(self._dpy, window, PROPERTY_CHANGE_MASK | STRUCTURE_NOTIFY_MASK)
            # Whatever was set before we listened is read now.
            pid = self._pid(window)
            with self._cond:
                self._pids[window] = pid
            title = self._title(window)
            if title is not None:
                self._add(t, "title", window, title)
        elif event.type == MAP_NOTIFY and event.xmap.event == self._root:
            self._add(t, "map", event.xmap.window, bool(event.xmap.override_redirect))
        elif event.type == PROPERTY_NOTIFY:
            window, atom = event.xproperty.window, event.xproperty.atom
            if atom in (self._atoms["_NET_WM_NAME"], self._atoms["WM_NAME"]):
                title = self._title(window)
                if title is not None:
                    self._add(t, "title", window, title)
            elif atom == self._atoms["_NET_WM_PID"]:
                pid = self._pid(window)
                with self._cond:
                    self._pids[window] = pid
        elif event.type == DESTROY_NOTIFY and event.xany.window != self._root:
            with self._cond:
                self._pids.pop(event.xany.window, None)

    def mark(self):
        """A position in the event record: later waits look only past it."""
        with self._cond:
            return len(self._events)

    def wait(self, predicate, since, timeout=TIMEOUT, what="an X event", gone=None):
        """Waits for an event (t, kind, window, value) past SINCE for which
        predicate(event, pid of its window) is true; returns that event.
        Gives up early when gone() says the program has ended."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for ev in self._events[since:]:
                    if predicate(ev, self._pids.get(ev[2])):
                        return ev
                if gone is not None and gone():
                    raise BenchError("the program ended while waiting for %s" % what)
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    seen = [(k, v) for _, k, _, v in self._events[since:]]
                    raise BenchError("timed out after %.0f s waiting for %s; seen: %r"
                                     % (timeout, what, seen[-10:]))
                self._cond.wait(remaining)

    def events_since(self, since):
        with self._cond:
            return list(self._events[since:])


class Compositor:
    """A compositing manager (xcompmgr) on the display for the whole run, so
    that the programs see a composited desktop and paint pages with the GPU
    (here Mesa's software renderer) instead of directly."""

    def __init__(self):
        if not shutil.which("xcompmgr"):
            raise BenchError("--compositor needs xcompmgr (scripts/install-deps)")
        dpy = X11.XOpenDisplay(None)
        if not dpy:
            raise BenchError("cannot open the X display")
        try:
            selection = X11.XInternAtom(dpy, b"_NET_WM_CM_S%d" % X11.XDefaultScreen(dpy), 0)
            self.process = subprocess.Popen(["xcompmgr"], stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                            start_new_session=True)
            deadline = time.monotonic() + 10
            # The manager owns the selection once it composites the screen.
            while not X11.XGetSelectionOwner(dpy, selection):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.close()
                    raise BenchError("xcompmgr did not take over the screen")
                time.sleep(0.05)
        finally:
            X11.XCloseDisplay(dpy)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class Keyboard:
    """Key presses through XTest, on a display connection of its own."""

    def __init__(self):
        self._dpy = X11.XOpenDisplay(None)
        if not self._dpy:
            raise BenchError("cannot open the X display")

    def close(self):
        X11.XCloseDisplay(self._dpy)

    def focus(self, window):
        X11.XRaiseWindow(self._dpy, window)
        X11.XSetInputFocus(self._dpy, window, 2, 0)  # RevertToParent, CurrentTime
        X11.XSync(self._dpy, 0)

    def press(self, keysym):
        """Presses and releases KEYSYM; returns the time the press was sent."""
        code = X11.XKeysymToKeycode(self._dpy, X11.XStringToKeysym(keysym.encode()))
        if not code:
            raise BenchError("no key for %s" % keysym)
        t = time.monotonic()
        XTST.XTestFakeKeyEvent(self._dpy, code, 1, 0)
        X11.XFlush(self._dpy)
        XTST.XTestFakeKeyEvent(self._dpy, code, 0, 0)
        X11.XSync(self._dpy, 0)
        return t


# ---------------------------------------------------------------------------
# Processes.

def cpu_ticks(pid):
    stat = proc_stat(pid)
    return stat[1] if stat else None


def cpu_ns(pid):
    """Time on the CPU of PID's threads now alive, in ns, from the scheduler:
    finer than the clock ticks of utime+stime, which sample at 100 Hz."""
    total = 0
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return None
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


CLOCK_TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------------------
# Per-thread scheduler time of the whole process tree.
#
# /proc/PID/task/TID/schedstat gives, per thread, the nanoseconds it has spent
# on a CPU and how many times it has been put on one.  Both are counted by the
# scheduler as they happen, not sampled, so they stay close to the truth while
# other work loads the machine.  Thread names come from .../task/TID/comm.

def process_role(pid, root):
    """What PID is in the tree of ROOT: "UI" for ROOT itself, otherwise the
    name of its executable (WebKitWebProcess, WebKitNetworkProcess, bwrap,
    xdg-dbus-proxy, ...)."""
    if pid == root:
        return "UI"
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            argv0 = f.read().split(b"\0", 1)[0].decode("utf-8", "replace")
    except OSError:
        argv0 = ""
    return os.path.basename(argv0) or process_name(pid)


def thread_times(pids, root):
    """{(pid, tid): (role of the process, thread name, ns on a CPU, times run)}
    of every thread of PIDS now alive.  A process's first thread is named
    "main" and threads that never named themselves (they carry the process's
    name) "unnamed", so that threads compare across programs."""
    times = {}
    for pid in pids:
        role = process_role(pid, root)
        comm = process_name(pid)
        try:
            tids = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for tid in tids:
            base = "/proc/%d/task/%s/" % (pid, tid)
            try:
                with open(base + "schedstat") as f:
                    fields = f.read().split()
                with open(base + "comm") as f:
                    name = f.read().strip()
                if int(tid) == pid:
                    name = "main"
                elif name == comm:
                    name = "unnamed"
                times[(pid, int(tid))] = (role, name, int(fields[0]), int(fields[2]))
            except (OSError, ValueError, IndexError):
                pass
    return times


def thread_deltas(before, after):
    """What each thread did between two thread_times(): [(role, thread name,
    ns, times run)].  A thread born in between counts from its birth; one
    that ended in between is not seen (its last stretch is lost)."""
    deltas = []
    for key, (role, name, ns, runs) in after.items():
        _, _, ns0, runs0 = before.get(key, (role, name, 0, 0))
        deltas.append((role, name, ns - ns0, runs - runs0))
    return deltas


# The parts of the tree reported on their own, by process role.
# (The UI process's is idle_sched_ms.)
TREE_PARTS = [
    ("idle_web_sched_ms", lambda role: role == "WebKitWebProcess"),
    ("idle_network_sched_ms", lambda role: role == "WebKitNetworkProcess"),
    ("idle_sandbox_sched_ms", lambda role: role in ("bwrap", "xdg-dbus-proxy")),
]


def tree_idle_results(deltas):
    """The idle results from thread_deltas(): the whole tree's CPU time (ms),
    each part's, and how many times the tree's threads were put on a CPU."""
    results = {"idle_tree_sched_ms": sum(d[2] for d in deltas) / 1e6,
               "idle_tree_runs": sum(d[3] for d in deltas)}
    for key, part in TREE_PARTS:
        results[key] = sum(d[2] for d in deltas if part(d[0])) / 1e6
    return results


def by_thread_name(deltas):
    """{(role, thread name): (ms, times run)}, threads of one name summed."""
    sums = {}
    for role, name, ns, runs in deltas:
        ms, n = sums.get((role, name), (0.0, 0))
        sums[(role, name)] = (ms + ns / 1e6, n + runs)
    return sums


def print_threads(program, deltas):
    """Each process's and each thread name's share of an idle period."""
    per_process = {}
    for role, _, ns, runs in deltas:
        ms, n = per_process.get(role, (0.0, 0))
        per_process[role] = (ms + ns / 1e6, n + runs)
    print("  %s idle, per process (ms, runs): %s" % (program, ", ".join(
        "%s %.2f/%d" % (role, ms, n) for role, (ms, n) in
        sorted(per_process.items(), key=lambda kv: -kv[1][0]))), flush=True)
    threads = sorted(by_thread_name(deltas).items(), key=lambda kv: -kv[1][0])
    print("  %s idle, per thread (ms, runs): %s" % (program, ", ".join(
        "%s/%s %.2f/%d" % (role, name, ms, n) for (role, name), (ms, n) in threads
        if ms >= 0.005 or n)), flush=True)


def thread_summary(breakdowns, programs):
    """Median per (process, thread name) over the runs of each program; the
    rows for the CSV."""
    rows = []
    lines = ["", "idle CPU per thread name, median over the runs (ms per idle period; "
             "times put on a CPU)"]
    for p in programs:
        runs = breakdowns.get(p.name) or []
        if not runs:
            continue
        names = sorted({k for r in runs for k in r})
        table = []
        for key in names:
            ms = statistics.median(r.get(key, (0.0, 0))[0] for r in runs)
            n = statistics.median(r.get(key, (0.0, 0))[1] for r in runs)
            table.append((key, ms, n))
            rows.append(["idle_thread_sched_ms/%s/%s" % key, p.name, "median", ms])
            rows.append(["idle_thread_runs/%s/%s" % key, p.name, "median", n])
        lines.append("  %s" % p.name)
        for (role, name), ms, n in sorted(table, key=lambda t: -t[1]):
            if ms >= 0.005 or n:
                lines.append("    %-22s %-18s %8.2f %6d" % (role, name, ms, n))
    print("\n".join(lines))
    return rows


class Program:
    """A program under test: how to start it and how its caption reads once
    the page has loaded."""

    def __init__(self, name, argv, shows_title):
        self.name = name
        self.argv = argv
        self.shows_title = shows_title  # (caption, page title) -> bool


class Run:
    """One start of a program with a fresh HOME, XDG directories and working
    directory, the server as its proxy; always ended on leaving."""

    def __init__(self, program, server, watcher, workdir):
        self.program = program
        self.server = server
        self.watcher = watcher
        self.top = tempfile.mkdtemp(prefix="run-", dir=workdir)
        self.process = None
        self.log_path = os.path.join(self.top, "output.log")

    def __enter__(self):
        home = os.path.join(self.top, "home")
        env = dict(os.environ)
        for key in ("no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "GTK_A11Y", "NO_AT_BRIDGE"):
            env.pop(key, None)
        for key in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
            env[key] = self.server.address
        env.update(HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"),
                   XDG_RUNTIME_DIR=os.path.join(self.top, "runtime"))
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(env[key])
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        cwd = os.path.join(self.top, "cwd")
        os.mkdir(cwd)
        self._log = open(self.log_path, "wb")
        self.started = time.monotonic()
        self.process = subprocess.Popen(self.program.argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.watcher.watch_exit(self.process.pid)
        return self

    def __exit__(self, *exc):
        self.end()
        self._log.close()
        if exc[0] is not None:
            with open(self.log_path, "rb") as f:
                tail = f.read()[-3000:].decode("utf-8", "replace")
            if tail.strip():
                sys.stderr.write("--- output of %s ---\n%s\n" % (self.program.name, tail))
        shutil.rmtree(self.top, ignore_errors=True)
        return False

    @property
    def pid(self):
        return self.process.pid

    def end(self):
        """Kills the program and every process it started, and waits until
        they are all gone."""
        if self.process is None:
            return
        tree = process_tree(self.pid) if self.process.poll() is None else []
        fds = []
        for p in tree:
            try:
                fds.append(os.pidfd_open(p))
            except OSError:
                pass
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except OSError:
            pass
        for p in tree:
            try:
                os.kill(p, signal.SIGKILL)
            except OSError:
                pass
        self.process.wait()
        # A pidfd becomes readable once its process has ended.
        deadline = time.monotonic() + 10
        pending = list(fds)
        while pending and time.monotonic() < deadline:
            ready, _, _ = select.select(pending, [], [], deadline - time.monotonic())
            pending = [fd for fd in pending if fd not in ready]
        for fd in fds:
            os.close(fd)
        self.process = None

    def check_running(self):
        if self.process.poll() is not None:
            raise BenchError("%s exited with status %d" % (self.program.name, self.process.returncode))


# ---------------------------------------------------------------------------
# One run of one program.

def measure(program, server, watcher, page_url, title, opts, command=None):
    """Starts PROGRAM once and measures it; returns {metric: value}."""
    results = {}
    since = watcher.mark()
    with Run(program, server, watcher, opts.workdir) as run:
        pid = run.pid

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

        time.sleep(opts.settle_seconds)
        run.check_running()
        tree = process_tree(pid)
        memory = {p: memory_kib(p) for p in tree}
        results["pss_kib"] = sum(m.get("Pss", 0) for m in memory.values())
        results["pss_anon_kib"] = sum(m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0)
                                      for m in memory.values())
        results["pss_ui_kib"] = memory[pid].get("Pss", 0)
        if opts.verbose:
            print("  %s tree (PSS, anon+shmem): %s" % (program.name, ", ".join(
                "%s %d/%d kB" % (process_name(p), m.get("Pss", 0),
                                 m.get("Pss_Anon", 0) + m.get("Pss_Shmem", 0))
                for p, m in memory.items())), flush=True)

        before = {p: cpu_ticks(p) for p in tree}
        before_ns = cpu_ns(pid)
        before_threads = thread_times(tree, pid)
        time.sleep(opts.idle_seconds)
        run.check_running()
        # Processes started during the idle period count too.
        after_threads = thread_times(process_tree(pid), pid)
        after_ns = cpu_ns(pid)
        after = {p: cpu_ticks(p) for p in tree}
        deltas = thread_deltas(before_threads, after_threads)
        results.update(tree_idle_results(deltas))
        results["threads"] = by_thread_name(deltas)
        if opts.verbose:
            print_threads(program.name, deltas)
        results["idle_cpu_ms"] = (after[pid] - before[pid]) * CLOCK_TICK_MS
        results["idle_sched_ms"] = (after_ns - before_ns) / 1e6
        results["idle_tree_cpu_ms"] = sum(after[p] - before[p] for p in tree
                                          if before[p] is not None and after[p] is not None
                                          ) * CLOCK_TICK_MS

        if command is not None:
            results["command_ms"] = command(run, window)
    return results


def menu_command(menu_index, item_index, url, server, watcher, keyboard):
    """The latency of a menu item chosen with the keyboard: F10 opens the first
    menu, Right moves to menu MENU_INDEX, Down to item ITEM_INDEX; measured
    from Return to the request for URL."""

    def run_command(run, window):
        keyboard.focus(window)
        pid = run.pid

        def popup_mapped(mark, what):
            # GTK's menus are override-redirect windows of the program
            watcher.wait(lambda ev, wp: ev[1] == "map" and ev[3] and wp == pid, mark,
                         timeout=10, what=what)

        mark = watcher.mark()
        keyboard.press("F10")
        popup_mapped(mark, "F10 to open the first menu")
        for n in range(menu_index):
            mark = watcher.mark()
            keyboard.press("Right")
            popup_mapped(mark, "menu %d to open" % (n + 2))
        for _ in range(item_index + 1):
            keyboard.press("Down")
        # The selection moves without an X event of its own: give the program
        # a moment to handle the keys so the measurement starts from idle.
        time.sleep(0.3)
        sent = keyboard.press("Return")
        seen = server.wait_request(url, sent, timeout=10)
        return (seen - sent) * 1000

    return run_command


def key_command(url, server, keyboard):
    """The latency of the floor's one command: Return pressed in its window
    loads URL at once.  The same pause before the key as menu_command's."""

    def run_command(run, window):
        keyboard.focus(window)
        time.sleep(0.3)
        sent = keyboard.press("Return")
        seen = server.wait_request(url, sent, timeout=10)
        return (seen - sent) * 1000

    return run_command


# ---------------------------------------------------------------------------
# The report.

METRICS = [
    ("startup_ms", "start-up, exec to caption (ms)", True),
    ("pss_kib", "memory, PSS of the process tree (KiB)", True),
    ("pss_anon_kib", "memory, anonymous+shmem PSS of the process tree (KiB)", True),
    ("idle_cpu_ms", "idle CPU of the UI process (ms per idle period)", True),
    ("command_ms", "command latency, Return to request (ms); the floors load at once on Return",
     "difference"),
    ("startup_ui_cpu_ms", "start-up, CPU time of the UI process until the caption (ms)",
     "difference"),
    ("startup_tree_cpu_ms", "start-up, CPU time of the process tree until the caption (ms)",
     "difference"),
    ("window_ms", "exec to window mapped (ms)", True),
    ("request_ms", "exec to page request (ms)", True),
    ("pss_ui_kib", "memory, PSS of the UI process (KiB)", True),
    ("idle_sched_ms", "idle CPU of the UI process, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_tree_cpu_ms", "idle CPU of the process tree (ms per idle period)", True),
    # Per-thread scheduler time of the whole tree (see thread_times); an idle
    # figure is read as trelvane's excess over the other program's, in ms.
    ("idle_tree_sched_ms", "idle CPU of the process tree, scheduler's count (ms per idle period)",
     "difference"),
    ("idle_web_sched_ms", "idle CPU of the web process(es), scheduler's count (ms)", "difference"),
    ("idle_network_sched_ms", "idle CPU of the network process, scheduler's count (ms)",
     "difference"),
    ("idle_sandbox_sched_ms", "idle CPU of bwrap and xdg-dbus-proxy, scheduler's count (ms)",
     "difference"),
    ("idle_tree_runs", "times the tree's threads were put on a CPU while idle", "difference"),
]


def fmt(value):
    if value is None:
        return "—"
    if isinstance(value, float) and value != int(value) and abs(value) < 100:
        return "%.2f" % value if abs(value) < 10 else "%.1f" % value
    return "%d" % round(value)


def ratio(a, b):
    if a is None or b is None:
        return None
    if b == 0:
        return 1.0 if a == 0 else None
    return a / b


def difference(a, b):
    if a is None or b is None:
        return None
    return a - b


def summarise(results, programs):
    """Prints the table and returns its rows for the CSV."""
    rows = []
    lines = []
    for key, label, compared in METRICS:
        have = [p for p in programs if any(key in r for r in results[p.name])]
        if not have:
            continue
        lines.append("")
        lines.append(label)
        lines.append("  %-24s %10s %10s %10s   %s" % ("", "median", "min", "max", "runs"))
        for p in have:
            values = [r.get(key) for r in results[p.name]]
            present = [v for v in values if v is not None]
            if not present:
                continue
            med, lo, hi = statistics.median(present), min(present), max(present)
            lines.append("  %-24s %10s %10s %10s   %s" % (p.name, fmt(med), fmt(lo), fmt(hi),
                                                          " ".join(fmt(v) for v in values)))
            for n, v in enumerate(values, 1):
                rows.append([key, p.name, "run%d" % n, v])
            rows += [[key, p.name, "median", med], [key, p.name, "min", lo], [key, p.name, "max", hi]]
        if not compared or "trelvane" not in [p.name for p in have]:
            continue
        for other in have:
            if other.name == "trelvane":
                continue
            if compared == "difference":
                name = "trelvane−" + other.name
                pairs = [difference(t.get(key), o.get(key))
                         for t, o in zip(results["trelvane"], results[other.name])]
                show = fmt
            else:
                name = "trelvane/" + other.name
                pairs = [ratio(t.get(key), o.get(key))
                         for t, o in zip(results["trelvane"], results[other.name])]
                show = "%.3f".__mod__
            present = [r for r in pairs if r is not None]
            if not present:
                continue
            med = statistics.median(present)
            lines.append("  %-24s %10s %10s %10s   %s" % (
                name, show(med), show(min(present)), show(max(present)),
                " ".join("—" if r is None else show(r) for r in pairs)))
            for n, r in enumerate(pairs, 1):
                rows.append([key, name, "run%d" % n, r])
            rows += [[key, name, "median", med], [key, name, "min", min(present)],
                     [key, name, "max", max(present)]]
    print("\n".join(lines))
    return rows


def goals(rows):
    """Whether each goal holds, from the summary rows."""
    def get(metric, program, stat="median"):
        for m, p, s, v in rows:
            if (m, p, s) == (metric, program, stat):
                return v
        return None

    # Trelvane runs its web processes in the engine's sandbox wherever the
    # machine has it; the floor to hold it to is then the sandboxed one.
    base = "floor-sandboxed" if get("startup_ms", "floor-sandboxed") is not None else "floor"
    checks = []

    def ratio_goal(metric, label, limit, base=base):
        r = get(metric, "trelvane/" + base)
        checks.append((label % limit, r is not None and r <= limit, "%.3f×" % r if r else "—"))

    def excess_goal(metric, label, limit):
        d = get(metric, "trelvane−" + base)
        t, f = get(metric, "trelvane"), get(metric, base)
        checks.append((label % limit, d is not None and d <= limit,
                       "%s ms over (%s vs %s ms)" % (fmt(d), fmt(t), fmt(f))))

    ratio_goal("startup_ms", "start-up ≤ %.2f× " + base, 1.00)
    if get("pss_kib", "floor-default") is not None:
        ratio_goal("pss_kib", "memory ≤ %.2f× floor-default", 1.00, "floor-default")
    ratio_goal("pss_kib", "memory ≤ %.2f× floor (same painting)", 1.00, "floor")
    excess_goal("idle_tree_sched_ms", "idle CPU, tree ≤ %s's + %%g ms" % base, 2)
    excess_goal("idle_sched_ms", "idle CPU, UI ≤ %s's + %%g ms" % base, 1)
    c = get("command_ms", "trelvane")
    checks.append(("command latency ≤ 18 ms", c is not None and c <= 18, "%s ms" % fmt(c)))
    excess_goal("command_ms", "command latency, own ≤ %s's + %%g ms" % base, 2)
    print("\ngoals (medians)")
    for label, ok, value in checks:
        print("  %-44s %-13s %s" % (label, "holds" if ok else "DOES NOT HOLD", value))


# ---------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10, help="measured runs of each program (10)")
    parser.add_argument("--csv", help="also write the results to this CSV file")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "trelvane"),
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
                        help="leave out floor-sandboxed, floor-default or surf (may be "
                             "repeated)")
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

    programs = [
        Program("floor", [floor, home_page, beauty_url], lambda c, t: c == t),
        Program("trelvane", [binary], lambda c, t: c == t + APP_SUFFIX),
    ]
    if shutil.which("bwrap") and shutil.which("xdg-dbus-proxy"):
        programs.append(Program("floor-sandboxed", [floor, "--sandbox", home_page, beauty_url],
                                lambda c, t: c == t))
    programs.append(Program("floor-default",
                            [floor, "--engine-defaults", home_page, beauty_url],
                            lambda c, t: c == t))
    surf = shutil.which("surf")
    if surf:
        # once loaded, surf shows its settings and the page's security before the title
        programs.append(Program("surf", [surf, home_page],
                                lambda c, t: c == t or c.endswith(" | " + t)))
    unknown = set(opts.skip) - {"floor-sandboxed", "floor-default", "surf"}
    if unknown:
        sys.exit("cannot skip %s: only floor-sandboxed, floor-default and surf"
                 % ", ".join(sorted(unknown)))
    programs = [p for p in programs if p.name not in opts.skip]

    opts.workdir = tempfile.mkdtemp(prefix="trelvane-bench-")
    server = Server({home_page: (title, body)})
    compositor = Compositor() if opts.compositor else None
    watcher = WindowWatcher()
    keyboard = Keyboard()
    # The floors load the command's address on Return.
    commands = {p.name: key_command(beauty_url, server, keyboard)
                for p in programs if p.name.startswith("floor")}
    commands["trelvane"] = menu_command(3, 1, beauty_url, server, watcher, keyboard)  # 频道购物 → 美容频道
    results = {p.name: [] for p in programs}
    breakdowns = {p.name: [] for p in programs}  # per run: {(process, thread name): (ms, runs)}
    failures = 0
    try:
        print("page %s titled %r, proxy %s; %d runs each, idle %.0f s%s"
              % (home_page, title, server.address, opts.runs, opts.idle_seconds,
                 "; with a compositing manager" if compositor else ""), flush=True)

        def one(program, label):
            nonlocal failures
            try:
                r = measure(program, server, watcher, home_page, title, opts,
                            commands.get(program.name))
            except BenchError as e:
                failures += 1
                print("%-8s %-15s FAILED: %s" % (label, program.name, e), flush=True)
                return {}
            threads = r.pop("threads", None)
            if threads is not None and label != "warm-up":
                breakdowns[program.name].append(threads)
            print("%-8s %-15s %s" % (label, program.name, "  ".join(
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
    rows = summarise(results, programs)
    rows += thread_summary(breakdowns, programs)
    goals(rows)
    if opts.csv:
        with open(opts.csv, "w", newline="", encoding="utf-8") as f:
            out = csv.writer(f)
            out.writerow(["metric", "program", "statistic", "value"])
            for metric, program, stat, value in rows:
                out.writerow([metric, program, stat, "" if value is None else
                              ("%.4f" % value if isinstance(value, float) else value)])
        print("\nwrote %s" % opts.csv)
    if failures:
        print("\n%d run(s) failed" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
