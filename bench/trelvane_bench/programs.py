"""The programs under test: how each starts and how its caption reads once
the page has loaded."""

APP_SUFFIX = " - Trelvane"


class Program:
    """A program under test: how to start it and how its caption reads once
    the page has loaded."""

    def __init__(self, name, argv, shows_title):
        self.name = name
        self.argv = argv
        self.shows_title = shows_title  # (caption, page title) -> bool
