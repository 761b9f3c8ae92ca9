"""scripts/run: on a desktop it starts the browser as any program of the
desktop runs, with the network; without a display it runs the browser in
the loopback-only sandbox and leaves a screenshot; TRELVANE_OFFLINE=1 asks
for the loopback-only namespace on a desktop too.

The desktop path is only ever asked for its decision (TRELVANE_RUN_DRY=1):
no test starts the browser with the network.  The path without a display
runs for real, inside this test's own sandbox."""

import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Settings

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUN = os.path.join(ROOT, "scripts", "run")


def run_env(**changes):
    """This process's environment with CHANGES (None removes a variable)."""
    env = dict(os.environ)
    for key in ("DISPLAY", "TRELVANE_OFFLINE", "TRELVANE_RUN_DRY", "TRELVANE_RUN_STAGE"):
        env.pop(key, None)
    for key, value in changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


class RunScript(unittest.TestCase):
    def test_the_decision_follows_the_display_and_the_offline_switch(self):
        binary = Settings.binary
        cases = [
            ({"DISPLAY": ":7"}, "run: desktop: %s" % binary),
            ({"DISPLAY": ":7", "TRELVANE_OFFLINE": "0"}, "run: desktop: %s" % binary),
            ({"DISPLAY": ":7", "TRELVANE_OFFLINE": "1"}, "run: offline: unshare --net -- %s" % binary),
            ({}, "run: headless: scripts/sandbox %s" % binary),
            ({"DISPLAY": ""}, "run: headless: scripts/sandbox %s" % binary),
            ({"TRELVANE_OFFLINE": "1"}, "run: headless: scripts/sandbox %s" % binary),
        ]
        for changes, expected in cases:
            with self.subTest(env=changes):
                out = subprocess.run([RUN], env=run_env(TRELVANE_RUN_DRY="1", TRELVANE_BINARY=binary,
                                                        **changes),
                                     capture_output=True, text=True, timeout=60, check=True).stdout
                self.assertTrue(out.startswith(expected), out)

    def test_without_a_display_it_shows_the_first_page_in_the_sandbox(self):
        # A copy of the binary, so the screenshot lands in a folder of the test's own.
        top = tempfile.mkdtemp(prefix="trelvane-run-")
        self.addCleanup(shutil.rmtree, top, True)
        binary = os.path.join(top, "trelvane")
        shutil.copy2(Settings.binary, binary)
        proc = subprocess.run([RUN], env=run_env(TRELVANE_BINARY=binary), cwd=top,
                              capture_output=True, text=True, timeout=240)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        # No network in the sandbox: the home page cannot be reached, and
        # the page that says so has a caption of its own.
        self.assertRegex(proc.stdout, r"run: caption: .+ - Trelvane\n", proc.stdout + proc.stderr)
        screenshot = os.path.join(top, "screenshot.png")
        self.assertIn("run: screenshot saved to %s" % screenshot, proc.stdout)
        with open(screenshot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        shutil.copy(screenshot, harness.artifact("run-without-a-display.png"))


if __name__ == "__main__":
    harness.main()
