"""A profile of one test's own: HOME and the XDG directories under it, shared
by the starts in the test and gone when it ends."""

import os
import shutil
import tempfile


class Profile:
    """``env`` makes the browser use it; ``top`` is HOME, ``data`` and ``cache``
    are Trelvane's own directories in it (made by the browser when it needs them)."""

    DIRECTORIES = (("XDG_DATA_HOME", ".local/share"), ("XDG_CACHE_HOME", ".cache"),
                   ("XDG_CONFIG_HOME", ".config"), ("XDG_STATE_HOME", ".local/state"))

    def __init__(self, test):
        self.top = tempfile.mkdtemp(prefix="trelvane-profile-")
        test.addCleanup(shutil.rmtree, self.top, True)
        self.env = {"HOME": self.top}
        for var, sub in self.DIRECTORIES:
            self.env[var] = os.path.join(self.top, sub)
            os.makedirs(self.env[var])
        self.data = os.path.join(self.env["XDG_DATA_HOME"], "trelvane")
        self.cache = os.path.join(self.env["XDG_CACHE_HOME"], "trelvane")

