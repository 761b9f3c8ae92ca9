"""The accessibility tree (AT-SPI, pyatspi) as the tests read it: walking it,
finding in it, the texts of its objects, the status bar along a window's
bottom edge, and waiting on its events.

Every read goes through ``safe``: an object may go away (its window closed,
the page replaced) between finding it and asking it something, and the bus
may time out; such a read gives a default instead of an exception.
"""

import re
import time
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

DEFAULT_TIMEOUT = 30.0


def safe(fn, default=None):
    """fn(), or DEFAULT when the object went away or the call timed out."""
    try:
        return fn()
    except Exception:
        return default


def role(acc):
    return safe(acc.getRole)


def name(acc):
    return safe(lambda: acc.name, "")


def states(acc):
    st = safe(acc.getState)
    return set(st.getStates()) if st is not None else set()


def is_enabled(acc):
    s = states(acc)
    return pyatspi.STATE_SENSITIVE in s and pyatspi.STATE_ENABLED in s


def is_showing(acc):
    return pyatspi.STATE_SHOWING in states(acc)


def children(acc):
    out = []
    count = safe(lambda: acc.childCount, 0) or 0
    for i in range(count):
        child = safe(lambda: acc.getChildAtIndex(i))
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


def find(acc, predicate, prune=None):
    """The first descendant of ACC (document order) for which predicate() is
    true, or None."""
    for node in descendants(acc, prune):
        if predicate(node):
            return node
    return None


def extents(acc):
    """(x, y, width, height) on the screen."""
    ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x, ext.y, ext.width, ext.height


def text_of(acc):
    """The text an object shows: its text, or its name when it has none."""
    t = safe(acc.queryText)
    if t is not None:
        return safe(lambda: t.getText(0, -1), "") or ""
    return name(acc)


def in_web_content(acc):
    """Whether ACC is a page (below it, the page's own elements)."""
    return role(acc) == pyatspi.ROLE_DOCUMENT_WEB


# The accessible name of a status bar (the main window's and a pop-up's).
STATUS_BAR = "状态栏"


def outside_page_and_bars(acc):
    """A prune for walks of a window's own widgets: stops at the page, the
    menu bar and the toolbar."""
    return in_web_content(acc) or role(acc) in (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_TOOL_BAR)


def has_menu_bar(window):
    return find(window, lambda a: role(a) == pyatspi.ROLE_MENU_BAR, prune=in_web_content) is not None


def application(pid):
    """The application object of process PID on the bus, or None."""
    for app in children(pyatspi.Registry.getDesktop(0)):
        if safe(app.get_process_id) == pid:
            return app
    return None


def status_labels(window, prune=in_web_content):
    """[(x, text)] of the labels on screen in WINDOW's status bar, in the
    tree's order."""
    bar = find(window, lambda a: name(a) == STATUS_BAR
               and role(a) in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER), prune=prune)
    if bar is None:
        return []
    return [(extents(acc)[0], text_of(acc)) for acc in descendants(bar)
            if role(acc) == pyatspi.ROLE_LABEL and is_showing(acc)]


def status_texts(window, prune=outside_page_and_bars):
    """The texts of WINDOW's status bar, left to right."""
    return [text for _, text in sorted(status_labels(window, prune), key=lambda p: p[0])]


def normalise_caption(text):
    """How a menu caption with a mnemonic reads on screen: "帮助(&H)" -> "帮助(H)"."""
    return re.sub(r"[&_](.)", r"\1", text)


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

