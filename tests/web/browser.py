"""Real headless Chromium for the web game's tests and benchmarks, driven over
the DevTools protocol through chromedriver (Debian's chromium, chromium-driver
and python3-selenium), with the site served on the loopback address.

A Phone is one browser with a phone's screen and touch: 915 x 412 CSS pixels
at device scale 2.625, touch emulation on, turned to portrait by rotate().
Taps and drags are real touch events sent through the protocol, at CSS pixel
positions; pixels are read back from the browser's own screenshots.
"""
import base64
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PHONE = (915, 412, 2.625)


class Server:
    """web/serve.py on 127.0.0.1 and a free port, until stop()."""

    def __init__(self, site):
        self.site = site
        self.proc = None
        self.url = None
        self.start()

    def start(self):
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "web", "serve.py"), self.site, "--host", "127.0.0.1",
             "--port", str(self.port) if self.url else "0"],
            stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().strip()
        if not line.startswith("http://127.0.0.1:"):
            raise RuntimeError("the server did not start: " + line)
        self.url = line
        self.port = int(line.rsplit(":", 1)[1].strip("/"))

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(10)
            self.proc = None


def chromium_options(profile, width, height):
    o = webdriver.ChromeOptions()
    o.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
              "--disable-sync", "--no-first-run", "--no-default-browser-check", "--mute-audio",
              "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
              "--disable-backgrounding-occluded-windows", "--password-store=basic",
              f"--user-data-dir={profile}", f"--window-size={width},{height}"]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")  # the sandbox refuses to run as root
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return o


class Phone:
    """One headless Chromium with a phone's screen and touch."""

    def __init__(self, profile=None):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="fh-chromium-")
        w, h, _ = PHONE
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                       options=chromium_options(self.profile, w, h))
        self.driver.set_script_timeout(120)
        self.console = []
        self.landscape()

    # ---- screen -------------------------------------------------------------
    def metrics(self, width, height, orientation, angle):
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": PHONE[2], "mobile": True,
            "screenWidth": width, "screenHeight": height,
            "screenOrientation": {"type": orientation, "angle": angle}})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def landscape(self):
        self.metrics(PHONE[0], PHONE[1], "landscapePrimary", 90)

    def portrait(self):
        self.metrics(PHONE[1], PHONE[0], "portraitPrimary", 0)

    # ---- the page -------------------------------------------------------------
    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def inject(self, script):
        """Runs `script` in every page this tab opens from now on, before the
        page's own scripts (faults put into the browser's APIs); its id."""
        return self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"]

    def uninject(self, identifier):
        self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def open(self, url, ready=True):
        self.driver.get(url)
        if ready:
            self.wait_ready()

    def wait_ready(self, timeout=120):
        ok = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const t = setTimeout(() => done(false), arguments[0]);"
            "(window.fernhollow ? fernhollow.ready : Promise.reject()).then(() => { clearTimeout(t); done(true); },"
            " () => done(false));", timeout * 1000)
        if not ok:
            raise AssertionError("the game did not start; console:\n" + "\n".join(self.logs()))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run(self, line):
        """One driver line in the page; the lines it printed."""
        return self.js("return fernhollow.run(arguments[0]);", line)

    def value(self, line):
        """The value a driver query prints after ' = '."""
        out = self.run(line)
        for l in out:
            if " = " in l:
                return l.split(" = ", 1)[1]
        raise AssertionError(f"{line}: no value in {out}")

    def logs(self):
        """Every console line so far, as 'LEVEL text'."""
        for e in self.driver.get_log("browser"):
            self.console.append(f"{e['level']} {e['message']}")
        return self.console

    def errors(self):
        return [l for l in self.logs() if l.startswith("SEVERE")]

    def frames(self, n=1):
        """Waits for n of the page's animation frames."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let n = arguments[0];"
            "const step = () => (--n <= 0 ? done() : requestAnimationFrame(step)); requestAnimationFrame(step);", n)

    # ---- touch (CSS pixels) -----------------------------------------------------
    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                          for i, (x, y) in points]})

    def tap(self, x, y, hold_frames=2):
        self.touch("touchStart", [(0, (x, y))])
        self.frames(hold_frames)
        self.touch("touchEnd", [])
        self.frames(2)

    # ---- pixels -----------------------------------------------------------------
    def screenshot(self):
        """The page as it is shown, in device pixels."""
        data = base64.b64decode(self.cdp("Page.captureScreenshot", {"format": "png"})["data"])
        return Image.decode(data)

    def close(self):
        try:
            self.driver.quit()
        finally:
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def kill(self):
        """Ends the browser at once, as a crash or a killed app would: no page
        gets to finish anything."""
        pid = self.driver.service.process.pid
        kids = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
        for k in kids:
            try:
                os.killpg(int(k), signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                try:
                    os.kill(int(k), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        try:
            self.driver.quit()
        except Exception:
            pass


class Image:
    """A decoded 8-bit RGB or RGBA PNG (what Chromium's screenshots are)."""

    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    @staticmethod
    def decode(data):
        assert data[:8] == b"\x89PNG\r\n\x1a\n"
        pos, idat, width = 8, b"", 0
        while pos < len(data):
            n, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + n]
            if kind == b"IHDR":
                width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
                assert depth == 8 and ctype in (2, 6), "8-bit RGB(A) only"
                channels = 3 if ctype == 2 else 4
            elif kind == b"IDAT":
                idat += body
            pos += 12 + n
        raw = zlib.decompress(idat)
        stride = width * channels
        rows, prev = [], bytearray(stride)
        for y in range(height):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                if f == 1:
                    line[i] = (line[i] + a) & 255
                elif f == 2:
                    line[i] = (line[i] + b) & 255
                elif f == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif f == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(line)
            prev = line
        return Image(width, height, channels, rows)

    def at(self, x, y):
        x, y = min(max(int(x), 0), self.width - 1), min(max(int(y), 0), self.height - 1)
        o = x * self.channels
        return tuple(self.rows[y][o:o + 3])

    def save(self, path):
        with open(path, "wb") as f:
            f.write(encode_png(self))


def encode_png(img):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    ctype = 2 if img.channels == 3 else 6
    raw = b"".join(b"\x00" + bytes(r) for r in img.rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.width, img.height, 8, ctype, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
