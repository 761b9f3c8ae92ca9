"""Drives the real trelvane binary the way a person would, for the e2e tests.

Everything here expects to run inside scripts/sandbox: a private Xvfb, a D-Bus
session with the accessibility bus, and a network namespace with only loopback.

- ``Proxy``: a loopback HTTP server that the browser uses as its http_proxy
  (trelvane_test.server, shared with the benchmark).  It records every request
  (method and absolute URL) and answers each URL with a small HTML page whose
  title is unique to that URL, or with a fixture page.
- ``Browser``: starts the binary in its own working directory with the proxy in
  its environment, finds its windows over AT-SPI and X, and always ends it.
- Helpers on ``Browser`` read the caption, menus and their enabled states, the
  status bar and message boxes, and drive menus and keys with xdotool.

Waits are driven by events (AT-SPI events, ``xprop -spy`` lines, requests seen by
the proxy) with a deadline; where an event may be missed the condition is also
checked again a few times a second until the deadline.
"""

import argparse
import ctypes
import html
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

# The support shared with the benchmark: tests/support/trelvane_test.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from trelvane_test.cmake_cache import read_cmake_cache  # noqa: E402
from trelvane_test.server import LoopbackServer, Page  # noqa: E402
from trelvane_test.x11 import CLIENT_MESSAGE, X11, XEvent  # noqa: E402

APP_SUFFIX = " - Trelvane"
UNTITLED_CAPTION = "无标题" + APP_SUFFIX
REPORT_HOST = "report.trelvane.test"

DEFAULT_TIMEOUT = 30.0

# ---------------------------------------------------------------------------
# Settings shared by every test: the binary and the build settings it was built
# with.  Command-line options win; otherwise the CMake cache beside the binary.

class Settings:
    binary = None
    home_page = None
    contact_email = None
    artifacts = None
    build = {}  # every TRELVANE_* build setting from the CMake cache


