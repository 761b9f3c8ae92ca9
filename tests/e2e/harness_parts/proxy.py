"""The loopback proxy of the e2e tests and the scripts its pages carry."""

import html
import threading
import urllib.parse

from trelvane_test.atspi import DEFAULT_TIMEOUT
from trelvane_test.server import LoopbackServer, Page

REPORT_HOST = "report.trelvane.test"


def default_title(url):
    """The title of the page the proxy serves for a URL that has no fixture."""
    parts = urllib.parse.urlsplit(url)
    return "页面 " + parts.netloc + (parts.path or "/") + (("?" + parts.query) if parts.query else "")


def painted_script():
    """Reports "painted" once the page has drawn its first frames."""
    return ("<script>addEventListener('load', function () {"
            " requestAnimationFrame(function () { requestAnimationFrame(function () {"
            " new Image().src = 'http://%s/painted'; }); }); });</script>" % REPORT_HOST)


def report_script(name="value", expr="document.getElementById('i').value"):
    """A script function report() that sends EXPR to the proxy as a request.

    The page can tell the test what it sees without relying on the caption."""
    return ("<script>var reportCount = 0;"
            "function report() { var img = new Image();"
            " img.src = 'http://%s/%s?n=' + (++reportCount) + '&v=' + encodeURIComponent(%s); }"
            "</script>" % (REPORT_HOST, name, expr))


class Proxy(LoopbackServer):
    """Loopback HTTP proxy and web server in one, in a background thread."""

    def __init__(self):
        self._pages = {}
        self._pages_lock = threading.Lock()
        super().__init__(self._page_for)

    # fixtures
    def add(self, url, page=None, **kwargs):
        """Serve PAGE (or Page(**kwargs)) for URL; returns the URL.  PAGE may be a
        function of the request's number for that URL (1, 2, ...) giving a Page."""
        with self._pages_lock:
            self._pages[url] = page if page is not None else Page(**kwargs)
        return url

    def _page_for(self, url, number):
        with self._pages_lock:
            page = self._pages.get(url)
        if page is not None:
            return page(number) if callable(page) else page
        if urllib.parse.urlsplit(url).hostname == REPORT_HOST:
            return Page(status=204)
        if urllib.parse.urlsplit(url).path == "/favicon.ico":
            return Page(status=404, content=b"")
        return Page(title=default_title(url), body="<p>%s</p>" % html.escape(url))

    # requests
    def requests(self):
        """Every request so far: [(method, url)] in the order they arrived."""
        return [(m, u) for _, m, u in self.log()]

    def headers(self, url, method="GET"):
        """The headers of every request for URL so far, in order (names in lower case)."""
        return [h for _, m, u, h in self.log(with_headers=True)
                if u == url and (method is None or m == method)]

    def count(self, url, method="GET"):
        return sum(1 for m, u in self.requests() if u == url and (method is None or m == method))

    def wait_for(self, predicate, timeout=DEFAULT_TIMEOUT, what="a request"):
        """Waits until predicate(list of (method, url)) is true; returns its value."""
        result = self.wait(lambda log: predicate([(m, u) for _, m, u in log]), timeout)
        if not result:
            raise AssertionError("timed out after %.0f s waiting for %s; requests seen: %r"
                                 % (timeout, what, self.requests()))
        return result

    def wait_for_request(self, url, count=1, timeout=DEFAULT_TIMEOUT, method="GET"):
        """Waits until URL has been requested at least COUNT times in all."""
        self.wait_for(lambda reqs: sum(1 for m, u in reqs if u == url and (method is None or m == method)) >= count,
                      timeout, "request #%d for %s" % (count, url))

    @staticmethod
    def _report_values(requests, name):
        prefix = "http://%s/%s?" % (REPORT_HOST, name)
        numbered = []
        for _, url in requests:
            if url.startswith(prefix):
                query = urllib.parse.parse_qs(urllib.parse.urlsplit(url).query, keep_blank_values=True)
                numbered.append((int(query.get("n", ["0"])[0]), query.get("v", [""])[0]))
        # the page numbers its reports; they may arrive out of order
        return [value for _, value in sorted(numbered)]

    def reports(self, name="value"):
        """Values that pages sent with report_script(NAME), in the order sent."""
        return self._report_values(self.requests(), name)

    def wait_for_reports(self, predicate, name="value", timeout=DEFAULT_TIMEOUT, what=None):
        """Waits until predicate(reported values, in order) is true; returns the values."""
        try:
            self.wait_for(lambda reqs: predicate(self._report_values(reqs, name)), timeout,
                          what or "a report from the page")
        except AssertionError:
            raise AssertionError("timed out after %.0f s waiting for %s; the page reported %r"
                                 % (timeout, what or "a report from the page", self.reports(name)))
        return self.reports(name)

    def wait_for_report(self, value, name="value", timeout=DEFAULT_TIMEOUT):
        """Waits until a page has reported VALUE; returns every report so far."""
        return self.wait_for_reports(lambda values: value in values, name, timeout,
                                     "the page to report %r" % value)
