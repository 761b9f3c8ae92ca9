"""A long run: 1,000 commands in a row, as fast as the keyboard sends them, against
loopback pages: the shopping destinations of the menus, 后退, 前进 and 刷新 from
导航, and New (Ctrl+N).  The browser must stay up, show no message box, and its
UI process must not keep growing.

The commands go out in batches as key strokes, without waiting on the
accessibility bus between them.  After each batch the requests the proxy has seen
show that the batch was carried out, and the UI process's memory is read from
/proc/PID/smaps_rollup.  The figures are printed at the end, with those of the
browser's other processes for reference.

TRELVANE_SOAK_COMMANDS changes the number of commands (at least 100)."""

import os
import random
import sys
import time
import unittest

import harness
from trelvane_test import procs  # noqa: E402 (its path comes with harness)
from harness import Browser, Proxy, Settings
from test_destinations import expected_rows

COMMANDS = max(100, int(os.environ.get("TRELVANE_SOAK_COMMANDS", "1000")))
BATCH = 20  # commands between two checks
SEED = 20260101  # the same mix in every run

# What each kind of command gets of the mix, in percent.
MIX = {"destination": 55, "back": 13, "forward": 10, "refresh": 12, "new": 10}

# Memory of the UI process, judged on two figures:
#   RSS, all it has in memory, and
#   Pss_Anon, its heap and other anonymous memory: where a leak shows.
# Its whole PSS is reported but not judged: the part of it that is shared
# libraries rises and falls with how many web processes share them, which the
# engine decides (from -47 to +41 kB a command in runs where RSS moved by less
# than 1 kB a command).
# Neither judged figure may end above MAX_GROWTH times its value after the first
# tenth of the run (by then every page and menu has been through the program
# and its page history is full), nor rise in the second half of the run by more
# than MAX_SLOPE_KB_PER_COMMAND (least-squares slope over the samples taken
# after every batch, so no single sample decides).  Runs without a leak stay
# below 1 kB a command.  16 kB kept for every page load, put in to try this
# test, gave +13 kB a command while RSS ended only 7% above its 10% figure:
# the slope is what finds a slow leak, the ratio what finds a sudden one.
MAX_GROWTH = 1.3
MAX_SLOPE_KB_PER_COMMAND = 5.0
JUDGED = ("Rss", "Pss_Anon")
FIGURES = ("Rss", "Pss", "Pss_Anon")


def slope(points):
    """Least-squares slope of y over x for [(x, y)]."""
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    sxx = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / sxx if sxx else 0.0


class Soak(unittest.TestCase):
    def test_thousand_commands_in_a_row(self):
        self.assertIn("TRELVANE_SHOP_SITE", Settings.build, "build settings unknown: build first")
        home = Settings.home_page
        rows = expected_rows()
        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(harness.default_title(home) + harness.APP_SUFFIX)

            # Where every item sits, read once from the menus on screen.
            tree = browser.menu_tree()
            menus = [top for top, _ in tree]

            def keys_for(menu, item):
                index = menus.index(menu)
                return harness.menu_keys(index, tree[index][1].index(item))

            destinations = [(url, keys_for(menu, item)) for menu, item, url in rows]
            other = {"back": keys_for("导航", "后退"), "forward": keys_for("导航", "前进"),
                     "refresh": keys_for("导航", "刷新"), "new": ["ctrl+n"]}
            kinds = list(MIX)
            weights = [MIX[k] for k in kinds]
            rng = random.Random(SEED)

            def batch_of(n):
                """N commands as [(kind, address asked for or None, keys)]; the last one
                opens a destination that no other command of the batch opens."""
                last = rng.choice(destinations)
                batch = []
                for _ in range(n - 1):
                    kind = rng.choices(kinds, weights)[0]
                    if kind == "destination":
                        url, keys = rng.choice([d for d in destinations if d is not last])
                        batch.append((kind, url, keys))
                    else:
                        batch.append((kind, home if kind == "new" else None, other[kind]))
                return batch + [("destination", last[0], last[1])]

            counts = {k: 0 for k in kinds}
            samples = []  # (commands done, smaps_rollup figures)
            done = 0
            browser.focus()
            start = time.monotonic()
            samples.append((0, procs.memory_kib(browser.pid)))
            while done < COMMANDS:
                batch = batch_of(min(BATCH, COMMANDS - done))
                last_url = batch[-1][1]
                before = proxy.count(last_url)
                harness.send_keys([k for _, _, keys in batch for k in keys])
                # Keys are handled in order: the last command's page asked for means
                # the batch has gone through.  (A command followed at once by the
                # next may have its load cancelled before it asks for anything.)
                proxy.wait_for_request(last_url, count=before + 1, timeout=60)
                done += len(batch)
                for kind, _, _ in batch:
                    counts[kind] += 1
                self.assertTrue(browser.running(), "trelvane ended after %d commands" % done)
                self.assertEqual(browser.dialogs(), [], "a message box after %d commands" % done)
                samples.append((done, procs.memory_kib(browser.pid)))

            # The last page is the one on display.
            browser.wait_caption(harness.default_title(last_url) + harness.APP_SUFFIX)
            elapsed = time.monotonic() - start
            self.assertTrue(browser.running())
            self.assertEqual(browser.dialogs(), [])
            gets = sum(1 for m, _ in proxy.requests() if m == "GET")
            web = {pid: procs.memory_kib(pid) for pid in procs.child_processes(browser.pid)
                   if os.path.exists("/proc/%d/smaps_rollup" % pid)}

        def at(fraction):
            return next(s for s in samples if s[0] >= COMMANDS * fraction)

        marks = [("start", samples[0]), ("10%", at(0.1)), ("50%", at(0.5)), ("100%", at(1.0))]
        second_half = [s for s in samples if s[0] >= COMMANDS * 0.5]
        slopes = {k: slope([(n, m[k]) for n, m in second_half]) for k in FIGURES}

        report = ["soak: %d commands in %.1f s (%.1f a second): %s; %d page requests"
                  % (done, elapsed, done / elapsed,
                     ", ".join("%s %d" % (k, counts[k]) for k in kinds), gets),
                  "soak: UI process memory, MiB   " + "".join("%10s" % k for k in FIGURES)]
        for label, (n, m) in marks:
            report.append("soak:   %-5s (%4d commands)" % (label, n)
                          + "".join("%10.1f" % (m[k] / 1024) for k in FIGURES))
        report.append("soak:   second half, kB a command"
                      + "".join("%+10.2f" % slopes[k] for k in FIGURES))
        if web:
            report.append("soak: its child processes at the end, RSS/PSS MiB: %s"
                          % ", ".join("%.1f/%.1f" % (m["Rss"] / 1024, m["Pss"] / 1024)
                                      for m in web.values()))
        sys.stderr.write("\n".join(report) + "\n")

        first, end = marks[1][1][1], marks[3][1][1]
        for k in JUDGED:
            self.assertLessEqual(end[k], MAX_GROWTH * first[k],
                                 "%s grew from %d kB to %d kB" % (k, first[k], end[k]))
            self.assertLess(slopes[k], MAX_SLOPE_KB_PER_COMMAND,
                            "%s keeps growing: %+.2f kB a command" % (k, slopes[k]))


if __name__ == "__main__":
    harness.main()
