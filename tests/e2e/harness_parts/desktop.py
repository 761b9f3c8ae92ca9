"""The desktop's handlers of addresses and files, as a test makes them."""

import os
import tempfile


class DesktopHandlers:
    """Makes one program, which writes each address it is given to a file (and
    the web engine's settings in its environment to another), the desktop's
    handler for web and mail addresses, for files, and for the trelvane-test
    scheme (in the sandbox's own XDG directories)."""

    SCHEMES = ("http", "https", "mailto", "trelvane-test", "file")
    TYPES = ["x-scheme-handler/%s" % s for s in SCHEMES] + ["text/html", "text/plain",
                                                             "application/octet-stream"]

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="trelvane-handler-")
        self.log = os.path.join(self.dir, "started.txt")
        self.env_log = os.path.join(self.dir, "environment.txt")
        script = os.path.join(self.dir, "handler")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nenv | grep '^WEBKIT_' >> '%s'\n" % self.env_log)
            f.write("for a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n" % self.log)
        os.chmod(script, 0o755)
        apps = os.path.join(os.environ["XDG_DATA_HOME"], "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "trelvane-test-handler.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%s %%u\nMimeType=%s;\n"
                    % (script, ";".join(self.TYPES)))
        with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            f.writelines("%s=trelvane-test-handler.desktop\n" % t for t in self.TYPES)

    def started(self):
        """The addresses handed to the desktop so far."""
        return self._lines(self.log)

    def engine_settings(self):
        """The web engine's settings (WEBKIT_*) the started programs had."""
        return self._lines(self.env_log)

    @staticmethod
    def _lines(path):
        try:
            with open(path) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []
