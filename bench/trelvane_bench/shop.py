"""The shops of a shopping day, served from loopback: product pages of a
realistic weight (about 1.1 MB: 146 KB of HTML, a 64 KB style sheet and 60
images of about 15 KB), a page that
animates, a page with a button that opens a pop-up, and the beacon each page
sends when its load event fires.

Every address is on one of the sites shop0.trelvane-bench.test ...
shop9.trelvane-bench.test (the server is every program's proxy, so the names
need no resolving):

  /item/N.html      a product page: 60 images, 10 of them the site's own
                    (logo, banners: the same on every page of the site, kept
                    in the cache for a day) and 50 the product's (unique to
                    the page); its title names the site and N;
  /popup/N.html     the same page, as opened in a pop-up (the pop-ups
                    /popup/same-K.html all show the same product, so that
                    its images are fetched once);
  /opener/N.html    a product page with a button, focused once loaded, whose
                    press opens /popup/N-K.html in a new window;
  /animated/N.html  a page that animates all the time (CSS transforms and a
                    canvas drawn every frame);
  /site.css         the site's style sheet (cached for a day);
  /img/...jpg       the images;
  /__loaded/PATH    the beacon: requested by PATH's load event.

Pages are sent with no-store (every navigation fetches its page), the style
sheet and images may be cached, as a shop sends them."""

import html
import io
import random
import urllib.parse

SITE_COUNT = 10
IMAGES_PER_PAGE = 60
SITE_IMAGES = 10
BEACON = "/__loaded"
DOMAIN = "trelvane-bench.test"

CACHE_DAY = {"Cache-Control": "max-age=86400"}


def site_host(n):
    return "shop%d.%s" % (n, DOMAIN)


def page_address(site, kind, n):
    """The address a person types for a page (no scheme: http is added)."""
    return "%s/%s/%s.html" % (site_host(site), kind, n)


def page_url(site, kind, n):
    return "http://" + page_address(site, kind, n)


def page_title(token, url):
    """The title of the page at URL: unique to this benchmark and the page."""
    parts = urllib.parse.urlsplit(url)
    site = parts.hostname.split(".", 1)[0]
    return "%s %s %s" % (site, parts.path.rsplit("/", 2)[-2] + "/" +
                         parts.path.rsplit("/", 1)[-1][:-5], token)


def beacon_url(url):
    """The beacon the page at URL requests once its load event fires."""
    parts = urllib.parse.urlsplit(url)
    return "%s://%s%s%s" % (parts.scheme, parts.netloc, BEACON, parts.path)


def _images():
    """JPEG images of the size a shop's product thumbnails have (200×200,
    about 15 KB), each different."""
    from PIL import Image  # python3-pil, which python3-matplotlib needs anyway
    rng = random.Random(7)
    images = []
    for n in range(IMAGES_PER_PAGE):
        img = Image.new("RGB", (200, 200))
        base = (rng.randrange(256), rng.randrange(256), rng.randrange(256))
        pixels = [(min(255, base[0] + (x * y) % 60 + rng.randrange(40)),
                   min(255, base[1] + (x + y) % 80 + rng.randrange(40)),
                   min(255, base[2] + (x ^ y) % 50 + rng.randrange(40)))
                  for y in range(200) for x in range(200)]
        img.putdata(pixels)
        out = io.BytesIO()
        img.save(out, "JPEG", quality=88)
        images.append(out.getvalue())
        del n
    return images


_WORDS = ("新款 热卖 包邮 正品 限时 特价 促销 旗舰店 官方 女装 男装 童装 手机 数码 家电 美妆 "
          "护肤 零食 生鲜 家居 运动 户外 箱包 鞋靴 配饰 母婴 图书 文具 汽车 用品").split()


def _text(rng, words):
    return "".join(rng.choice(_WORDS) for _ in range(words))


def _css(site):
    rng = random.Random(site)
    rules = ["body{margin:0;font:14px sans-serif;color:#333;background:#f5f5f5}",
             ".grid{display:flex;flex-wrap:wrap;gap:8px;padding:8px}",
             ".card{width:210px;background:#fff;border-radius:4px;box-shadow:0 1px 3px #0002}",
             ".card img{width:200px;height:200px;display:block;margin:5px}",
             ".price{color:#f40;font-weight:bold}", ".banner img{width:200px;height:60px}"]
    for n in range(900):  # a shop's style sheet is some tens of KB
        rules.append(".c%d-%d{margin:%dpx;padding:%dpx;color:#%06x;border:1px solid #%06x}"
                     % (site, n, rng.randrange(9), rng.randrange(9), rng.randrange(1 << 24),
                        rng.randrange(1 << 24)))
    return "\n".join(rules)


_LOAD_SCRIPT = ("<script>addEventListener('load',function(){"
                "fetch('%s'+location.pathname,{cache:'no-store'})});</script>" % BEACON)


