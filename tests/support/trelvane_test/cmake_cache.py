"""The build settings a binary was built with, from the CMake cache beside it."""

import os
import re


def read_cmake_cache(build_dir):
    """{name: value} of every TRELVANE_* entry and CMAKE_BUILD_TYPE of
    BUILD_DIR/CMakeCache.txt;
    empty when there is no readable cache."""
    values = {}
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^(TRELVANE_[A-Z_]+|CMAKE_BUILD_TYPE):[A-Z]+=(.*)$", line.rstrip("\n"))
                if m:
                    values[m.group(1)] = m.group(2)
    except OSError:
        pass
    return values