def main():
    """Entry point of a test file: reads our options, hands the rest to unittest."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", default=os.environ.get(
        "TRELVANE_BINARY", os.path.join(root, "build", "trelvane")))
    parser.add_argument("--home-page", default=os.environ.get("TRELVANE_HOME_PAGE"))
    parser.add_argument("--contact-email", default=os.environ.get("TRELVANE_CONTACT_EMAIL"))
    parser.add_argument("--artifacts", default=os.environ.get("TRELVANE_E2E_ARTIFACTS"))
    opts, rest = parser.parse_known_args()
    Settings.binary = os.path.abspath(opts.binary)
    build_dir = os.path.dirname(Settings.binary)
    cache = read_cmake_cache(build_dir)
    Settings.build = cache
    Settings.home_page = opts.home_page or cache.get("TRELVANE_HOME_PAGE") or "http://www.baidu.com/"
    Settings.contact_email = opts.contact_email or cache.get("TRELVANE_CONTACT_EMAIL")
    Settings.artifacts = os.path.abspath(opts.artifacts or os.path.join(build_dir, "e2e-artifacts"))
    os.makedirs(Settings.artifacts, exist_ok=True)
    if not os.access(Settings.binary, os.X_OK):
        sys.exit("no executable at %s (build first, or pass --binary)" % Settings.binary)
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run this under scripts/sandbox")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, warnings=False)


def artifact(name):
    return os.path.join(Settings.artifacts, name)


# ---------------------------------------------------------------------------
# The proxy.

def default_title(url):
    """The title of the page the proxy serves for a URL that has no fixture."""
    parts = urllib.parse.urlsplit(url)
    return "页面 " + parts.netloc + (parts.path or "/") + (("?" + parts.query) if parts.query else "")


def painted_script():
    """Reports "painted" once the page has drawn its first frames."""
    return ("<script>addEventListener('load', function () {"
            " requestAnimationFrame(function () { requestAnimationFrame(function () {"
            " new Image().src = 'http://%s/painted'; }); }); });</script>" % REPORT_HOST)


def report_script(name="value", expr="document.getElementById('i').value"):
    """A script function report() that sends EXPR to the proxy as a request.

    The page can tell the test what it sees without relying on the caption."""
    return ("<script>var reportCount = 0;"
            "function report() { var img = new Image();"
            " img.src = 'http://%s/%s?n=' + (++reportCount) + '&v=' + encodeURIComponent(%s); }"
            "</script>" % (REPORT_HOST, name, expr))


class Proxy(LoopbackServer):
    """Loopback HTTP proxy and web server in one, in a background thread."""

    def __init__(self):
        self._pages = {}
        self._pages_lock = threading.Lock()
        super().__init__(self._page_for)

    # fixtures
    def add(self, url, page=None, **kwargs):
        """Serve PAGE (or Page(**kwargs)) for URL; returns the URL.  PAGE may be a
        function of the request's number for that URL (1, 2, ...) giving a Page."""
        with self._pages_lock:
            self._pages[url] = page if page is not None else Page(**kwargs)
        return url

    def _page_for(self, url, number):
        with self._pages_lock:
            page = self._pages.get(url)
        if page is not None:
            return page(number) if callable(page) else page
        if urllib.parse.urlsplit(url).hostname == REPORT_HOST:
            return Page(status=204)
        if urllib.parse.urlsplit(url).path == "/favicon.ico":
            return Page(status=404, content=b"")
        return Page(title=default_title(url), body="<p>%s</p>" % html.escape(url))

    # requests
    def requests(self):
        """Every request so far: [(method, url)] in the order they arrived."""
        return [(m, u) for _, m, u in self.log()]

    def headers(self, url, method="GET"):
        """The headers of every request for URL so far, in order (names in lower case)."""
        return [h for _, m, u, h in self.log(with_headers=True)
                if u == url and (method is None or m == method)]

    def count(self, url, method="GET"):
        return sum(1 for m, u in self.requests() if u == url and (method is None or m == method))

    def wait_for(self, predicate, timeout=DEFAULT_TIMEOUT, what="a request"):
        """Waits until predicate(list of (method, url)) is true; returns its value."""
        result = self.wait(lambda log: predicate([(m, u) for _, m, u in log]), timeout)
        if not result:
            raise AssertionError("timed out after %.0f s waiting for %s; requests seen: %r"
                                 % (timeout, what, self.requests()))
        return result

    def wait_for_request(self, url, count=1, timeout=DEFAULT_TIMEOUT, method="GET"):
        """Waits until URL has been requested at least COUNT times in all."""
        self.wait_for(lambda reqs: sum(1 for m, u in reqs if u == url and (method is None or m == method)) >= count,
                      timeout, "request #%d for %s" % (count, url))

    @staticmethod
    def _report_values(requests, name):
        prefix = "http://%s/%s?" % (REPORT_HOST, name)
        numbered = []
        for _, url in requests:
            if url.startswith(prefix):
                query = urllib.parse.parse_qs(urllib.parse.urlsplit(url).query, keep_blank_values=True)
                numbered.append((int(query.get("n", ["0"])[0]), query.get("v", [""])[0]))
        # the page numbers its reports; they may arrive out of order
        return [value for _, value in sorted(numbered)]

    def reports(self, name="value"):
        """Values that pages sent with report_script(NAME), in the order sent."""
        return self._report_values(self.requests(), name)

    def wait_for_reports(self, predicate, name="value", timeout=DEFAULT_TIMEOUT, what=None):
        """Waits until predicate(reported values, in order) is true; returns the values."""
        try:
            self.wait_for(lambda reqs: predicate(self._report_values(reqs, name)), timeout,
                          what or "a report from the page")
        except AssertionError:
            raise AssertionError("timed out after %.0f s waiting for %s; the page reported %r"
                                 % (timeout, what or "a report from the page", self.reports(name)))
        return self.reports(name)

    def wait_for_report(self, value, name="value", timeout=DEFAULT_TIMEOUT):
        """Waits until a page has reported VALUE; returns every report so far."""
        return self.wait_for_reports(lambda values: value in values, name, timeout,
                                     "the page to report %r" % value)


# ---------------------------------------------------------------------------
# Accessibility helpers.

def _safe(fn, default=None):
    try:
        return fn()
    except Exception:  # the object went away, or the call timed out
        return default


def role(acc):
    return _safe(acc.getRole)


def name(acc):
    return _safe(lambda: acc.name, "")


