"""A loopback HTTPS server for one page, with a certificate made for it."""

import os
import shutil
import socket
import ssl
import subprocess
import tempfile
import threading

SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


def _openssl(*args):
    subprocess.run(("openssl",) + args, check=True, capture_output=True)


class TlsServer:
    """Answers every request on 127.0.0.1 with a page titled TITLE, and records
    each handshake begun and each request line it received.

    TRUSTED: its certificate is signed by a test authority that the system trust
    store is given for as long as the server runs (a bind mount over the bundle:
    only for a process in a mount namespace of its own, as scripts/sandbox makes
    it); otherwise it is self-signed, and no browser trusts it."""

    def __init__(self, title, trusted=False, path="/"):
        self.dir = tempfile.mkdtemp(prefix="trelvane-tls-")
        self.mounted = False
        key, cert = self._path("key.pem"), self._path("cert.pem")
        san = "subjectAltName=IP:127.0.0.1"
        if trusted:
            self._trust_own_authority(key, cert, san)
        else:
            _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                     "/CN=127.0.0.1", "-addext", san, "-keyout", key, "-out", cert)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)
        self.body = ("<title>%s</title><p>%s</p>" % (title, title)).encode("utf-8")
        self.handshakes = 0
        self.requests = []
        self.lock = threading.Lock()
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.url = "https://127.0.0.1:%d%s" % (self.port, path)
        threading.Thread(target=self._serve, daemon=True).start()

    def _path(self, name):
        return os.path.join(self.dir, name)

    def _trust_own_authority(self, key, cert, san):
        ca_key, ca = self._path("ca.key"), self._path("ca.pem")
        _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                 "/CN=Trelvane Test Authority", "-keyout", ca_key, "-out", ca)
        _openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                 "-keyout", key, "-out", self._path("req.pem"))
        with open(self._path("ext.cnf"), "w") as f:
            f.write(san + "\n")
        _openssl("x509", "-req", "-in", self._path("req.pem"), "-CA", ca, "-CAkey", ca_key,
                 "-CAcreateserial", "-days", "1", "-extfile", self._path("ext.cnf"), "-out", cert)
        bundle = self._path("bundle.crt")
        with open(SYSTEM_BUNDLE, "rb") as system, open(ca, "rb") as own, open(bundle, "wb") as f:
            f.write(system.read() + b"\n" + own.read())
        subprocess.run(["mount", "--bind", bundle, SYSTEM_BUNDLE], check=True)
        self.mounted = True

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.lock:
                self.handshakes += 1
            try:
                tls = self.context.wrap_socket(conn, server_side=True)
                tls.settimeout(5)
                data = tls.recv(4096)
                if data:
                    with self.lock:
                        self.requests.append(data.split(b"\r\n", 1)[0].decode("latin-1"))
                    tls.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                b"Content-Length: %d\r\nConnection: close\r\n\r\n%s"
                                % (len(self.body), self.body))
                tls.close()
            except (OSError, ssl.SSLError):
                conn.close()

    def close(self):
        self.sock.close()
        if self.mounted:
            subprocess.run(["umount", SYSTEM_BUNDLE], check=False)
        shutil.rmtree(self.dir, ignore_errors=True)
