"""The program's process: starting it in a working directory of its own with
the proxy in its environment, ending it and what it started, its exit."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from trelvane_test.atspi import DEFAULT_TIMEOUT

from .settings import Settings
from .xtools import close_window


class BrowserProcess:
    """Start and end of the binary under test (part of harness.Browser)."""

    def __init__(self, proxy, args=(), cwd=None, env=None, binary=None):
        self.proxy = proxy
        self.args = list(args)
        self.binary = binary or Settings.binary
        self._own_cwd = cwd is None
        self.cwd = cwd or tempfile.mkdtemp(prefix="trelvane-cwd-")
        self.extra_env = dict(env or {})
        self.process = None
        self.returncode = None
        self._app = None
        self._window = None
        self._main = None
        self.log_path = None

    # life cycle
    def __enter__(self):
        env = dict(os.environ)
        for key in ("no_proxy", "NO_PROXY", "GTK_A11Y", "NO_AT_BRIDGE", "all_proxy", "ALL_PROXY"):
            env.pop(key, None)
        for key in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
            env[key] = self.proxy.address
        # The program's debug trace (loads and their documents) goes to the
        # log, which a failing test prints.
        env["G_MESSAGES_DEBUG"] = "Trelvane"
        env.update(self.extra_env)
        self._log = tempfile.NamedTemporaryFile(prefix="trelvane-", suffix=".log",
                                                dir=Settings.artifacts, delete=False)
        self.log_path = self._log.name
        self.process = subprocess.Popen([self.binary] + self.args, cwd=self.cwd, env=env,
                                        stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        return self

    def __exit__(self, *exc):
        self.kill()
        self._log.close()
        if exc[0] is not None:
            sys.stderr.write("--- browser output (%s) ---\n" % self.log_path)
            with open(self.log_path, "rb") as f:
                sys.stderr.write(f.read()[-4000:].decode("utf-8", "replace") + "\n")
        else:
            os.unlink(self.log_path)
        if self._own_cwd:
            shutil.rmtree(self.cwd, ignore_errors=True)
        return False

    def kill(self):
        """Ends the program and what it started (its web processes), if still there."""
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        self.returncode = self.process.wait()

    def close(self):
        """Closes the main window with its close box, as a person would."""
        close_window(self.window_id())

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end by itself; returns its exit status."""
        try:
            self.returncode = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("trelvane still running %.0f s later" % timeout)
        return self.returncode

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None
