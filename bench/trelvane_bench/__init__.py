"""The benchmark of bench/run.py, one job per module:

- ``common``: its error and time limit;
- ``shop``: the shops of a shopping day (product pages of about 1 MB, an
  animated page, pages that open pop-ups, the load beacon);
- ``server``: the loopback proxy serving the benchmark's page and the shops;
- ``display``: the X display: top-level windows and their captions as they
  change, key presses and typing, close boxes, a compositing manager;
- ``programs``: the programs under test (the floors, Trelvane, surf);
- ``runs``: one start of a program with its profile, always ended;
- ``startup``, ``memory``, ``idle``, ``latency``: what one start measures;
- ``measure``: one start of one program, all of them in turn;
- ``navigation``, ``day``, ``underload``: the work parts (typed navigation,
  a shopping day with its pop-ups, latency under load);
- ``stats``: ratios, differences and how figures print;
- ``report``: the summary, the per-thread tables, the goals and the CSV;
- ``plot``: the day's chart (matplotlib);
- ``cli``: the options, the parts and their rounds.

bench/run.py puts tests/support (trelvane_test, shared with the e2e tests) on
sys.path before importing it.
"""
