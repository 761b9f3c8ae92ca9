"""The program on the accessibility bus: its application object, its
top-level windows, its main window and the page shown in a window."""

import pyatspi

from trelvane_test.atspi import (DEFAULT_TIMEOUT, application, children, descendants, find,
                                 has_menu_bar, in_web_content, name, role, safe, text_of,
                                 wait_until)

from .settings import APP_SUFFIX


class BrowserAccess:
    """The program's windows and pages over AT-SPI (part of harness.Browser)."""

    def app(self, timeout=DEFAULT_TIMEOUT):
        """The program's AT-SPI application object."""
        if self._app is not None and safe(lambda: self._app.childCount) is not None:
            return self._app

        def ours():
            if not self.running():
                raise AssertionError("trelvane exited with status %r" % self.process.returncode)
            return application(self.pid)

        self._app = wait_until(ours, timeout, events=("object:children-changed", "window:"),
                               what="trelvane on the accessibility bus")
        return self._app

    def toplevels(self):
        return children(self.app())

    def main_window(self, timeout=DEFAULT_TIMEOUT):
        """The main frame: the window whose name ends with " - Trelvane" and that
        has the menu bar (pop-up windows have none)."""
        if self._main is not None and name(self._main).endswith(APP_SUFFIX):
            return self._main

        def main():
            for win in self.toplevels():
                if (role(win) == pyatspi.ROLE_FRAME and name(win).endswith(APP_SUFFIX)
                        and has_menu_bar(win)):
                    return win
            return None
        self._main = wait_until(main, timeout, what="the main window")
        return self._main

    def labels(self):
        """Texts of all labels of the main window outside the page."""
        return [text_of(a) for a in descendants(self.main_window(), prune=in_web_content)
                if role(a) == pyatspi.ROLE_LABEL]

    # the page
    def web_document(self, timeout=DEFAULT_TIMEOUT, title=None):
        """The page on display, as AT-SPI shows it (role "document web")."""
        return wait_until(
            lambda: find(self.main_window(), lambda acc: role(acc) == pyatspi.ROLE_DOCUMENT_WEB
                         and (title is None or name(acc) == title), prune=in_web_content),
            timeout, what="the page %r in the accessibility tree" % title)

    def find_in_page(self, predicate, timeout=DEFAULT_TIMEOUT, title=None, what="an element"):
        """An element of the page in the main window (with the title TITLE)."""
        return wait_until(lambda: find(self.web_document(timeout, title), predicate), timeout,
                          what=what + " in the page")

    @staticmethod
    def find_in_page_of(window, predicate, timeout=DEFAULT_TIMEOUT, what="an element"):
        """An element of the page shown in WINDOW (a pop-up window, say)."""
        return wait_until(lambda: find(window, predicate), timeout,
                          what=what + " in the window's page")
