"""What every test shares: the binary under test, the build settings it was
built with, where artifacts go, and how the program names its windows."""

import os

APP_SUFFIX = " - Trelvane"
UNTITLED_CAPTION = "无标题" + APP_SUFFIX
# The WM_WINDOW_ROLE of the windows that pages open.
POPUP_ROLE = "trelvane-popup"


class Settings:
    """Filled in by harness.main(): command-line options win, otherwise the
    CMake cache beside the binary."""
    binary = None
    home_page = None
    contact_email = None
    artifacts = None
    build = {}  # every TRELVANE_* build setting from the CMake cache


def artifact(name):
    return os.path.join(Settings.artifacts, name)
