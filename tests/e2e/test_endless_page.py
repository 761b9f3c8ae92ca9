"""A server that answers 200 and then sends a page without end: the page's
web process reaches its memory ceiling and ends, the view shows its page of a
stopped page, the machine keeps its memory and the next page loads."""

import socket
import threading
import time
import unittest

import harness
from harness import Page, Proxy, Settings
from trelvane_test import procs

STOPPED_CAPTION = "页面已停止运行 - Trelvane"
# The web process's ceiling and the network process's together are 1.75 GiB; the
# engine looks at a web process only when its main thread is free, and a page
# it is laying out can pass its ceiling meanwhile (to 4 GiB seen on a loaded
# machine). Without a ceiling the tree passes this within half a minute.
TREE_CEILING_MIB = 6144
CHUNK = ("<div>%s</div>\n" % ("商品" * 500)).encode("utf-8") * 64


class EndlessServer:
    """Answers every connection with 200 and a body that never ends, until
    closed; counts the bytes it sent."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.url = "http://127.0.0.1:%d/" % self.sock.getsockname()[1]
        self.sent = 0
        self.stop = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while not self.stop.is_set():
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self._stream, args=(conn,), daemon=True).start()

    def _stream(self, conn):
        try:
            conn.recv(4096)
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                         + "<!DOCTYPE html><title>无尽的商品</title>".encode("utf-8"))
            while not self.stop.is_set():
                conn.sendall(CHUNK)
                self.sent += len(CHUNK)
        except OSError:
            pass
        finally:
            conn.close()

    def close(self):
        self.stop.set()
        self.sock.close()


def tree_mib(pid):
    return sum(procs.memory_kib(p).get("Pss", 0) for p in procs.process_tree(pid)) // 1024


class EndlessPage(unittest.TestCase):
    def test_an_endless_page_ends_in_the_stopped_page(self):
        server = EndlessServer()
        self.addCleanup(server.close)
        with Proxy() as proxy:
            proxy.add(Settings.home_page, Page(
                title="首页", body='<p style="font-size:24px"><a href="%s">无尽的商品</a></p>'
                                 % server.url))
            browser = harness.start_browser(self, proxy, "首页 - Trelvane",
                                            env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
            browser.click(browser.find_in_page(lambda a: harness.name(a) == "无尽的商品", title="首页"))
            peak = [0]

            def stopped():
                peak[0] = max(peak[0], tree_mib(browser.pid))
                if peak[0] > TREE_CEILING_MIB:
                    each = ", ".join("%s %d MiB" % (procs.process_name(p),
                                                    procs.memory_kib(p).get("Pss", 0) >> 10)
                                     for p in procs.process_tree(browser.pid))
                    server.close()  # spare the machine; the test has failed
                    raise AssertionError("the browser's processes grew to %d MiB: %s"
                                         % (peak[0], each))
                return browser.caption() == STOPPED_CAPTION

            started = time.monotonic()
            harness.wait_until(stopped, 120, what=lambda: "the stopped page; %d MiB sent, %d MiB "
                               "at most in the processes" % (server.sent >> 20, peak[0]))
            harness.screenshot(harness.artifact("endless-page-stopped.png"))
            browser.find_in_page(lambda a: "占用内存过多" in (harness.text_of(a) or ""),
                                 title="页面已停止运行", what="the text saying why the page stopped")
            print("endless page: stopped after %.1f s, %d MiB sent, the process tree at most "
                  "%d MiB" % (time.monotonic() - started, server.sent >> 20, peak[0]))
            self.assertTrue(browser.running())
            # The next page loads in a new web process.
            destination = Settings.build["TRELVANE_COMPANION_SITE"] + "/taobao/index.htm"
            proxy.add(destination, Page(title="活动"))
            browser.activate_menu("淘宝活动", "淘宝活动")
            browser.wait_caption("活动 - Trelvane")


if __name__ == "__main__":
    harness.main()
