"""The loopback HTTP server that is the programs' http_proxy and web server in
one.  The programs run in a network namespace with only loopback, so every
request they make, for any address, arrives here."""

import html
import http.server
import re
import sys
import threading
import time


class Page:
    """A response of the server.  With a GATE (threading.Event) the response is
    held back until the test sets it, so the test sees the state while a page
    loads.  With HOLD_AFTER as well, the headers and that many bytes of the body
    go out first; with CUT, the connection is then closed instead of sending the
    rest."""

    def __init__(self, title=None, body="", head="", status=200, headers=None, content=None,
                 content_type="text/html; charset=utf-8", gate=None, hold_after=None, cut=False):
        self.title = title
        self.gate = gate
        self.hold_after = hold_after
        self.cut = cut
        self.body = body
        self.head = head
        self.status = status
        self.headers = dict(headers or {})
        self.content = content
        self.content_type = content_type

    def render(self):
        if self.content is not None:
            return self.content if isinstance(self.content, bytes) else self.content.encode("utf-8")
        text = ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                "<title>%s</title>%s</head>\n<body>%s</body></html>\n"
                % (html.escape(self.title or ""), self.head, self.body))
        return text.encode("utf-8")


class LoopbackServer:
    """Serves on 127.0.0.1 from a background thread.  Records every request as
    (time, method, absolute URL), the time from time.monotonic() when the
    request arrived, and answers it with the Page that respond(url, number)
    gives, NUMBER counting the requests of that method and URL (1, 2, ...).
    CONNECT (a proxied https address) is refused."""

    def __init__(self, respond, port=0):
        self._respond = respond
        self._log = []
        self._headers = []  # each request's headers, names in lower case
        self._counts = {}  # (method, url): requests so far
        self._cond = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def _absolute_url(self):
                if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*://", self.path):
                    return self.path
                return "http://%s%s" % (self.headers.get("Host", "localhost"), self.path)

            def _serve(self, with_body=True):
                arrived = time.monotonic()
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                url = self._absolute_url()
                number = server._record(arrived, self.command, url,
                                        {k.lower(): v for k, v in self.headers.items()})
                page = server._respond(url, number)
                if page.gate is not None and page.hold_after is None and not page.gate.wait(120):
                    return
                data = page.render() if page.status not in (204, 304) else b""
                self.send_response(page.status)
                headers = {"Content-Type": page.content_type, "Cache-Control": "no-store"}
                headers.update(page.headers)
                for key, value in headers.items():
                    self.send_header(key, value)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if with_body and data and page.hold_after is not None:
                    self.wfile.write(data[:page.hold_after])
                    self.wfile.flush()
                    if not page.gate.wait(120) or page.cut:
                        self.close_connection = True
                        return
                    data = data[page.hold_after:]
                if with_body and data:
                    self.wfile.write(data)

            def do_GET(self):
                self._serve()

            def do_POST(self):
                self._serve()

            def do_HEAD(self):
                self._serve(with_body=False)

            def do_CONNECT(self):
                server._record(time.monotonic(), "CONNECT", self.path)
                self.send_response(502)
                self.send_header("Content-Length", "0")
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
                    super().handle_error(request, client_address)

        self._server = Server(("127.0.0.1", port), Handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    @property
    def address(self):
        """The server as a proxy address: http://127.0.0.1:PORT/."""
        return "http://127.0.0.1:%d/" % self._server.server_address[1]

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _record(self, t, method, url, headers=None):
        with self._cond:
            self._log.append((t, method, url))
            self._headers.append(headers or {})
            number = self._counts[(method, url)] = self._counts.get((method, url), 0) + 1
            self._cond.notify_all()
            return number

    def log(self, with_headers=False):
        """Every request so far: [(time, method, url)] in the order they arrived;
        WITH_HEADERS adds each one's headers (a dict, names in lower case)."""
        with self._cond:
            if with_headers:
                return [entry + (h,) for entry, h in zip(self._log, self._headers)]
            return list(self._log)

    def wait(self, predicate, timeout):
        """Waits until predicate(log) gives a true value, LOG being what log()
        gives, and returns that value; None when TIMEOUT seconds pass first.
        The predicate is asked at once, then after each new request."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                result = predicate(self._log)
                if result:
                    return result
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self._cond.wait(remaining)
