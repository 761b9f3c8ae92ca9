"""Product videos and emoji as shops' pages use them: an H.264/AAC MP4 plays
muted by itself and with sound after a click, a Media Source Extensions
player plays the fragmented MP4 it appends, emoji are drawn in colour. Videos
that cannot play (a damaged file, a server that cuts the connection) give the
page its error event and nothing else, and a page that starts fifty videos at
once leaves the window answering its menus.

Sound: a shopper's desktop has a sound server (PulseAudio, or PipeWire's
PulseAudio service). Videos are played with one running here too, a
PulseAudio of the test's own with a null output, so the audio path is the
one a shopper's machine takes; the test checks that the sandboxed web
process reached it (a playback stream appeared). One case runs with no sound
server at all, as on a machine without sound, where videos must still play.

Fixtures (tests/e2e/media/, see the README there) are small files made once;
the test needs no encoder."""

import os
import random
import re
import shutil
import subprocess
import threading
import time
import unittest
import urllib.parse

import pyatspi

import harness
from harness import Browser, Page, Proxy, Settings

MEDIA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "media")
FAILED = re.compile(r" (error|refused|unsupported)\b")
MP4_TYPE = 'video/mp4; codecs="avc1.42C00B, mp4a.40.2"'


def fixture(name):
    with open(os.path.join(MEDIA, name), "rb") as f:
        return f.read()


def site(path):
    """An address on the home page's site."""
    return urllib.parse.urljoin(Settings.home_page, path)


def video(content, **kwargs):
    return Page(content=content, content_type="video/mp4", **kwargs)


# The page tells the test what its videos do, as requests to the proxy:
# say('cart playing') once a video's currentTime has gone past half a second,
# say('cart error 4') on its error event.
WATCH = harness.report_script("media", "arguments[0]") + """<script>
function say(text) { report(text); }
function watch(v) {
  var told = false;
  v.addEventListener('timeupdate', function () {
    if (!told && v.currentTime > 0.5) { told = true; say(v.id + ' playing'); }
  });
  v.addEventListener('error', function () { say(v.id + ' error ' + (v.error ? v.error.code : '?')); });
}
</script>"""


