"""The benchmark of bench/run.py, one job per module:

- ``common``: its error and time limit;
- ``server``: the loopback proxy serving the benchmark's page;
- ``display``: the X display: top-level windows and their captions as they
  change, key presses, a compositing manager;
- ``programs``: the programs under test (the floors, Trelvane, surf);
- ``runs``: one start of a program in fresh directories, always ended;
- ``startup``, ``memory``, ``idle``, ``latency``: what one run measures;
- ``measure``: one run of one program, all of them in turn;
- ``stats``: ratios, differences and how figures print;
- ``report``: the summary, the per-thread table, the goals and the CSV;
- ``cli``: the options and the rounds.

bench/run.py puts tests/support (trelvane_test, shared with the e2e tests) on
sys.path before importing it.
"""
