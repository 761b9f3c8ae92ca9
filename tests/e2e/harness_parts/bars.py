"""The main window's menus (opened and chosen with the keyboard), its toolbar
and its status bar."""

import pyatspi

from trelvane_test.atspi import (children, descendants, find, in_web_content, is_enabled,
                                 is_showing, name, normalise_caption, role, safe, states,
                                 status_texts, wait_until)


class BrowserBars:
    """Menus, toolbar and status bar of the main window (part of harness.Browser)."""

    # menus
    def menu_bar(self):
        bar = find(self.main_window(), lambda a: role(a) == pyatspi.ROLE_MENU_BAR, prune=in_web_content)
        if bar is None:
            raise AssertionError("the main window has no menu bar")
        return bar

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
            if name(menu) == normalise_caption(caption):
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
            safe(lambda: wait_until(lambda: not any(is_showing_popup(m) for m in self.menus()),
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
        wanted = [i for i in items if name(i) == normalise_caption(item_caption)]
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
            safe(lambda: wait_until(lambda: selected() != now, 2, events=("object:state-changed",),
                                    what="the selection to move"))
        else:
            self.close_menus()
            raise AssertionError("could not reach menu item %s with the arrow keys" % " → ".join(path))
        self.key("Return")

    # status bar and bars
    def status_texts(self):
        """Texts of the labels along the bottom edge of the main window, left to right."""
        return status_texts(self.main_window())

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


def is_showing_popup(menu):
    """True while the popup of a top-level menu is on screen."""
    items = BrowserBars.menu_items(menu)
    return bool(items) and any(is_showing(i) for i in items)
