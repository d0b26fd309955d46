#!/usr/bin/env python3
"""Puts the web game's site together: the built game (fernhollow.js, .wasm,
.data), the page, its manifest, the icons (drawn here) and the service worker
with this build's version and file list written in.

    web/site.py GAME_BUILD_DIR SITE_DIR
"""
import hashlib
import json
import math
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_FILES = ["fernhollow.js", "fernhollow.wasm", "fernhollow.data"]
PAGE_FILES = ["index.html", "manifest.webmanifest"]
# The page's script goes into the page itself: it runs as soon as the page
# is parsed, with no request of its own to wait for, and starts the game's.
PAGE_SCRIPT = "page.js"
ICONS = {"icon-192.png": (192, False), "icon-512.png": (512, False), "icon-maskable-512.png": (512, True)}

GREEN = (0x1D, 0x3B, 0x2A)
CREAM = (0xF4, 0xEC, 0xD8)
RED = (0xC8, 0x40, 0x2C)
RIND = (0x3E, 0x8E, 0x41)


def png(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_colour(x, y, maskable):
    """The icon at (x, y) in -1..1: a melon-red bullseye with a rind, under a
    sight's cross, on the game's green (a full square when maskable, so any
    mask shape fits; a rounded square otherwise). None where it is clear."""
    if not maskable:
        r = 0.22
        qx, qy = max(abs(x) - (1 - r), 0), max(abs(y) - (1 - r), 0)
        if qx * qx + qy * qy > r * r:
            return None
    scale = 0.72 if maskable else 0.86  # a maskable icon keeps to its middle 80 %
    d = math.hypot(x, y) / scale
    colour = GREEN
    if d < 1.0:
        colour = RIND if d > 0.88 else CREAM if d > 0.80 else RED
        if 0.52 < d < 0.62 or d < 0.16:
            colour = CREAM
    # The sight: a cross with a gap in the middle.
    t = 0.035
    if (abs(x) < t or abs(y) < t) and 0.24 * scale < max(abs(x), abs(y)) < 1.08 * scale:
        colour = (0x14, 0x1A, 0x14)
    return colour


def draw_icon(size, maskable):
    rows = []
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sx, sy in samples:
                c = icon_colour((px + sx) / size * 2 - 1, (py + sy) / size * 2 - 1, maskable)
                if c is not None:
                    r += c[0]; g += c[1]; b += c[2]; a += 255
            n = len(samples)
            cover = a / n
            if cover:
                row += bytes((round(r / (a / 255)), round(g / (a / 255)), round(b / (a / 255)), round(cover)))
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(row)
    return png(size, size, rows)


def main():
    game, site = sys.argv[1], sys.argv[2]
    os.makedirs(site, exist_ok=True)
    for name in GAME_FILES:
        shutil.copyfile(os.path.join(game, name), os.path.join(site, name))
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(HERE, name), os.path.join(site, name))
    with open(os.path.join(HERE, PAGE_SCRIPT)) as f:
        script = f.read()
    with open(os.path.join(site, "index.html")) as f:
        page = f.read()
    tag = f'<script src="{PAGE_SCRIPT}"></script>'
    assert tag in page and "</script" not in script and "<!--" not in script, "the page's script cannot go into the page"
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write(page.replace(tag, "<script>\n" + script + "</script>"))
    if os.path.exists(os.path.join(site, PAGE_SCRIPT)):
        os.remove(os.path.join(site, PAGE_SCRIPT))
    me = os.path.getmtime(os.path.abspath(__file__))
    for name, (size, maskable) in ICONS.items():
        path = os.path.join(site, name)
        if not os.path.exists(path) or os.path.getmtime(path) < me:
            with open(path + ".tmp", "wb") as f:
                f.write(draw_icon(size, maskable))
            os.replace(path + ".tmp", path)
    files = GAME_FILES + PAGE_FILES + list(ICONS)
    version = hashlib.sha256()
    for name in sorted(files):
        with open(os.path.join(site, name), "rb") as f:
            version.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(os.path.join(HERE, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)
    print(f"site: {site} (build {version.hexdigest()[:16]})")


if __name__ == "__main__":
    main()
