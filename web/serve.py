#!/usr/bin/env python3
"""Serves the web game's site over HTTP and prints its address.

    web/serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]

--port 0 takes any free port. Files are sent gzipped to a browser that
accepts it (the wasm and the font shrink by half or more; all packed once
when the server starts, so no first visit waits for it), and marked to be
checked again on every visit, so a new build is seen at once (the service
worker keeps the offline copy). Another --host (0.0.0.0, or the machine's
address on the local network) lets a phone on that network play.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json"}


class Site(http.server.SimpleHTTPRequestHandler):
    cache = {}
    lock = threading.Lock()

    @classmethod
    def packed(cls, path, body):
        """The gzipped body of the file at path, packed once per version of it."""
        key = (os.path.realpath(path), os.path.getmtime(path), len(body))
        with cls.lock:
            packed = cls.cache.get(key)
        if packed is None:
            packed = gzip.compress(body, 6)
            with cls.lock:
                cls.cache[key] = packed
        return packed

    @classmethod
    def pack_all(cls, site):
        """Packs every file of the site that a browser gets gzipped."""
        for folder, _, names in os.walk(site):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.splitext(name)[1] in COMPRESSED:
                    with open(path, "rb") as f:
                        cls.packed(path, f.read())

    def log_message(self, *args):
        pass

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            body, encoding = self.packed(path, body), "gzip"
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Body(body)


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    Site.pack_all(a.site)
    handler = lambda *args, **kw: Site(*args, directory=a.site, **kw)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    server.daemon_threads = True
    host = a.host if ":" not in a.host else f"[{a.host}]"
    print(f"http://{host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
