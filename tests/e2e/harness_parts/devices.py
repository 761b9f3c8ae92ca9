"""Keys and pointer, through xdotool, as a person would use them."""

from trelvane_test.atspi import extents

from .xtools import keep_keys_for, xdotool


class BrowserInput:
    """Keyboard and mouse (part of harness.Browser)."""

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
        keep_keys_for(text)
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
