"""The page's web process: sandboxed in namespaces of its own, survivable when
it dies, and no page shown from a server whose certificate is not trusted."""

import os
import signal
import socket
import threading
import unittest

import harness
from trelvane_test import procs  # noqa: E402 (its path comes with harness)
from harness import Browser, Proxy, Settings
from trelvane_test.procs import process_name
from trelvane_test.tls import TlsServer

STOPPED_CAPTION = "页面已停止运行 - Trelvane"
UNTRUSTED_CAPTION = "连接不安全 - Trelvane"
LOAD_FAILED_CAPTION = "无法打开此页面 - Trelvane"
UNTRUSTED_ATTEMPTS = 20


def web_processes(browser):
    return [p for p in procs.child_processes(browser.pid) if process_name(p).startswith("WebKitWebProces")]


def namespaces(pid):
    return {ns: os.readlink("/proc/%d/ns/%s" % (pid, ns)) for ns in ("pid", "net", "mnt")}


def write_home_record(cwd, address):
    raw = address.encode("gbk")
    with open(os.path.join(cwd, "address.txt"), "wb") as f:
        f.write(raw + b"\0" * (50 - len(raw)))


class WebProcess(unittest.TestCase):
    def test_pages_run_in_a_sandbox(self):
        with Proxy() as proxy, Browser(proxy) as browser:
            browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
            webs = web_processes(browser)
            self.assertTrue(webs, "no web process below the browser")
            ui = namespaces(browser.pid)
            for pid in webs:
                theirs = namespaces(pid)
                for ns in ("pid", "net", "mnt"):
                    self.assertNotEqual(theirs[ns], ui[ns], "web process %d shares the %s namespace"
                                        % (pid, ns))
            self.assertEqual(browser.dialogs(), [], "no message about the sandbox")

    def test_killed_web_process_shows_a_page_and_refresh_reloads(self):
        home = Settings.home_page
        with Proxy() as proxy, Browser(proxy) as browser:
            title = harness.default_title(home) + " - Trelvane"
            browser.wait_caption(title)
            for pid in web_processes(browser):
                os.kill(pid, signal.SIGKILL)
            browser.wait_caption(STOPPED_CAPTION)
            self.assertTrue(browser.running())
            harness.screenshot(harness.artifact("web-process-stopped.png"))
            # Killed from outside: not for its memory.
            browser.find_in_page(lambda a: "意外终止" in (harness.text_of(a) or ""),
                                 title="页面已停止运行", what="the text saying the process ended")
            self.assertEqual(browser.dialogs(), [])
            requests = proxy.count(home)
            browser.activate_menu("导航", "刷新")
            proxy.wait_for_request(home, count=requests + 1)
            browser.wait_caption(title)

    def test_untrusted_certificate_shows_no_page(self):
        server = TlsServer("SECRET")
        self.addCleanup(server.close)
        address = "https://127.0.0.1:%d/" % server.port
        with Proxy() as proxy:
            # The loopback server is reached directly, not through the proxy.
            browser = Browser(proxy, env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
            with browser:
                first = browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
                write_home_record(browser.cwd, address)
                # Asked for again and again, each time from a page of another site. The
                # engine now and then ends the refused handshake as a cancelled connection
                # without naming the certificate; the page then says the address could not
                # be opened. Never may the server's page show, nor a blank one.
                captions = []
                for attempt in range(UNTRUSTED_ATTEMPTS):
                    handshakes = server.handshakes
                    browser.activate_menu("导航", "返回主页")
                    harness.wait_until(lambda: server.handshakes > handshakes, 20,
                                       what="the browser to contact the TLS server")
                    captions.append(browser.wait_caption(lambda c: c not in (None, first)))
                    if attempt == 0:
                        harness.screenshot(harness.artifact("untrusted-certificate.png"))
                    self.assertIn(captions[-1], (UNTRUSTED_CAPTION, LOAD_FAILED_CAPTION), captions)
                    browser.activate_menu("导航", "后退")
                    browser.wait_caption(first)
                self.assertGreater(captions.count(UNTRUSTED_CAPTION), UNTRUSTED_ATTEMPTS // 2,
                                   "the certificate was named too seldom: %s" % captions)
                self.assertEqual(server.requests, [], "a request was sent over the untrusted connection")
                self.assertTrue(browser.running())
                self.assertEqual(browser.dialogs(), [], "nothing asks to accept the certificate")

    def test_unreachable_server_shows_why_and_refresh_tries_again(self):
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        address = "http://127.0.0.1:%d/" % closed.getsockname()[1]
        closed.close()  # nothing listens there now
        with Proxy() as proxy:
            browser = Browser(proxy, env={"no_proxy": "127.0.0.1", "NO_PROXY": "127.0.0.1"})
            with browser:
                browser.wait_caption(harness.default_title(Settings.home_page) + " - Trelvane")
                write_home_record(browser.cwd, address)
                browser.activate_menu("导航", "返回主页")
                browser.wait_caption("无法打开此页面 - Trelvane")
                # Now something answers there: 刷新 asks the same address again.
                server = socket.socket()
                server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                server.bind(("127.0.0.1", int(address.rsplit(":", 1)[1].strip("/"))))
                server.listen(1)
                self.addCleanup(server.close)
                served = threading.Event()

                def answer():
                    conn, _ = server.accept()
                    conn.recv(4096)
                    body = b"<title>back again</title>ok"
                    conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d"
                                 b"\r\nConnection: close\r\n\r\n%s" % (len(body), body))
                    conn.close()
                    served.set()

                threading.Thread(target=answer, daemon=True).start()
                browser.activate_menu("导航", "刷新")
                self.assertTrue(served.wait(20), "刷新 did not ask the address again")
                browser.wait_caption("back again - Trelvane")


if __name__ == "__main__":
    harness.main()
