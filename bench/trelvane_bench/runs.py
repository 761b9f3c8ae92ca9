"""One start of a program, in fresh directories, always ended."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from trelvane_test.procs import process_tree

from .common import BenchError


class Run:
    """One start of a program, with PROXY (the server's address) as its
    HTTP proxy or none; always ended on leaving, by its close box first, as
    a person ends it.

    By default each program keeps its HOME, XDG directories and working
    directory from one start to the next, as a returning user's profile is
    (the warm-up start makes them); with COLD every start gets fresh ones.
    Every start shares the session's runtime directory, session bus and
    accessibility bus, as the programs of one desktop session do.  ENV adds
    variables to every program's environment."""

    def __init__(self, program, proxy, watcher, workdir, cold=False, env=None, closer=None):
        self.program = program
        self.proxy = proxy
        self.watcher = watcher
        self.cold = cold
        self.extra_env = dict(env or {})
        self.closer = closer  # window -> None: presses the window's close box
        self.window = None  # the main window, once known
        if cold:
            self.top = tempfile.mkdtemp(prefix="run-", dir=workdir)
        else:
            self.top = os.path.join(workdir, "profile-" + program.name)
            os.makedirs(self.top, exist_ok=True)
        self.process = None
        self.log_path = os.path.join(self.top, "output.log")

    def __enter__(self):
        home = os.path.join(self.top, "home")
        env = dict(os.environ)
        for key in ("no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY", "GTK_A11Y", "NO_AT_BRIDGE"):
            env.pop(key, None)
        for key in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"):
            env.pop(key, None)
            if self.proxy:
                env[key] = self.proxy
        env.update(HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        env.update(self.extra_env)
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(env[key], exist_ok=True)
        cwd = os.path.join(self.top, "cwd")
        os.makedirs(cwd, exist_ok=True)
        self._log = open(self.log_path, "wb")
        self.started = time.monotonic()
        self.process = subprocess.Popen(self.program.argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.watcher.watch_exit(self.process.pid)
        return self

    def __exit__(self, *exc):
        self.end()
        self._log.close()
        if exc[0] is not None:
            with open(self.log_path, "rb") as f:
                tail = f.read()[-3000:].decode("utf-8", "replace")
            if tail.strip():
                sys.stderr.write("--- output of %s ---\n%s\n" % (self.program.name, tail))
        if self.cold:
            shutil.rmtree(self.top, ignore_errors=True)
        return False

    @property
    def pid(self):
        return self.process.pid

    def end(self):
        """Closes the program's main window as its close box does and gives
        it 5 s to end; then kills it and every process it started, and waits
        until they are all gone."""
        if self.process is None:
            return
        tree = process_tree(self.pid) if self.process.poll() is None else []
        if tree and self.window is not None and self.closer is not None:
            self.closer(self.window)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                pass
        fds = []
        for p in tree:
            try:
                fds.append(os.pidfd_open(p))
            except OSError:
                pass
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except OSError:
            pass
        for p in tree:
            try:
                os.kill(p, signal.SIGKILL)
            except OSError:
                pass
        self.process.wait()
        # A pidfd becomes readable once its process has ended.
        deadline = time.monotonic() + 10
        pending = list(fds)
        while pending and time.monotonic() < deadline:
            ready, _, _ = select.select(pending, [], [], deadline - time.monotonic())
            pending = [fd for fd in pending if fd not in ready]
        for fd in fds:
            os.close(fd)
        self.process = None

    def check_running(self):
        if self.process.poll() is not None:
            raise BenchError("%s exited with status %d" % (self.program.name, self.process.returncode))