class SoundServer:
    """A PulseAudio daemon of the test's own, with a null output, in the
    sandbox's XDG_RUNTIME_DIR, where clients (the engine's web process among
    them) look for it."""

    def __enter__(self):
        if not shutil.which("pulseaudio") or not shutil.which("pactl"):
            raise AssertionError("pulseaudio is not installed (scripts/install-deps)")
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--system=false", "-n", "--load=module-native-protocol-unix auth-anonymous=1",
             "--load=module-null-sink sink_name=speakers", "--log-target=stderr"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        harness.wait_until(lambda: self.process.poll() is not None or self.sinks(), 15,
                           what="the sound server to take clients")
        if self.process.poll() is not None:
            raise AssertionError("the sound server ended at start (status %s)" % self.process.returncode)
        return self

    @staticmethod
    def _pactl(*args):
        result = subprocess.run(["pactl"] + list(args), capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else ""

    def sinks(self):
        return self._pactl("list", "short", "sinks").strip()

    def streams(self):
        """The playback streams that clients have open (one line each)."""
        return [line for line in self._pactl("list", "short", "sink-inputs").splitlines() if line.strip()]

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return False


class MediaTest(unittest.TestCase):
    def setUp(self):
        self.proxy = Proxy().__enter__()
        self.addCleanup(self.proxy.__exit__, None, None, None)

    def start(self, body, title="商品视频"):
        self.proxy.add(Settings.home_page, title=title, head=WATCH, body=body)
        browser = Browser(self.proxy).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption(title + harness.APP_SUFFIX)
        return browser

    def wait_said(self, texts, timeout=30):
        """Waits until the page has said every one of TEXTS; fails at once when
        it says that a video failed instead."""
        def done(said):
            return all(t in said for t in texts) or any(FAILED.search(s) for s in said)
        said = self.proxy.wait_for_reports(done, "media", timeout, what="the page to say %r" % (texts,))
        self.assertFalse([s for s in said if FAILED.search(s)], "the page said %r" % said)
        return said

    def destination(self, browser):
        """淘宝活动 → 淘宝活动: its address, and where it sits in the menus."""
        menus = [top for top, _ in browser.menu_tree()]
        index = menus.index("淘宝活动")
        items = browser.menu_tree()[index][1]
        url = Settings.build["TRELVANE_COMPANION_SITE"] + "/taobao/index.htm"
        return url, (index, items.index("淘宝活动"))

    def command_latency(self, browser, url, place):
        """Seconds from the Return that chooses the menu item at PLACE (a
        process of xdotool's own) to the request it makes. The keys before it
        go at typing speed; as a person does, the Return waits until the menu
        shows the item selected."""
        browser.focus()
        before = self.proxy.count(url)
        keys = harness.menu_keys(*place)
        harness.send_keys(keys[:-1])
        item = browser.menu_items(browser.menus()[place[0]])[place[1]]
        try:
            harness.wait_until(lambda: pyatspi.STATE_SELECTED in harness.states(item), 30,
                               what="the menu item to be selected after %s" % " ".join(keys[:-1]))
        except AssertionError:
            harness.screenshot(harness.artifact("media-menu-not-open-%s.png" % self.id().split(".")[-1]))
            raise
        sent = time.monotonic()
        harness.send_keys(keys[-1:])
        self.proxy.wait_for_request(url, count=before + 1)
        return [t for t, m, u in self.proxy.log() if u == url and m == "GET"][before] - sent


class Playback(MediaTest):
    PAGE = ("<video id='auto' muted autoplay playsinline width='160' src='%s'></video>"
            "<video id='clicked' playsinline width='160' src='%s'></video>"
            "<p><button id='play' style='font-size:24px'"
            " onclick=\"document.getElementById('clicked').play()"
            ".catch(function (e) { say('clicked refused ' + e.name); })\">播放</button></p>"
            "<script>watch(document.getElementById('auto'));"
            " watch(document.getElementById('clicked'));</script>")

    def play_both(self, shot):
        self.proxy.add(site("/media/auto.mp4"), video(fixture("product.mp4")))
        self.proxy.add(site("/media/clicked.mp4"), video(fixture("product.mp4")))
        browser = self.start(self.PAGE % ("/media/auto.mp4", "/media/clicked.mp4"))
        self.wait_said(["auto playing"])
        self.assertNotIn("clicked playing", self.proxy.reports("media"), "a video with sound waits for a click")
        button = browser.find_in_page(lambda a: harness.name(a) == "播放" and harness.is_showing(a),
                                      what="the 播放 button")
        browser.click(button)
        self.wait_said(["clicked playing"])
        harness.screenshot(harness.artifact(shot))
        return browser

    def test_mp4_plays_muted_by_itself_and_with_sound_after_a_click(self):
        with SoundServer() as sound:
            self.play_both("media-playing.png")
            self.assertTrue(sound.streams(), "the video's sound reached the sound server")

    def test_mp4_plays_on_a_machine_without_sound(self):
        self.play_both("media-playing-silent.png")

    def test_a_media_source_player_plays_appended_fragmented_mp4(self):
        self.proxy.add(site("/media/stream.mp4"), video(fixture("product-fragmented.mp4")))
        self.start("<video id='mse' muted autoplay playsinline width='160'></video><script>"
                   "var v = document.getElementById('mse'); watch(v);"
                   "var type = '%s';"
                   "if (!window.MediaSource || !MediaSource.isTypeSupported(type)) say('mse unsupported');"
                   "else { var ms = new MediaSource(); v.src = URL.createObjectURL(ms);"
                   " ms.addEventListener('sourceopen', function () {"
                   "  var sb = ms.addSourceBuffer(type);"
                   "  sb.addEventListener('updateend', function () { ms.endOfStream(); });"
                   "  sb.addEventListener('error', function () { say('append error'); });"
                   "  fetch('/media/stream.mp4').then(function (r) { return r.arrayBuffer(); })"
                   "   .then(function (b) { sb.appendBuffer(b); });"
                   " }); }</script>" % MP4_TYPE)
        self.wait_said(["mse playing"])
        harness.screenshot(harness.artifact("media-mse.png"))


def damaged(data, seed):
    """DATA with its boxes after the first 32 bytes scrambled: the file type
    still says MP4, the sample tables and sizes are nonsense."""
    rng = random.Random(seed)
    head = bytearray(data)
    for i in range(32, len(head)):
        if rng.random() < 0.2:
            head[i] = rng.randrange(256)
    return bytes(head)


class BadInput(MediaTest):
    def test_a_video_that_cannot_play_tells_only_its_page(self):
        data = fixture("product.mp4")
        released = threading.Event()
        released.set()
        noise = random.Random(1)
        # name, the video served, what its page is told: the error event for a
        # file the engine cannot read; for a connection cut after the index and
        # a second of video, the engine waits for more and tells the page it
        # stalled (it gives no error event for a download that stopped).
        # A damaged file may also be told that it stalled, when the machine is
        # too busy to read it for a while before the error.
        cases = [
            ("garbage", video(data[:32] + bytes(noise.randrange(256) for _ in range(len(data) - 32))),
             r"garbage error [34]", r"garbage (error [34]|stalled)"),
            ("scrambled", video(damaged(data, 2)), r"scrambled error [34]", r"scrambled (error [34]|stalled)"),
            ("cut", video(data, gate=released, hold_after=len(data) // 3, cut=True), r"cut stalled",
             r"cut stalled"),
        ]
        body = "".join("<video id='%s' muted autoplay playsinline width='160' src='/media/%s.mp4'></video>"
                       "<script>var v = document.getElementById('%s'); watch(v);"
                       " v.addEventListener('stalled', function () { say(this.id + ' stalled'); });</script>"
                       % (c, c, c) for c, _, _, _ in cases)
        body += "<script>var beats = 0; setInterval(function () { say('alive ' + (++beats)); }, 250);</script>"
        for name, page, _, _ in cases:
            self.proxy.add(site("/media/%s.mp4" % name), page)
        browser = self.start(body)
        self.proxy.wait_for_reports(
            lambda said: all(any(re.fullmatch(told, s) for s in said) for _, _, told, _ in cases), "media", 60,
            what="every video's page told")
        # the page's scripts still run, and nothing was shown in its place
        beats = sum(s.startswith("alive ") for s in self.proxy.reports("media"))
        self.proxy.wait_for_reports(lambda said: sum(s.startswith("alive ") for s in said) > beats + 1,
                                    "media", 10, what="the page's script to go on")
        self.assertEqual(browser.caption(), "商品视频" + harness.APP_SUFFIX)
        harness.screenshot(harness.artifact("media-bad-input.png"))
        self.assertEqual(browser.dialogs(), [])
        url, place = self.destination(browser)
        self.command_latency(browser, url, place)
        browser.wait_caption(harness.default_title(url) + harness.APP_SUFFIX)
        self.assertTrue(browser.running())
        said = self.proxy.reports("media")
        for name, _, told, allowed in cases:
            with self.subTest(video=name):
                # told that, and nothing else: it never played, and one error at most
                about = [s for s in said if s.startswith(name + " ")]
                self.assertTrue(any(re.fullmatch(told, s) for s in about), said)
                self.assertTrue(all(re.fullmatch(allowed, s) for s in about), said)
                self.assertLessEqual(sum(" error " in s for s in about), 1, said)


class Flood(MediaTest):
    VIDEOS = 50

    def test_fifty_videos_at_once_leave_the_menus_answering(self):
        data = fixture("product.mp4")
        self.proxy.add(site("/media/flood.mp4"), video(data))
        for n in range(self.VIDEOS):
            self.proxy.add(site("/media/flood.mp4?n=%d" % n), video(data))
        quiet_title, flood_title = "安静的页面", "五十个视频"
        flood = ("<div id='wall'></div><script>var wall = document.getElementById('wall');"
                 "for (var n = 0; n < %d; ++n) { var v = document.createElement('video');"
                 " v.id = 'v' + n; v.muted = true; v.autoplay = true; v.loop = true;"
                 " v.playsInline = true; v.width = 96; v.src = '/media/flood.mp4?n=' + n;"
                 " watch(v); wall.appendChild(v); }</script>" % self.VIDEOS)
        self.proxy.add(Settings.home_page, lambda n: Page(
            title=quiet_title if n == 1 else flood_title, head=WATCH,
            body="<p>没有视频</p>" if n == 1 else flood))
        browser = Browser(self.proxy).__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        browser.wait_caption(quiet_title + harness.APP_SUFFIX)
        url, place = self.destination(browser)
        quiet = min(self.command_latency(browser, url, place) for _ in range(3))

        # Home again, now with the videos; a key lost on a loaded test machine
        # is pressed again, as a person would when nothing happens.
        for attempt in range(2):
            browser.focus()
            browser.key("ctrl+n")
            try:
                self.proxy.wait_for_request(Settings.home_page, count=2, timeout=15)
                break
            except AssertionError:
                if attempt:
                    raise
        # fifty videos hold the page's load event until each has its first frame
        browser.wait_caption(flood_title + harness.APP_SUFFIX, timeout=90)
        for n in range(self.VIDEOS):
            self.proxy.wait_for_request(site("/media/flood.mp4?n=%d" % n))
        self.proxy.wait_for_reports(lambda s: sum(x.endswith(" playing") for x in s) >= 10, "media", 60,
                                    what="the videos to play")
        harness.screenshot(harness.artifact("media-flood.png"))
        busy = self.command_latency(browser, url, place)
        print("menu command: %.0f ms on a quiet page, %.0f ms with %d videos playing"
              % (quiet * 1000, busy * 1000, self.VIDEOS))
        self.assertLess(busy, max(1.0, 4 * quiet),
                        "the menu command took %.0f ms with the videos playing, %.0f ms without"
                        % (busy * 1000, quiet * 1000))
        browser.wait_caption(harness.default_title(url) + harness.APP_SUFFIX)
        self.assertEqual(browser.dialogs(), [])


class Emoji(MediaTest):
    def coloured_pixels(self, emoji, shot):
        """Shows EMOJI [(name, text)] at 72 px; how many pixels of each are
        clearly coloured on the screen, with each one's size."""
        spans = "".join("<span id='%s'>%s</span> " % e for e in emoji)
        rects = ("[" + ",".join("(function (r) { return [r.left, r.top, r.width, r.height]"
                                ".map(Math.round).join(' '); })"
                                "(document.getElementById('%s').getBoundingClientRect())" % n
                                for n, _ in emoji) + "].join(',')")
        self.proxy.add(Settings.home_page, title="表情",
                       head=harness.report_script("rects", rects) + harness.painted_script(),
                       body="<div style='font-size:72px; background:#fff'>%s</div>"
                            "<script>addEventListener('load', report);</script>" % spans)
        with Browser(self.proxy) as browser:
            browser.wait_caption("表情" + harness.APP_SUFFIX)
            self.proxy.wait_for_request("http://%s/painted" % harness.REPORT_HOST)
            said = self.proxy.wait_for_reports(lambda s: s, "rects")
            doc_x, doc_y, _, _ = harness.extents(browser.web_document())
            boxes = [tuple(int(v) for v in r.split()) for r in said[0].split(",")]
            path = harness.artifact(shot)

            def counts():
                harness.screenshot(path)
                return [chromatic_pixels(path, (doc_x + x, doc_y + y, w, h)) for x, y, w, h in boxes]

            # The painted report leaves before the frame reaches the screen:
            # wait for the first coloured pixels, then take the picture once more.
            harness.wait_until(lambda: any(counts()), 10, what="the emoji on the screen")
            return list(zip(counts(), boxes))

    def assert_coloured(self, emoji, shot):
        for (name, _), (count, (_, _, w, h)) in zip(emoji, self.coloured_pixels(emoji, shot)):
            with self.subTest(emoji=name):
                # an empty box or a black outline has no coloured pixels at all
                self.assertGreater(count, w * h // 10, "coloured pixels of %s in %dx%d" % (name, w, h))

    def test_emoji_are_drawn_in_colour(self):
        # emoji that shops put in product names and buttons, which no other
        # font on the machine has
        self.assert_coloured([("cart", "🛒"), ("gift", "🎁"), ("heart", "❤️"), ("thumb", "👍")],
                             "media-emoji.png")

    @unittest.expectedFailure
    def test_emoji_that_a_text_font_also_has_are_drawn_in_colour(self):
        # DejaVu Sans, which every Debian desktop has, draws the smileys
        # (U+1F600-1F64F) in black and white; fontconfig offers it before the
        # colour font for any text font, and the engine takes the first font
        # with the character. Drawing them in colour needs a font
        # configuration that puts the colour font first for emoji.
        self.assert_coloured([("smile", "😀"), ("wink", "😉")], "media-emoji-smileys.png")


def chromatic_pixels(png, box):
    """How many pixels inside BOX (x, y, width, height) of the picture are
    clearly coloured (not white, grey or black)."""
    x, y, w, h = box
    out = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-alpha", "off", "-depth", "8", "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, check=True).stdout
    total = 0
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        for word in rest.split():
            if word.startswith("#") and len(word) == 7:
                r, g, b = (int(word[i:i + 2], 16) for i in (1, 3, 5))
                if max(r, g, b) - min(r, g, b) >= 32:
                    total += int(count)
                break
    return total


if __name__ == "__main__":
    harness.main()
