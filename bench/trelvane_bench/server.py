"""The loopback server: proxy and web server in one."""

import html
import threading
import time
import urllib.parse

from trelvane_test.server import LoopbackServer, Page

from .common import TIMEOUT, BenchError


class Server(LoopbackServer):
    """Serves PAGES {url: (title, body)}, the shops of SHOPS (shop.Shops) and
    for any other address a page naming it; records (time, method, absolute
    URL) of each request, and indexes the GETs by address so that a wait for
    one stays quick however many thousand requests a day has made."""

    def __init__(self, pages, shops=None, port=0):
        # Addresses with a page of their own: {url: (title, body)}, which a
        # part may change while it runs.
        self.pages = pages = dict(pages)
        self.shops = shops
        self._seen = {}  # url: [times of its GETs]
        self._seen_cond = threading.Condition()

        def respond(url, number):
            if urllib.parse.urlsplit(url).path == "/favicon.ico":
                return Page(status=404, content=b"")
            if url in pages:
                title, body = pages[url]
                return Page(title=title, body=body)
            if shops is not None and shops.is_shop(url):
                status, kind, content, headers, delay = shops.respond(url)
                if delay:
                    time.sleep(delay)
                return Page(status=status, content=content, content_type=kind, headers=headers)
            return Page(title="页面 " + url, body="<p>%s</p>" % html.escape(url))

        super().__init__(respond, port)

    def _record(self, t, method, url, headers=None):
        number = super()._record(t, method, url, headers)
        if method == "GET":
            with self._seen_cond:
                self._seen.setdefault(url, []).append(t)
                self._seen_cond.notify_all()
        return number

    def wait_request(self, url, after, timeout=TIMEOUT):
        """The time of the first GET of URL seen at or after AFTER (monotonic)."""
        deadline = time.monotonic() + timeout
        with self._seen_cond:
            while True:
                t = next((t for t in self._seen.get(url, ()) if t >= after), None)
                if t is not None:
                    return t
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    break
                self._seen_cond.wait(remaining)
        seen = [u for t, _, u in self.log()[-200:] if t >= after]
        raise BenchError("no request for %s within %.0f s; requests seen: %r"
                         % (url, timeout, seen[:10]))