SAME_PRODUCT = "same"  # pop-ups /popup/same-K.html all show one product's images


def _product_body(site, kind, n, rng):
    if kind == "popup" and n.startswith(SAME_PRODUCT + "-"):
        n = SAME_PRODUCT
    parts = ['<div class="banner">']
    for j in range(SITE_IMAGES):
        parts.append('<img src="/img/site-%d.jpg" alt="">' % j)
    parts.append('</div><h1>%s</h1><div class="grid">' % _text(rng, 6))
    for j in range(IMAGES_PER_PAGE - SITE_IMAGES):
        parts.append('<div class="card c%d-%d"><img src="/img/%s-%s-%d.jpg" alt="">'
                     '<p>%s</p><p class="price">¥%d.%02d</p><p>%s</p></div>'
                     % (site, rng.randrange(900), kind, n, j, _text(rng, 8),
                        rng.randrange(10, 999), rng.randrange(100), _text(rng, 60)))
    parts.append("</div>")
    # The product's description, reviews and the shop's footer: the bulk of
    # a product page's HTML.
    for _ in range(80):
        parts.append('<p class="c%d-%d">%s</p>' % (site, rng.randrange(900), _text(rng, 240)))
    return "".join(parts)


_ANIMATION = """<style>
.spin{display:inline-block;width:40px;height:40px;margin:4px;background:#f40;
      animation:spin 1s linear infinite}
@keyframes spin{from{transform:rotate(0)}to{transform:rotate(360deg)}}
</style>
<canvas id="c" width="600" height="200"></canvas><div>%s</div>
<script>
var c=document.getElementById('c').getContext('2d'),t=0;
function f(){t++;c.fillStyle='#fff';c.fillRect(0,0,600,200);
 for(var i=0;i<60;i++){c.fillStyle='hsl('+((t+i*6)%%360)+',80%%,50%%)';
  c.fillRect((t*3+i*10)%%600,100+80*Math.sin((t+i*9)/20),12,12);}
 requestAnimationFrame(f);}
requestAnimationFrame(f);
</script>"""


def animated_body():
    """The body of a page that animates until it is left."""
    return _ANIMATION % "".join('<span class="spin"></span>' for _ in range(60))


def load_script():
    """The script that sends a page's beacon once its load event fires."""
    return _LOAD_SCRIPT


class Shops:
    """The responses of the shops' addresses, TOKEN making every title of
    this benchmark its own; POPUP_IMAGE_DELAY holds back each image of a
    pop-up page by that many seconds (see respond)."""

    def __init__(self, token):
        self.token = token
        self.images = _images()
        self.css = {n: _css(n).encode() for n in range(SITE_COUNT)}
        self.popup_image_delay = 0.0

    def is_shop(self, url):
        host = urllib.parse.urlsplit(url).hostname or ""
        return host.endswith("." + DOMAIN)

    def respond(self, url):
        """(status, content type, body bytes, headers, delay in seconds) for URL."""
        parts = urllib.parse.urlsplit(url)
        site = int(parts.hostname.split(".", 1)[0][4:] or 0)
        path = parts.path
        if path.startswith(BEACON):
            return 204, "text/plain", b"", {}, 0.0
        if path == "/site.css":
            return 200, "text/css", self.css[site % SITE_COUNT], CACHE_DAY, 0.0
        if path.startswith("/img/") and path.endswith(".jpg"):
            name = path[5:-4]
            j = int(name.rsplit("-", 1)[-1]) % IMAGES_PER_PAGE
            if name.startswith("site-"):
                j = (j + site * 3) % IMAGES_PER_PAGE
            delay = self.popup_image_delay if name.startswith("popup-") else 0.0
            return 200, "image/jpeg", self.images[j], CACHE_DAY, delay
        pieces = path.strip("/").split("/")
        if len(pieces) == 2 and pieces[1].endswith(".html"):
            kind, n = pieces[0], pieces[1][:-5]
            rng = random.Random(url)
            title = html.escape(page_title(self.token, url))
            head = '<meta charset="utf-8"><title>%s</title><link rel="stylesheet" href="/site.css">' % title
            if kind == "animated":
                body = animated_body()
            else:
                body = _product_body(site, kind, n, rng)
            if kind == "opener":
                # The button is given the focus once the page has loaded, so
                # that Space, a user's gesture, opens one pop-up per press.
                body = ('<button id="open" onclick="window.k=(window.k||0)+1;'
                        'window.open(\'/popup/%s-\'+window.k+\'.html\')">打开</button>' % n + body +
                        "<script>addEventListener('load',function(){"
                        "document.getElementById('open').focus()});</script>")
            text = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head>%s</head><body>%s%s</body></html>" % (
                head, body, _LOAD_SCRIPT)
            return 200, "text/html; charset=utf-8", text.encode(), {}, 0.0
        return 404, "text/plain", b"", {}, 0.0
