"""The X display as the tests use it: xdotool, window properties (xprop),
closing a window as its close box does, the clipboard and screenshots."""

import contextlib
import ctypes
import os
import re
import subprocess
import time

from trelvane_test.x11 import CLIENT_MESSAGE, X11, XEvent


def xdotool(*args, check=True):
    try:
        result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                                timeout=20)
    except subprocess.TimeoutExpired:
        raise AssertionError("xdotool %s did not finish" % " ".join(map(str, args)))
    if check and result.returncode != 0:
        raise AssertionError("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout


@contextlib.contextmanager
def open_display():
    """A connection of our own to the X display, closed on leaving."""
    display = X11.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    try:
        yield display
    finally:
        X11.XCloseDisplay(display)


def compositing_manager_running():
    """Whether a compositing manager owns the screen's _NET_WM_CM_S0 selection."""
    with open_display() as display:
        return X11.XGetSelectionOwner(display, X11.XInternAtom(display, b"_NET_WM_CM_S0", False)) != 0


def close_window(wid):
    """Asks the X window WID to close, as its close box does (WM_DELETE_WINDOW)."""
    with open_display() as display:
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = int(wid)
        event.xclient.message_type = X11.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = X11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        X11.XSendEvent(display, int(wid), False, 0, ctypes.byref(event))
        X11.XSync(display, False)


def keep_keys_for(text):
    """Gives every character of TEXT that no key types a spare keycode of its
    own, for as long as the display lives. xdotool would otherwise remap a
    key for each such character and undo it right after the keystroke; a
    busy program that reads the keymap only later then sees the key as it
    was before, and the character is lost."""
    with open_display() as display:
        wanted = []
        for ch in dict.fromkeys(text):
            if ord(ch) < 0x80:
                continue  # ASCII: the keymap has every printable one
            keysym = ord(ch) if ord(ch) < 0x100 else 0x01000000 + ord(ch)
            if not X11.XKeysymToKeycode(display, keysym):
                wanted.append(keysym)
        if not wanted:
            return
        low, high = ctypes.c_int(), ctypes.c_int()
        X11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        per = ctypes.c_int()
        count = high.value - low.value + 1
        table = X11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
        spare = [low.value + i for i in range(count)
                 if not any(table[i * per.value + j] for j in range(per.value))]
        X11.XFree(table)
        if len(spare) < len(wanted):
            raise AssertionError("no spare keycodes left for %r" % text)
        for code, keysym in zip(reversed(spare), wanted):
            keysyms = (ctypes.c_ulong * 1)(keysym)
            X11.XChangeKeyboardMapping(display, code, 1, keysyms, 1)
        X11.XSync(display, False)


def screenshot(path):
    """Saves the whole screen as PNG."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def window_role(wid):
    """The WM_WINDOW_ROLE of an X window ("" when it has none)."""
    out = subprocess.run(["xprop", "-id", str(wid), "-notype", "WM_WINDOW_ROLE"],
                         capture_output=True, text=True).stdout.strip()
    return parse_xprop_string(out) or ""


def window_name(wid):
    out = subprocess.run(["xprop", "-id", str(wid), "-notype", "_NET_WM_NAME"],
                         capture_output=True, text=True).stdout.strip()
    return parse_xprop_string(out)


def parse_xprop_string(line):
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