def states(acc):
    st = _safe(acc.getState)
    return set(st.getStates()) if st is not None else set()


def is_enabled(acc):
    s = states(acc)
    return pyatspi.STATE_SENSITIVE in s and pyatspi.STATE_ENABLED in s


def is_showing(acc):
    return pyatspi.STATE_SHOWING in states(acc)


def children(acc):
    out = []
    count = _safe(lambda: acc.childCount, 0) or 0
    for i in range(count):
        child = _safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            out.append(child)
    return out


def descendants(acc, prune=None):
    """All descendants in document order; PRUNE(acc) stops the walk below acc."""
    out = []
    stack = list(reversed(children(acc)))
    while stack:
        node = stack.pop()
        out.append(node)
        if prune is not None and prune(node):
            continue
        stack.extend(reversed(children(node)))
    return out


def extents(acc):
    """(x, y, width, height) on the screen."""
    ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x, ext.y, ext.width, ext.height


def text_of(acc):
    t = _safe(acc.queryText)
    if t is not None:
        return _safe(lambda: t.getText(0, -1), "") or ""
    return name(acc)


def in_web_content(acc):
    return role(acc) == pyatspi.ROLE_DOCUMENT_WEB


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, events=("object:", "window:"), what="a condition"):
    """Runs the AT-SPI event loop until predicate() returns a true value.

    The predicate is checked again after each AT-SPI event of the given kinds, and
    at least four times a second in case the change came without an event.  WHAT
    (a string, or a function giving one) names the condition in the failure."""
    deadline = time.monotonic() + timeout
    ctx = GLib.MainContext.default()
    woken = []

    def on_event(_event):
        woken.append(True)

    listening = False
    try:
        while True:
            result = predicate()
            if result:
                return result
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError("timed out after %.0f s waiting for %s"
                                     % (timeout, what() if callable(what) else what))
            if not listening:
                pyatspi.Registry.registerEventListener(on_event, *events)
                listening = True
            fired = []
            source = GLib.timeout_add(int(min(remaining, 0.25) * 1000) + 1,
                                      lambda: fired.append(True) or False)
            del woken[:]
            while not woken and not fired:
                ctx.iteration(True)
            while ctx.pending():
                ctx.iteration(False)
            if not fired:
                GLib.source_remove(source)
    finally:
        if listening:
            pyatspi.Registry.deregisterEventListener(on_event, *events)


def _normalise_caption(text):
    """How a menu caption with a mnemonic reads on screen: "帮助(&H)" -> "帮助(H)"."""
    return re.sub(r"[&_](.)", r"\1", text)


# ---------------------------------------------------------------------------
# X helpers.

def xdotool(*args, check=True):
    try:
        result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                                timeout=20)
    except subprocess.TimeoutExpired:
        raise AssertionError("xdotool %s did not finish" % " ".join(map(str, args)))
    if check and result.returncode != 0:
        raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout


def compositing_manager_running():
    """Whether a compositing manager owns the screen's _NET_WM_CM_S0 selection."""
    display = X11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    try:
        return X11.XGetSelectionOwner(display, X11.XInternAtom(display, b"_NET_WM_CM_S0", False)) != 0
    finally:
        X11.XCloseDisplay(display)


def close_window(wid):
    """Asks the X window WID to close, as its close box does (WM_DELETE_WINDOW)."""
    display = X11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    try:
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = int(wid)
        event.xclient.message_type = X11.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = X11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        X11.XSendEvent(display, int(wid), False, 0, ctypes.byref(event))
        X11.XSync(display, False)
    finally:
        X11.XCloseDisplay(display)


def download_folder(test, name, prefix="trelvane-downloads-"):
    """A download folder NAME of the test's own, gone when the test ends:
    (its path, the environment that makes it the user's download folder)."""
    top = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, top, True)
    config = os.path.join(top, "config")
    os.makedirs(config)
    folder = os.path.join(top, name)
    os.makedirs(folder)
    with open(os.path.join(config, "user-dirs.dirs"), "w", encoding="utf-8") as f:
        f.write('XDG_DOWNLOAD_DIR="%s"\n' % folder)
    return folder, {"XDG_CONFIG_HOME": config}


