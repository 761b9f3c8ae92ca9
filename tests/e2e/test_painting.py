"""How pages are painted: directly where the desktop has no compositing
manager, with no GL driver started in the user interface for it; with the
GPU where a compositing manager runs. Either way the page shows whole: text,
a WebGL canvas and a 2D canvas."""

import os
import shutil
import subprocess
import unittest

import harness
from harness import Browser, Proxy, Settings

WEBGL_RED = "#FF0000"
CANVAS_GREEN = "#00AA00"
# The engine's EGL driver, which it loads to look for GPU buffers to share.
EGL_DRIVER = "libEGL_mesa"

PAGE = """
<p style="font:20px sans-serif">画布与 WebGL</p>
<canvas id="gl" width="160" height="120"></canvas>
<canvas id="c2" width="160" height="120"></canvas>
<script>
var gl = document.getElementById('gl').getContext('webgl');
var pixel = 'none';
if (gl) {
  gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  var px = new Uint8Array(4); gl.readPixels(5, 5, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
  pixel = px.join(',');
}
var c = document.getElementById('c2').getContext('2d');
c.fillStyle = '%s'; c.fillRect(0, 0, 160, 120);
document.title = 'webgl ' + pixel;
</script>""" % CANVAS_GREEN


class Compositor:
    """xcompmgr composites the sandbox's screen while the block runs."""

    def __enter__(self):
        if not shutil.which("xcompmgr"):
            raise unittest.SkipTest("xcompmgr is not installed (scripts/install-deps)")
        self.process = subprocess.Popen(["xcompmgr"], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # It owns the screen's _NET_WM_CM_S0 selection once it composites.
        harness.wait_until(
            lambda: self.process.poll() is None and harness.compositing_manager_running(), 10,
            what="xcompmgr to take over the screen")
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        return False


def colour_counts(png):
    """How many pixels of each colour the picture has, by "#RRGGBB"."""
    out = subprocess.run(["convert", png, "-alpha", "off", "-depth", "8", "-format", "%c",
                          "histogram:info:-"], capture_output=True, text=True, check=True).stdout
    counts = {}
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        for word in rest.split():
            if word.startswith("#") and len(word) == 7:
                counts[word.upper()] = int(count)
                break
    return counts


def mapped_libraries(pid):
    with open("/proc/%d/maps" % pid) as f:
        return {os.path.basename(line.split()[-1]) for line in f if "/" in line}


class Painting(unittest.TestCase):
    def show_page(self, shot):
        """Starts the browser on the page; returns the pixel counts of the
        screen and the libraries of its user-interface process."""
        with Proxy() as proxy:
            proxy.add(Settings.home_page, title="画布", head=harness.painted_script(), body=PAGE)
            with Browser(proxy) as browser:
                browser.wait_caption("webgl 255,0,0,255 - Trelvane")
                proxy.wait_for_request("http://%s/painted" % harness.REPORT_HOST)
                # the painted report leaves before the frame reaches the screen
                path = harness.artifact(shot)
                counts = harness.wait_until(
                    lambda: (lambda c: c if c.get(WEBGL_RED, 0) and c.get(CANVAS_GREEN, 0) else None)(
                        colour_counts(harness.screenshot(path))), 10,
                    what="both canvases on the screen")
                return counts, mapped_libraries(browser.pid)

    def assert_canvases_whole(self, counts):
        # Each canvas is 160 × 120 pixels, all of one colour.
        self.assertEqual(counts.get(WEBGL_RED), 160 * 120, "the WebGL canvas on screen")
        self.assertEqual(counts.get(CANVAS_GREEN), 160 * 120, "the 2D canvas on screen")

    def test_painted_directly_without_a_compositing_manager(self):
        self.assertFalse(harness.compositing_manager_running(), "the sandbox's screen has no compositing manager")
        counts, libraries = self.show_page("painted-directly.png")
        self.assert_canvases_whole(counts)
        self.assertFalse([l for l in libraries if l.startswith(EGL_DRIVER)],
                         "no EGL driver in the user interface")

    def test_composited_with_a_compositing_manager(self):
        with Compositor():
            counts, libraries = self.show_page("composited.png")
        self.assert_canvases_whole(counts)
        self.assertTrue([l for l in libraries if l.startswith(EGL_DRIVER)],
                        "the engine set up GPU buffers for compositing")


if __name__ == "__main__":
    harness.main()
