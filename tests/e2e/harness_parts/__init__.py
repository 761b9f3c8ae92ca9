"""The parts of the e2e harness (tests/e2e/harness.py), one job each.

- ``settings``: the binary and build settings every test shares; names of
  the program's windows;
- ``proxy``: the loopback proxy with the tests' fixture pages;
- ``xtools``: xdotool, xprop, the X clipboard and screenshots;
- ``desktop``: the desktop's stand-in handlers of addresses and files;
- ``profile``: HOME and the XDG directories of one test's own;
- the parts of ``harness.Browser``: ``process`` (start, end, exit status),
  ``access`` (the program and its page on the accessibility bus),
  ``windows`` (the main window's caption, dialogs, pop-up windows),
  ``devices`` (keys and pointer), ``bars`` (menus, toolbar, status bar).
"""

import os
import sys
import warnings

# pyatspi and gi warn about their own deprecated calls.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# The support shared with the benchmark: tests/support/trelvane_test.
_SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support")
if os.path.abspath(_SUPPORT) not in [os.path.abspath(p) for p in sys.path]:
    sys.path.insert(0, os.path.abspath(_SUPPORT))
