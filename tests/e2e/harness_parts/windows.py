"""The program's windows as a person sees them: the main window's caption,
message boxes and dialogs and their buttons, the pop-up windows pages open."""

import re
import select
import subprocess
import time

import pyatspi

from trelvane_test.atspi import (DEFAULT_TIMEOUT, descendants, extents, has_menu_bar,
                                 in_web_content, is_showing, name, normalise_caption, role, safe,
                                 status_labels, text_of, wait_until)

from .settings import APP_SUFFIX, POPUP_ROLE
from .xtools import parse_xprop_string, window_name, window_role, xdotool


class BrowserWindows:
    """Captions, dialogs and pop-up windows (part of harness.Browser)."""

    # dialogs and message boxes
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
                if title is None or safe(lambda: self.title_of(dlg)) == title:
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
            out.append((wid, (geometry.get("X"), geometry.get("Y"), geometry.get("WIDTH"),
                              geometry.get("HEIGHT")), window_name(wid)))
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
            if normalise_caption(name(button)) == normalise_caption(label):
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
        return [(wid, window_name(wid)) for wid in sorted(out.split(), key=int)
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
                if role(win) == pyatspi.ROLE_FRAME and name(win) == caption and not has_menu_bar(win):
                    return win
            return None
        return wait_until(find, timeout, what="the pop-up window %r" % caption)

    @staticmethod
    def window_status_text(window):
        """The text of the status bar along the bottom edge of a pop-up window."""
        labels = status_labels(window, prune=in_web_content)
        return labels[0][1] if labels else None

    def caption(self):
        out = subprocess.run(["xprop", "-id", self.window_id(), "-notype", "_NET_WM_NAME"],
                             capture_output=True, text=True, check=True).stdout
        return parse_xprop_string(out.strip())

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
                    caption = parse_xprop_string(line.strip())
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
