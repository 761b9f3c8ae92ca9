"""How the programs reach the pages.

direct  every host the benchmark serves resolves to loopback (a hosts file
        mounted over /etc/hosts in the sandbox's own mount namespace) and is
        served on port 80, as a desktop reaches shops: each host over its
        own connections. Loopback also gets an address outside 127/8 (from
        the range kept for documentation), as a desktop has one: the
        engine's resolver asks only for the kinds of address the machine
        has, and loopback's own do not count;
proxy   the server is every program's HTTP proxy: every host over the
        engine's few connections to that one proxy, so a page's images hold
        up a navigation to another host."""

import os
import subprocess

from .common import BenchError

ROUTES = ("direct", "proxy")
HOSTS = "/etc/hosts"
# TEST-NET-1: never routed; loopback is still the only interface.
HOST_ADDRESS = "192.0.2.1/32"


class DirectHosts:
    """HOSTS named as 127.0.0.1 in /etc/hosts while it is open."""

    def __init__(self, hosts, workdir):
        self.path = os.path.join(workdir, "hosts")
        with open(self.path, "w") as f:
            f.write("127.0.0.1 localhost\n::1 localhost\n")
            for host in sorted(set(hosts)):
                f.write("127.0.0.1 %s\n" % host)
        done = subprocess.run(["mount", "--bind", self.path, HOSTS], capture_output=True, text=True)
        if done.returncode != 0:
            raise BenchError("the direct route names the hosts in %s, which needs a mount namespace "
                             "of its own (run inside scripts/sandbox) or --route proxy: %s"
                             % (HOSTS, done.stderr.strip()))
        done = subprocess.run(["ip", "addr", "add", HOST_ADDRESS, "dev", "lo"],
                              capture_output=True, text=True)
        if done.returncode != 0:
            self.close()
            raise BenchError("the direct route gives loopback the address %s, which needs a network "
                             "namespace of its own (scripts/sandbox) or --route proxy: %s"
                             % (HOST_ADDRESS, done.stderr.strip()))

    def close(self):
        subprocess.run(["ip", "addr", "del", HOST_ADDRESS, "dev", "lo"], capture_output=True)
        subprocess.run(["umount", HOSTS], capture_output=True)
