"""The loopback server: proxy and web server in one."""

import html
import urllib.parse

from trelvane_test.server import LoopbackServer, Page

from .common import TIMEOUT, BenchError


class Server(LoopbackServer):
    """Serves PAGES {url: (title, body)}, and for any other address a page
    naming it; records (time, method, absolute URL) of each request."""

    def __init__(self, pages):
        pages = dict(pages)

        def respond(url, number):
            if urllib.parse.urlsplit(url).path == "/favicon.ico":
                return Page(status=404, content=b"")
            title, body = pages.get(url, ("页面 " + url, "<p>%s</p>" % html.escape(url)))
            return Page(title=title, body=body)

        super().__init__(respond)

    def wait_request(self, url, after, timeout=TIMEOUT):
        """The time of the first GET of URL seen at or after AFTER (monotonic)."""
        t = self.wait(lambda log: next((t for t, method, u in log
                                        if t >= after and method == "GET" and u == url), None),
                      timeout)
        if t is None:
            seen = [u for t, _, u in self.log() if t >= after]
            raise BenchError("no request for %s within %.0f s; requests seen: %r"
                             % (url, timeout, seen[:10]))
        return t
