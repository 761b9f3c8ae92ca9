"""What the end-to-end tests (tests/e2e/harness.py) and the benchmark
(bench/run.py) share:

- ``server``: the loopback HTTP server that is the programs' http_proxy and
  web server in one, recording when each request arrived;
- ``cmake_cache``: the TRELVANE_* build settings from a build's CMake cache;
- ``procs``: a program's process tree and the memory of its processes, from
  /proc;
- ``tls``: a loopback HTTPS server for one page, its certificate trusted or
  not;
- ``x11`` and ``atspi``: the Xlib bindings and the accessibility-tree helpers.

Scripts put this directory's parent (tests/support) on sys.path.
"""
