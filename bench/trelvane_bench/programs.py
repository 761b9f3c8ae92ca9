"""The programs under test: how each starts and how its caption reads once
the page has loaded.

The floors are one program (floor.c) started four ways:

  floor            the bare engine with the one web-view setting trelvane
                   makes too (pages painted directly without a compositor);
  floor-sandboxed  the same with the engine's web-process sandbox on, as
                   trelvane has it where bubblewrap and xdg-dbus-proxy are
                   installed;
  floor-sandboxed-switches
                   the sandboxed floor given also the two environment switches
                   trelvane sets where no compositing manager runs
                   (--engine-switches): the floor that differs from trelvane
                   only by trelvane's own work, against which every figure is
                   read ("floor-switches" where the sandbox is missing);
  floor-default    every engine setting as it ships (--engine-defaults);
  floor-sandboxed-default
                   the same with the sandbox on: the sandboxed engine as it
                   ships, as any program that turns the sandbox on gets it.
"""

import shutil

APP_SUFFIX = " - Trelvane"

# The floors in the order a figure is read against the first one present.
REFERENCE_ORDER = ["floor-sandboxed-switches", "floor-switches", "floor-sandboxed", "floor"]


class Program:
    """A program under test: how to start it and how its caption reads once
    the page has loaded."""

    def __init__(self, name, argv, shows_title):
        self.name = name
        self.argv = argv
        self.shows_title = shows_title  # (caption, page title) -> bool

    @property
    def is_floor(self):
        return self.name.startswith("floor")


def _shows_title(caption, title):
    return caption == title


# The sandboxed floor's variants: (name, the floor's flags besides --sandbox).
SANDBOXED_VARIANTS = [
    # reading its caption from the page, as trelvane does: what asking costs
    ("floor-page-title", ["--engine-switches", "--title-from-page"]),
    # a script that does nothing in every frame, run before the page's own
    ("floor-user-script", ["--engine-switches", "--user-script"]),
    # the engine's memory settings trelvane gives the web process (a ceiling
    # looked at every thirty seconds)
    ("floor-memory-ceiling", ["--engine-switches", "--memory-ceiling"]),
    # a line of Chinese text below the page: what drawing the window's
    # Chinese texts costs, their font above all
    ("floor-window-text", ["--engine-switches", "--status-text"]),
    # the two switches alone, without the web-view setting: the floor as an
    # outside benchmark may set it up
    ("floor-sandboxed-switches-only", ["--engine-defaults", "--engine-switches"]),
    ("floor-sandboxed-default", ["--engine-defaults"]),
]


def programs_under_test(binary, floor, page_url, command_url, floor_size=None):
    """Every program this machine can run, in the order of a round; the
    floors' windows FLOOR_SIZE ("800x600") where given."""
    sandbox = bool(shutil.which("bwrap") and shutil.which("xdg-dbus-proxy"))
    urls = ([] if not floor_size else ["--size=" + floor_size]) + [page_url, command_url]
    programs = [
        Program("floor", [floor] + urls, _shows_title),
        Program("trelvane", [binary], lambda c, t: c == t + APP_SUFFIX),
    ]
    if sandbox:
        programs.append(Program("floor-sandboxed", [floor, "--sandbox"] + urls, _shows_title))
        programs.append(Program("floor-sandboxed-switches",
                                [floor, "--sandbox", "--engine-switches"] + urls, _shows_title))
    else:
        programs.append(Program("floor-switches", [floor, "--engine-switches"] + urls, _shows_title))
    programs.append(Program("floor-default", [floor, "--engine-defaults"] + urls, _shows_title))
    if sandbox:
        # Sandboxed floors that each show what one of trelvane's settings
        # costs the engine, and the engine as it ships.
        for name, flags in SANDBOXED_VARIANTS:
            programs.append(Program(name, [floor, "--sandbox"] + flags + urls, _shows_title))
    surf = shutil.which("surf")
    if surf:
        # once loaded, surf shows its settings and the page's security before the title
        programs.append(Program("surf", [surf, page_url],
                                lambda c, t: c == t or c.endswith(" | " + t)))
    return programs


# What --skip may leave out: every program but trelvane and the plain floor.
SKIPPABLE = ["floor", "floor-sandboxed", "floor-sandboxed-switches", "floor-switches", "floor-default",
             "floor-sandboxed-default", "floor-sandboxed-switches-only", "floor-page-title",
             "floor-user-script", "floor-memory-ceiling", "floor-window-text", "surf"]


def reference_floor(names):
    """The floor that figures are read against, of the programs NAMES."""
    return next((n for n in REFERENCE_ORDER if n in names), None)