def screenshot(path):
    """Saves the whole screen as PNG."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


POPUP_ROLE = "trelvane-popup"


def window_role(wid):
    """The WM_WINDOW_ROLE of an X window ("" when it has none)."""
    out = subprocess.run(["xprop", "-id", str(wid), "-notype", "WM_WINDOW_ROLE"],
                         capture_output=True, text=True).stdout.strip()
    return _parse_xprop_string(out) or ""


def _window_name(wid):
    out = subprocess.run(["xprop", "-id", str(wid), "-notype", "_NET_WM_NAME"],
                         capture_output=True, text=True).stdout.strip()
    return _parse_xprop_string(out)


def _parse_xprop_string(line):
    m = re.match(r'^[A-Z_]+(?:\([A-Z0-9_]+\))? = "(.*)"\s*$', line)
    if not m:
        return None
    return re.sub(r'\\(.)', r'\1', m.group(1))


class Clipboard:
    """Owns the X CLIPBOARD with a known text (xclip), and reads it back."""

    def __init__(self):
        self._owner = None

    def set(self, text):
        self.release()
        self._owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self._owner.stdin.write(text.encode("utf-8"))
        self._owner.stdin.close()
        deadline = time.monotonic() + 10
        while self.get() != text:
            if time.monotonic() > deadline:
                raise AssertionError("could not put %r on the clipboard" % text)
            time.sleep(0.05)

    def get(self):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def release(self):
        if self._owner is not None:
            if self._owner.poll() is None:
                self._owner.kill()
            self._owner.wait()
            self._owner = None


# ---------------------------------------------------------------------------
# The browser.

class Browser:
    """The trelvane binary under test.

        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(...)

    Starts the binary with ARGS in a fresh working directory, with the proxy as
    its http_proxy; on leaving, ends it (if it is still running) and its helpers.
    """

    def __init__(self, proxy, args=(), cwd=None, env=None, binary=None):
        self.proxy = proxy
        self.args = list(args)
        self.binary = binary or Settings.binary
        self._own_cwd = cwd is None
        self.cwd = cwd or tempfile.mkdtemp(prefix="trelvane-cwd-")
        self.extra_env = dict(env or {})
        self.process = None
        self.returncode = None
        self._app = None
        self._window = None
        self._main = None
        self.log_path = None

    # life cycle
    def __enter__(self):
        env = dict(os.environ)
        for key in ("no_proxy", "NO_PROXY", "GTK_A11Y", "NO_AT_BRIDGE", "all_proxy", "ALL_PROXY"):
            env.pop(key, None)
        for key in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
            env[key] = self.proxy.address
        # The program's debug trace (loads and their documents) goes to the
        # log, which a failing test prints.
        env["G_MESSAGES_DEBUG"] = "Trelvane"
        env.update(self.extra_env)
        self._log = tempfile.NamedTemporaryFile(prefix="trelvane-", suffix=".log",
                                                dir=Settings.artifacts, delete=False)
        self.log_path = self._log.name
        self.process = subprocess.Popen([self.binary] + self.args, cwd=self.cwd, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        return self

    def __exit__(self, *exc):
        self.kill()
        self._log.close()
        if exc[0] is not None:
            sys.stderr.write("--- browser output (%s) ---\n" % self.log_path)
            with open(self.log_path, "rb") as f:
                sys.stderr.write(f.read()[-4000:].decode("utf-8", "replace") + "\n")
        else:
            os.unlink(self.log_path)
        if self._own_cwd:
            shutil.rmtree(self.cwd, ignore_errors=True)
        return False

    def kill(self):
        """Ends the program and what it started (its web processes), if still there."""
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        self.returncode = self.process.wait()

    def close(self):
        """Closes the main window with its close box, as a person would."""
        close_window(self.window_id())

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end by itself; returns its exit status."""
        try:
            self.returncode = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("trelvane still running %.0f s later" % timeout)
        return self.returncode

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    # AT-SPI
    def app(self, timeout=DEFAULT_TIMEOUT):
        """The program's AT-SPI application object."""
        if self._app is not None and _safe(lambda: self._app.childCount) is not None:
            return self._app

        def find():
            if not self.running():
                raise AssertionError("trelvane exited with status %r" % self.process.returncode)
            desktop = pyatspi.Registry.getDesktop(0)
            for app in children(desktop):
                if _safe(app.get_process_id) == self.pid:
                    return app
            return None

        self._app = wait_until(find, timeout, events=("object:children-changed", "window:"),
                               what="trelvane on the accessibility bus")
        return self._app

    def toplevels(self):
        return children(self.app())

    def main_window(self, timeout=DEFAULT_TIMEOUT):
        """The main frame: the window whose name ends with " - Trelvane" and that
        has the menu bar (pop-up windows have none)."""
        if self._main is not None and name(self._main).endswith(APP_SUFFIX):
            return self._main

        def find():
            for win in self.toplevels():
                if (role(win) == pyatspi.ROLE_FRAME and name(win).endswith(APP_SUFFIX)
                        and _has_menu_bar(win)):
                    return win
            return None
        self._main = wait_until(find, timeout, what="the main window")
        return self._main

    def dialogs(self):
        """Message boxes and dialogs now on screen: every window of the program but
        the main window (and menus and tooltips)."""
        return [w for w in self.toplevels()
                if is_showing(w)
                and (role(w) in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)
                     or (role(w) == pyatspi.ROLE_FRAME and not name(w).endswith(APP_SUFFIX)))]

    def wait_dialog(self, title=None, timeout=DEFAULT_TIMEOUT):
        """Waits for a dialog or message box (with the caption TITLE) and returns it."""
        def find():
            for dlg in self.dialogs():
                if title is None or _safe(lambda: self.title_of(dlg)) == title:
                    return dlg
            return None
        return wait_until(find, timeout, what="a dialog titled %r" % title)

    def x_windows(self):
        """[(X window id, (x, y, width, height), title)] of the program's visible windows."""
        out = []
        for wid in xdotool("search", "--onlyvisible", "--pid", self.pid, check=False).split():
            geometry = {}
            for line in xdotool("getwindowgeometry", "--shell", wid, check=False).splitlines():
                key, _, value = line.partition("=")
                geometry[key] = int(value) if value.isdigit() else value
            title = subprocess.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"],
                                   capture_output=True, text=True).stdout.strip()
            out.append((wid, (geometry.get("X"), geometry.get("Y"), geometry.get("WIDTH"),
                              geometry.get("HEIGHT")), _parse_xprop_string(title)))
        return out

    def title_of(self, window):
        """The title (X caption) of a toplevel such as a message box.

        AT-SPI names a message box after its kind ("Warning"), not its caption,
        so the X window at the same place and of the same size is asked."""
        x, y, w, h = extents(window)
        windows = self.x_windows()
        for _, (wx, wy, ww, wh), title in windows:
            if (wx, wy, ww, wh) == (x, y, w, h):
                return title
        # Under a window manager the accessible extents take in the frame
        # (title bar, borders) around the X window, and the X window's place
        # is read relative to the frame: the X window a frame's size smaller,
        # nearest to it.
        framed = [(abs(wx - x) + abs(wy - y), title) for _, (wx, wy, ww, wh), title in windows
                  if None not in (wx, wy, ww, wh)
                  and 0 <= w - ww <= 24 and 0 <= h - wh <= 48]
        if framed:
            return min(framed)[1]
        raise AssertionError("no X window at %r for %r; windows: %r"
                             % ((x, y, w, h), name(window), self.x_windows()))

    @staticmethod
    def dialog_texts(dialog):
        """The texts of every label in a dialog, in order."""
        return [text_of(a) for a in descendants(dialog) if role(a) == pyatspi.ROLE_LABEL and text_of(a)]

    @staticmethod
    def dialog_icons(dialog):
        """The icons a message box shows, by their accessible names ("警告", "错误")."""
        return [name(a) for a in descendants(dialog) if role(a) == pyatspi.ROLE_ICON and is_showing(a)]

    @staticmethod
    def buttons(dialog):
        return [a for a in descendants(dialog) if role(a) == pyatspi.ROLE_PUSH_BUTTON]

    def press_button(self, dialog, label):
        """Clicks the button LABEL of DIALOG with the mouse."""
        for button in self.buttons(dialog):
            if _normalise_caption(name(button)) == _normalise_caption(label):
                self.click(button)
                return
        raise AssertionError("no button %r in dialog %r; buttons: %r"
                             % (label, name(dialog), [name(b) for b in self.buttons(dialog)]))

    def wait_dialog_gone(self, dialog, timeout=DEFAULT_TIMEOUT):
        wait_until(lambda: not self.running() or dialog not in self.dialogs(), timeout,
                   what="the dialog %r to close" % name(dialog))

    # X window and caption
    def window_id(self, timeout=DEFAULT_TIMEOUT):
        """The X window of the main frame."""
        if self._window is None:
            self.main_window(timeout)
            out = xdotool("search", "--all", "--onlyvisible", "--pid", self.pid,
                          "--name", re.escape(APP_SUFFIX) + "$", check=False)
            ids = [w for w in out.split() if window_role(w) != POPUP_ROLE]
            if not ids:
                raise AssertionError("no visible X window of pid %d named *%s" % (self.pid, APP_SUFFIX))
            self._window = ids[0]
        return self._window

    # pop-up windows (the windows that pages open)
    def popups(self):
        """[(X window id, caption)] of the pop-up windows on screen, oldest first."""
        out = xdotool("search", "--onlyvisible", "--pid", self.pid, check=False)
        return [(wid, _window_name(wid)) for wid in sorted(out.split(), key=int)
                if window_role(wid) == POPUP_ROLE]

    def wait_popups(self, predicate, timeout=DEFAULT_TIMEOUT, what="pop-up windows"):
        """Waits until predicate(self.popups()) is true; returns the pop-ups."""
        wait_until(lambda: predicate(self.popups()), timeout, events=("window:", "object:property-change"),
                   what=lambda: "%s; pop-ups now: %r" % (what, self.popups()))
        return self.popups()

    def popup_window(self, caption, timeout=DEFAULT_TIMEOUT):
        """The pop-up frame named CAPTION, over AT-SPI."""
        def find():
            for win in self.toplevels():
                if role(win) == pyatspi.ROLE_FRAME and name(win) == caption and not _has_menu_bar(win):
                    return win
            return None
        return wait_until(find, timeout, what="the pop-up window %r" % caption)

    @staticmethod
    def find_in_page_of(window, predicate, timeout=DEFAULT_TIMEOUT, what="an element"):
        """An element of the page shown in WINDOW (a pop-up window, say)."""
        def find():
            for acc in descendants(window):
                if predicate(acc):
                    return acc
            return None
        return wait_until(find, timeout, what=what + " in the window's page")

    @staticmethod
    def window_status_text(window):
        """The text of the status bar along the bottom edge of a pop-up window."""
        wx, wy, ww, wh = extents(window)
        for acc in descendants(window, prune=in_web_content):
            if role(acc) == pyatspi.ROLE_LABEL and is_showing(acc):
                x, y, w, h = extents(acc)
                if y + h > wy + wh - 40:
                    return text_of(acc)
        return None

    def caption(self):
        out = subprocess.run(["xprop", "-id", self.window_id(), "-notype", "_NET_WM_NAME"],
                             capture_output=True, text=True, check=True).stdout
        return _parse_xprop_string(out.strip())

    def wait_caption(self, expected, timeout=DEFAULT_TIMEOUT):
        """Waits until the caption equals EXPECTED (a string) or matches it (a
        compiled regular expression, or a callable); returns the caption.

        Follows the window's _NET_WM_NAME with ``xprop -spy``. That prints the
        caption before it starts watching for changes, so a change in between
        would go unseen: whenever the spy has been quiet for a moment, the
        caption is read once more directly."""
        if isinstance(expected, str):
            test = lambda c: c == expected
        elif hasattr(expected, "fullmatch"):
            test = lambda c: c is not None and expected.fullmatch(c) is not None
        else:
            test = expected
        seen = []
        spy = subprocess.Popen(["xprop", "-spy", "-id", self.window_id(timeout), "-notype", "_NET_WM_NAME"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        try:
            deadline = time.monotonic() + timeout
            while True:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    break
                ready, _, _ = select.select([spy.stdout], [], [], min(remaining, 0.5))
                if ready:
                    line = spy.stdout.readline()
                    if not line:
                        break
                    caption = _parse_xprop_string(line.strip())
                else:
                    try:
                        caption = self.caption()
                    except subprocess.CalledProcessError:
                        break  # the window has gone
                    if seen and caption == seen[-1]:
                        continue
                seen.append(caption)
                if test(caption):
                    return caption
        finally:
            spy.kill()
            spy.wait()
            spy.stdout.close()
        raise AssertionError("caption never became %r within %.0f s; captions seen: %r"
                             % (getattr(expected, "pattern", expected), timeout, seen))

    # keyboard and mouse
    def focus(self, wid=None):
        """Gives the main window (or the X window WID) the keyboard focus and raises
        it (there is no window manager)."""
        wid = wid or self.window_id()
        if xdotool("getwindowfocus", check=False).strip() != wid:
            xdotool("windowraise", wid)
            xdotool("windowfocus", "--sync", wid)

    def key(self, *keys):
        """Presses keys (xdotool names, e.g. "ctrl+c", "F10") on the focused window."""
        for k in keys:
            xdotool("key", "--clearmodifiers", k)

    def toggle_lock(self, keysym):
        """Presses a lock key (Caps_Lock, Num_Lock) as is, without clearing modifiers."""
        xdotool("key", keysym)

    def type(self, text):
        xdotool("type", "--clearmodifiers", "--delay", "40", text)

    def click(self, acc, button=1, repeat=1, offset=None):
        """Moves the pointer to ACC (its centre, or OFFSET from its top left) and clicks."""
        x, y, w, h = extents(acc)
        if offset is None:
            px, py = x + w // 2, y + h // 2
        else:
            px, py = x + offset[0], y + offset[1]
        xdotool("mousemove", px, py)
        xdotool("click", "--repeat", repeat, "--delay", 80, button)

    # menus
    def menu_bar(self):
        win = self.main_window()
        for acc in descendants(win, prune=in_web_content):
            if role(acc) == pyatspi.ROLE_MENU_BAR:
                return acc
        raise AssertionError("the main window has no menu bar")

    def menus(self):
        """The top-level menus, left to right."""
        return [m for m in children(self.menu_bar()) if role(m) in (pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM)]

    def menu_tree(self):
        """[(top caption, [item captions])] as they read on screen."""
        return [(name(m), [name(i) for i in self.menu_items(m)]) for m in self.menus()]

    @staticmethod
    def menu_items(menu):
        return [i for i in children(menu)
                if role(i) in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
                               pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_MENU)]

    def find_menu(self, caption):
        menus = self.menus()
        for index, menu in enumerate(menus):
            if name(menu) == _normalise_caption(caption):
                return index, menu
        raise AssertionError("no menu %r; menus: %r" % (caption, [name(m) for m in menus]))

    def open_menu(self, caption):
        """Opens a top-level menu with the keyboard (F10, then Right) and waits until
        its items are on screen; returns the menu's accessible."""
        index, menu = self.find_menu(caption)
        self.close_menus()
        self.focus()
        self.key("F10")
        wait_until(lambda: is_showing_popup(self.menus()[0]), 10, what="F10 to open the first menu")
        for _ in range(index):
            self.key("Right")
        wait_until(lambda: is_showing_popup(menu), 10, what="the menu %r to open" % caption)
        return menu

    def close_menus(self):
        for _ in range(3):
            if not any(is_showing_popup(m) for m in self.menus()):
                return
            self.key("Escape")
            _safe(lambda: wait_until(lambda: not any(is_showing_popup(m) for m in self.menus()),
                                     2, what="menus to close"))

    def menu_states(self, caption):
        """Opens the menu CAPTION and returns [(item caption, enabled)], then closes it."""
        menu = self.open_menu(caption)
        try:
            return [(name(i), is_enabled(i)) for i in self.menu_items(menu)]
        finally:
            self.close_menus()

    def activate_menu(self, *path):
        """Chooses a menu item by its captions, e.g. ("导航", "后退"), with the keys a
        person would use: F10, Right to the menu, Down to the item, Return."""
        top, item_caption = path
        menu = self.open_menu(top)
        items = self.menu_items(menu)
        wanted = [i for i in items if name(i) == _normalise_caption(item_caption)]
        if not wanted:
            self.close_menus()
            raise AssertionError("no item %r in menu %r; items: %r"
                                 % (item_caption, top, [name(i) for i in items]))
        target = wanted[0]
        if not is_enabled(target):
            self.close_menus()
            raise AssertionError("menu item %s is disabled" % " → ".join(path))
        goal = [name(i) for i in items].index(name(target))

        def selected():
            return [n for n, i in enumerate(items) if pyatspi.STATE_SELECTED in states(i)]

        for _ in range(2 * len(items) + 1):
            now = selected()
            if now == [goal]:
                break
            self.key("Down")
            # wait for the selection to move before looking again
            _safe(lambda: wait_until(lambda: selected() != now, 2, events=("object:state-changed",),
                                     what="the selection to move"))
        else:
            self.close_menus()
            raise AssertionError("could not reach menu item %s with the arrow keys" % " → ".join(path))
        self.key("Return")

    # status bar and bars
    def status_texts(self):
        """Texts of the labels along the bottom edge of the main window, left to right."""
        win = self.main_window()
        wx, wy, ww, wh = extents(win)
        labels = []
        for acc in descendants(win, prune=lambda a: in_web_content(a) or role(a) in
                               (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TOOL_BAR)):
            if role(acc) != pyatspi.ROLE_LABEL or not is_showing(acc):
                continue
            x, y, w, h = extents(acc)
            if y + h > wy + wh - 40:
                labels.append((x, text_of(acc)))
        return [t for _, t in sorted(labels, key=lambda p: p[0])]

    def toolbar_buttons(self):
        """[(caption, enabled, on screen)] of the toolbar buttons, in order.

        A button that does not fit is moved to the toolbar's overflow menu and is
        not on screen."""
        win = self.main_window()
        for acc in descendants(win, prune=in_web_content):
            if role(acc) == pyatspi.ROLE_TOOL_BAR:
                return [(name(b), is_enabled(b), is_showing(b)) for b in descendants(acc)
                        if role(b) in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
                        and name(b)]
        raise AssertionError("the main window has no toolbar")

    def labels(self):
        """Texts of all labels of the main window outside the page."""
        return [text_of(a) for a in descendants(self.main_window(), prune=in_web_content)
                if role(a) == pyatspi.ROLE_LABEL]

    # the page
    def web_document(self, timeout=DEFAULT_TIMEOUT, title=None):
        """The page on display, as AT-SPI shows it (role "document web")."""
        def find():
            for acc in descendants(self.main_window(), prune=in_web_content):
                if role(acc) == pyatspi.ROLE_DOCUMENT_WEB and (title is None or name(acc) == title):
                    return acc
            return None
        return wait_until(find, timeout, what="the page %r in the accessibility tree" % title)

    def find_in_page(self, predicate, timeout=DEFAULT_TIMEOUT, title=None, what="an element"):
        def find():
            doc = self.web_document(timeout, title)
            for acc in descendants(doc):
                if predicate(acc):
                    return acc
            return None
        return wait_until(find, timeout, what=what + " in the page")


def _has_menu_bar(window):
    return any(role(a) == pyatspi.ROLE_MENU_BAR for a in descendants(window, prune=in_web_content))


def is_showing_popup(menu):
    """True while the popup of a top-level menu is on screen."""
    items = Browser.menu_items(menu)
    return bool(items) and any(is_showing(i) for i in items)


# ---------------------------------------------------------------------------
# A fast keyboard path for long runs (test_soak.py).  Their memory figures
# and process trees are memory_kb and child_processes, from trelvane_test.

def menu_keys(menu_index, item_index):
    """The keys that choose item ITEM_INDEX (from 0) of the top-level menu MENU_INDEX
    (from 0) with every menu closed: F10 opens the first menu with no item selected,
    Right moves along the menu bar, the first Down selects the first item."""
    return ["F10"] + ["Right"] * menu_index + ["Down"] * (item_index + 1) + ["Return"]


def send_keys(keys, delay_ms=12):
    """Presses KEYS in one xdotool call, without waiting on the accessibility bus;
    the caller confirms their effect in another way (requests the proxy sees)."""
    xdotool("key", "--clearmodifiers", "--delay", delay_ms, *keys)
