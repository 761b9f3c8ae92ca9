"""Xlib through ctypes (trelvane_test.x11): a watcher of top-level windows and
their captions, key presses through XTest, and a compositing manager."""

import ctypes
import os
import select
import shutil
import subprocess
import threading
import time

from trelvane_test.x11 import (CLIENT_MESSAGE, CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY,
                               PROPERTY_CHANGE_MASK, PROPERTY_NOTIFY, STRUCTURE_NOTIFY_MASK,
                               SUBSTRUCTURE_NOTIFY_MASK, X11, XTST, XEvent)

from .common import TIMEOUT, BenchError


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
        self._events = []  # (time, kind, window, value): kind is map, title, destroy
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
                pid = self._pids.get(event.xany.window)
                self._events.append((t, "destroy", event.xany.window, pid))
                self._cond.notify_all()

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

    def close_window(self, window):
        """Asks WINDOW to close, as its close box does (WM_DELETE_WINDOW)."""
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = X11.XInternAtom(self._dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = X11.XInternAtom(self._dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        X11.XSendEvent(self._dpy, window, 0, 0, ctypes.byref(event))
        X11.XSync(self._dpy, 0)

    def focus(self, window):
        X11.XRaiseWindow(self._dpy, window)
        X11.XSetInputFocus(self._dpy, window, 2, 0)  # RevertToParent, CurrentTime
        X11.XSync(self._dpy, 0)

    def _code(self, keysym):
        code = X11.XKeysymToKeycode(self._dpy, X11.XStringToKeysym(keysym.encode()))
        if not code:
            raise BenchError("no key for %s" % keysym)
        return code

    def press(self, keysym, with_control=False):
        """Presses and releases KEYSYM (with Control held if asked); returns
        the time the press was sent."""
        code = self._code(keysym)
        control = self._code("Control_L") if with_control else None
        if control:
            XTST.XTestFakeKeyEvent(self._dpy, control, 1, 0)
        t = time.monotonic()
        XTST.XTestFakeKeyEvent(self._dpy, code, 1, 0)
        X11.XFlush(self._dpy)
        XTST.XTestFakeKeyEvent(self._dpy, code, 0, 0)
        if control:
            XTST.XTestFakeKeyEvent(self._dpy, control, 0, 0)
        X11.XSync(self._dpy, 0)
        return t

    # The characters of the addresses typed, by the key that types each
    # without Shift on the server's keymap.
    _KEYSYMS = {".": "period", "/": "slash", "-": "minus"}

    def type(self, text):
        """Types TEXT (lower-case letters, digits, "." "/" "-")."""
        for ch in text:
            self.press(self._KEYSYMS.get(ch, ch))
