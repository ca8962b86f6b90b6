#!/usr/bin/python3
"""The web page in a real browser: Debian's Chromium, headless, driven through the DevTools
protocol on a pipe (--remote-debugging-pipe: no network, no WebSocket library). The
picture is read back from the page's canvas and held to quorvex-render's PNG of the same
settings; a drag, the keys, a pinned ray and bad URL settings are tried as a user would;
the controls, their keys, the double-click and the drags are held to every row of the
slider table, and the hints, colours and voxel grids to the shared ones, all as
quorvex_page_table prints them from a native build.

  browser_test.py --page quorvex.html --render quorvex-render --table quorvex_page_table
                                                                       the tests (unittest)
  browser_test.py --page … --render … --measure [--bench quorvex_bench]   the figures
  browser_test.py --page … --render … --screenshot docs/web.png          the README's picture
  browser_test.py --page … --render … --step-screenshot docs/web-step.png [--slabs]
                                                         a step of the method, or the slabs
  browser_test.py --page … --render … --screenshots docs                 and its three screens

Status 77 (a skip for ctest) when Chromium or the page is missing.
"""

import argparse
import base64
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

ARGS = None
PAGE_LIMIT = 400 * 1000  # bytes: the page with its WebAssembly, uncompressed


class Browser:
    """Headless Chromium with one page, spoken to in DevTools protocol messages, each a
    JSON text ended by a NUL byte, on the descriptors 3 (to it) and 4 (from it)."""

    def __init__(self, width=1000, height=800):
        exe = shutil.which("chromium")
        self.profile = tempfile.mkdtemp(prefix="quorvex-chromium-")
        to_child, self.out = os.pipe()
        self.inp, from_child = os.pipe()

        def descriptors():
            # Out of the way first: either end may itself be descriptor 3 or 4.
            a, b = os.dup(to_child), os.dup(from_child)
            os.dup2(a, 3)
            os.dup2(b, 4)

        flags = ["--headless", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                 "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                 "--disable-dev-shm-usage", "--hide-scrollbars", "--mute-audio",
                 "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height)]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen([exe] + flags + ["about:blank"], preexec_fn=descriptors,
                                     close_fds=False, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child)
        os.close(from_child)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.errors = []
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            self.call(domain + ".enable", session=True)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session=True)

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:  # it may be gone already
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self.out)
        os.close(self.inp)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer in time")
            chunk = os.read(self.inp, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed the pipe")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def _note(self, m):
        method = m.get("method", "")
        p = m.get("params", {})
        if method == "Runtime.exceptionThrown":
            d = p["exceptionDetails"]
            self.errors.append("exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        elif method == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
            self.errors.append("console.error: " + " ".join(str(a.get("value", a.get("description"))) for a in p["args"]))
        elif method == "Log.entryAdded" and p["entry"]["level"] == "error":
            self.errors.append("log: " + p["entry"]["text"])
        self.events.append(m)

    def call(self, method, params=None, session=False, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            m = self._message(deadline)
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError("%s: %s" % (method, m["error"]))
                return m["result"]
            self._note(m)

    def wait_event(self, method, timeout=60):
        for k, m in enumerate(self.events):
            if m.get("method") == method:
                del self.events[: k + 1]
                return m
        deadline = time.monotonic() + timeout
        while True:
            m = self._message(deadline)
            self._note(m)
            if m.get("method") == method:
                self.events.clear()
                return m

    def js(self, expression, timeout=60):
        r = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                           "returnByValue": True}, session=True, timeout=timeout)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression[:60], r["exceptionDetails"]))
        return r["result"].get("value")

    def open(self, query=""):
        """Opens the page with this query and waits for its first frame."""
        self.events.clear()
        url = "file://" + os.path.abspath(ARGS.page) + ("?" + query if query else "")
        self.call("Page.navigate", {"url": url}, session=True)
        self.wait_event("Page.loadEventFired")
        self.js("new Promise((ready) => { const t = setInterval(() => { if (window.quorvexPage) "
                "{ clearInterval(t); ready(true); } }, 5); })")

    def mouse(self, kind, x, y, modifiers=0, clicks=1):
        self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": 1 if kind != "mouseReleased" else 0,
                                               "clickCount": clicks, "modifiers": modifiers}, session=True)

    def key(self, key, code, keycode):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": keycode}, session=True)

    def picture(self, canvas="picture"):
        """A canvas's pixels as (width, height, RGB bytes, the set of its alpha values)."""
        r = self.js("""(() => {
          const c = document.getElementById('%s');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let s = '';
          for (let k = 0; k < d.length; k += 0x8000) s += String.fromCharCode.apply(null, d.subarray(k, k + 0x8000));
          return {w: c.width, h: c.height, b: btoa(s)};
        })()""" % canvas)
        rgba = base64.b64decode(r["b"])
        rgb = bytes(b for k, b in enumerate(rgba) if k % 4 != 3)
        alpha = set(rgba[3::4])
        return r["w"], r["h"], rgb, alpha

    def touch(self, kind, points):
        """A touch event of the DevTools protocol: kind touchStart, touchMove or touchEnd,
        points [(x, y), ...] in the viewport, each finger's id its place in the list."""
        self.call("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": k} for k, (x, y) in enumerate(points)]},
                  session=True)

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def frame(self):
        """The picture as laid out: its CSS size, its canvas's size, the device pixel ratio
        and the frame's logical size and scale as the page draws it."""
        return self.js("""(() => {
          const c = document.getElementById('picture'), r = c.getBoundingClientRect();
          return Object.assign({cssWidth: r.width, cssHeight: r.height, canvasWidth: c.width,
                                canvasHeight: c.height, ratio: devicePixelRatio}, window.quorvexPage.frame()); })()""")

    def picture_point(self, px, py):
        """Where canvas pixel (px, py) lies in the viewport, its centre."""
        r = self.js("(() => { const r = document.getElementById('picture').getBoundingClientRect(); "
                    "return [r.left, r.top, r.width / document.getElementById('picture').width]; })()")
        return r[0] + (px + 0.5) * r[2], r[1] + (py + 0.5) * r[2]


def read_png(path):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG (any row filter), the
    alpha left out."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6) and body[12] == 0, "not 8-bit RGB(A) without interlace"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = channels * w
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return w, h, b"".join(rows)


def render_args(query):
    """quorvex-render's options for a page query: each name with its dashes back."""
    args = []
    for item in filter(None, query.split("&")):
        name, _, value = item.partition("=")
        if name == "voxels":
            args += ["--voxels", value]
        else:
            args += ["--" + name] + ([value] if value else [])
    return args


def table():
    """The slider table, the captions of the start and the shared hints, colours and voxel
    grids, as the native quorvex_page_table prints them."""
    return json.loads(subprocess.run([ARGS.table], check=True, capture_output=True, text=True).stdout)


def query_of(rows, positions):
    """The page's query for these slider positions: each that differs from its start, in
    the table's order."""
    return "&".join("%s=%d" % (r["name"], positions[r["name"]]) for r in rows
                    if positions[r["name"]] != r["start"])


def rendered(query, tmp, frame=None, extra=()):
    """quorvex-render's PNG of a page query, with more options; with the frame the page
    laid out (without a size in the query), at its logical size and scale."""
    path = os.path.join(tmp, "expected.png")
    size = ["--size", "%dx%d" % (frame["width"], frame["height"]), "--scale", str(frame["scale"])] if frame else []
    subprocess.run([ARGS.render] + render_args(query) + list(extra) + size + ["--output", path], check=True)
    return read_png(path)


def explained(query, option, cell):
    """quorvex-render's --explain or --explain-slabs text of a ray of a page query."""
    return subprocess.run([ARGS.render] + render_args(query) + [option, cell],
                          check=True, capture_output=True, text=True).stdout


def fitted(query):
    """Whether the page fits a query's picture to itself: no size given."""
    return not any(item.startswith("size=") for item in query.split("&"))


def pin_projection_cell(b, row, column):
    """Shows the projection view and clicks (or taps) the middle of a ray's cell in it."""
    b.js("document.getElementById('projection-on').click()")
    b.js("document.getElementById('projection-picture').scrollIntoView({block: 'center'})")
    x, y = b.js("""(() => {
      const c = document.getElementById('projection-picture'), r = c.getBoundingClientRect();
      const cell = r.width / %d;
      return [r.left + (%d + 0.5) * cell, r.top + (%d + 0.5) * cell]; })()""" % (b.js("window.quorvexPage.n()"), column, row))
    if b.js("matchMedia('(pointer: coarse)').matches"):
        b.tap(x, y)  # a touch screen's
    else:
        b.mouse("mousePressed", x, y)
        b.mouse("mouseReleased", x, y)


def rendered_projection(query, tmp, color_range=None):
    """quorvex-render's --projection PNG of a page query, in a colour range or its default."""
    path = os.path.join(tmp, "projection.png")
    extra = ["--projection-range", color_range] if color_range else []
    subprocess.run([ARGS.render] + render_args(query) + ["--projection", path] + extra, check=True)
    return read_png(path)


class PageInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.tmp = tempfile.mkdtemp(prefix="quorvex-web-test-")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        self.browser.errors.clear()

    def tearDown(self):
        self.assertEqual(self.browser.errors, [], "console errors")

    def assertPictureIs(self, query, extra=()):
        """The canvas is quorvex-render's PNG of the query, with more options."""
        w, h, rgb, alpha = self.browser.picture()
        ew, eh, expected = rendered(query, self.tmp, self.browser.frame() if fitted(query) else None, extra)
        self.assertEqual((w, h), (ew, eh), query)
        self.assertEqual(alpha, {255}, query)
        if rgb != expected:
            wrong = sum(1 for k in range(0, len(rgb), 3) if rgb[k:k + 3] != expected[k:k + 3])
            self.fail("%s: %d of %d pixels differ from quorvex-render's" % (query, wrong, w * h))

    def test_page_is_small(self):
        self.assertLess(os.path.getsize(ARGS.page), PAGE_LIMIT)

    def test_pixels_equal_quorvex_render_for_settings_in_the_url(self):
        for query in ["",
                      "focal-z=30&grid-res=9",
                      "grid-res=64&cam-x=20&cam-z=30",
                      "focal-z=-170&focal-y=-45&focal-x=60&focal-dist=350&grid-size=500&grid-dist=0&cam-y=15&no-rays&size=320x240",
                      "grid-res=17&cam-z=-170&no-chords&theme=light&size=123x77",
                      "focal-z=20&grid-res=9&theme=light&show-grid",
                      "focal-dist=0&grid-res=64&grid-size=1000&grid-dist=1000&size=37x300",
                      "size=1x1"]:
            with self.subTest(query=query):
                self.browser.open(query)
                self.assertPictureIs(query)
                # The URL the page keeps is the query itself: every setting differs.
                self.assertEqual(self.browser.js("location.search"), "?" + query if query else "")
                self.assertEqual(self.browser.js("document.querySelectorAll('#notices p').length"), 0)

    def test_one_frame_pixel_to_one_device_pixel(self):
        b = self.browser
        try:
            b.call("Emulation.setDeviceMetricsOverride",
                   {"width": 1000, "height": 800, "deviceScaleFactor": 2, "mobile": False}, session=True)
            b.open("size=300x200")
            size = b.js("(() => { const c = document.getElementById('picture'); const r = c.getBoundingClientRect(); "
                        "return [c.width, c.height, r.width, r.height, window.devicePixelRatio]; })()")
            self.assertEqual(size, [300, 200, 150, 100, 2])
            self.assertPictureIs("size=300x200")
        finally:
            b.call("Emulation.setDeviceMetricsOverride",
                   {"width": 1000, "height": 800, "deviceScaleFactor": 1, "mobile": False}, session=True)

    def test_labels_come_from_the_browsers_text(self):
        # Their glyphs are the browser's, so only the picture without them is held to
        # quorvex-render's: the labels must be there, and the rest must not break.
        self.browser.open("labels&theme=light")
        _, _, labelled, _ = self.browser.picture()
        frame = self.browser.frame()
        _, _, plain = rendered("theme=light", self.tmp, frame)
        _, _, native = rendered("labels&theme=light", self.tmp, frame)
        self.assertNotEqual(labelled, plain)
        changed = sum(1 for k in range(0, len(plain), 3) if labelled[k:k + 3] != plain[k:k + 3])
        native_changed = sum(1 for k in range(0, len(plain), 3) if native[k:k + 3] != plain[k:k + 3])
        self.assertGreater(changed, native_changed // 3)
        self.assertLess(changed, native_changed * 3)

    def test_bad_settings_get_one_line_each_and_keep_their_defaults(self):
        self.browser.open("focal-z=500&grid-res=abc&bogus=1&size=0x5&grid-size=300")
        notices = self.browser.js("[...document.querySelectorAll('#notices p')].map((p) => p.textContent)")
        self.assertEqual(len(notices), 4, notices)
        for notice, start in zip(notices, ["focal-z=500: ", "grid-res=abc: ", "bogus=1: ", "size=0x5: "]):
            self.assertTrue(notice.startswith(start), notice)
            self.assertNotIn("\n", notice)
        self.assertIn("kept", notices[0])
        # A size past the frames the page draws in about a second names the limit; the
        # picture then fits the page.
        self.assertEqual(notices[3], "size=0x5: the page draws from 1x1 up to 8388608 pixels; "
                                     "the default, the page's width at 4:3, is kept")
        # Each kept its default; the good one is taken; the URL keeps only that.
        self.assertPictureIs("grid-size=300")
        self.assertEqual(self.browser.js("location.search"), "?grid-size=300")
        self.assertEqual(self.browser.js("document.getElementById('slider-focal-z').value"), "0")

    def test_drag_keys_and_double_click_set_the_sliders(self):
        b = self.browser
        b.open("grid-res=9")
        x, y = b.picture_point(200, 150)
        b.mouse("mousePressed", x, y)
        for step in range(1, 7):
            b.mouse("mouseMoved", x + 5 * step, y + 2 * step)  # ends 30 right, 12 down
        b.mouse("mouseReleased", x + 30, y + 12)
        # Right turns the camera's Z angle up, down its X angle down, a degree a pixel.
        self.assertEqual(b.js("location.search"), "?grid-res=9&cam-x=-12&cam-z=30")
        self.assertPictureIs("grid-res=9&cam-x=-12&cam-z=30")
        # Shift+drag swings the focal point: its Z and Y angles.
        b.mouse("mousePressed", x, y, modifiers=8)
        for step in range(1, 5):
            b.mouse("mouseMoved", x - 5 * step, y - 5 * step, modifiers=8)
        b.mouse("mouseReleased", x - 20, y - 20, modifiers=8)
        self.assertEqual(b.js("location.search"), "?focal-z=-20&focal-y=20&grid-res=9&cam-x=-12&cam-z=30")
        # Page Up adds the page step; Enter puts a focused angle back to 0, and does
        # nothing to the grid's resolution.
        b.js("document.getElementById('slider-cam-z').focus()")
        b.key("PageUp", "PageUp", 33)
        self.assertEqual(b.js("document.getElementById('slider-cam-z').value"), "32")
        b.key("Enter", "Enter", 13)
        b.js("document.getElementById('slider-grid-res').focus()")
        b.key("Enter", "Enter", 13)
        self.assertEqual(b.js("location.search"), "?focal-z=-20&focal-y=20&grid-res=9&cam-x=-12")
        self.assertEqual(b.js("document.querySelector('label[for=slider-cam-z]').textContent"), "Cam. Z (0):")
        # A double-click puts all six angles back to 0.
        b.mouse("mousePressed", x, y)
        b.mouse("mouseReleased", x, y)
        b.mouse("mousePressed", x, y, clicks=2)
        b.mouse("mouseReleased", x, y, clicks=2)
        b.js("new Promise((r) => setTimeout(r, 600))")
        self.assertEqual(b.js("location.search"), "?grid-res=9")
        self.assertTrue(b.js("document.getElementById('panel').hidden"), "a double-click pins nothing")

    def test_pinned_ray_and_tooltip_show_the_native_ray_text(self):
        b = self.browser
        query = "grid-res=7&cam-x=20&cam-z=30&voxels=4"
        b.open("grid-res=7&voxels=4")
        x, y = b.picture_point(200, 150)
        b.mouse("mousePressed", x, y)
        b.mouse("mouseMoved", x + 15, y - 10)
        b.mouse("mouseMoved", x + 30, y - 20)
        b.mouse("mouseReleased", x + 30, y - 20)
        self.assertEqual(b.js("location.search"), "?" + query)
        # A pixel of a red chord: some ray is drawn there, and a click pins it.
        px, py = b.js("""(() => {
          const c = document.getElementById('picture');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          for (let k = 0; k < d.length; k += 4)
            if (d[k] === 255 && d[k + 1] === 0 && d[k + 2] === 0) return [(k / 4) % c.width, Math.floor(k / 4 / c.width)];
          return null; })()""")
        cx, cy = b.picture_point(px, py)
        b.mouse("mouseMoved", cx, cy, clicks=0)
        tooltip = b.js("document.getElementById('tooltip').textContent")
        b.mouse("mousePressed", cx, cy)
        b.mouse("mouseReleased", cx, cy)
        b.js("new Promise((r) => { const t = setInterval(() => { if (!document.getElementById('panel').hidden) "
             "{ clearInterval(t); r(); } }, 20); })", timeout=10)
        ray = b.js("document.getElementById('ray-text').textContent")
        method = b.js("document.getElementById('method-text').textContent")
        self.assertTrue(ray.startswith("Ray row "), ray)
        self.assertEqual(tooltip, ray)
        row, column = ray.split("\n")[0][len("Ray row "):].split(", column ")
        native = subprocess.run([ARGS.render] + render_args(query) + ["--explain", "%s,%s" % (row, column)],
                                check=True, capture_output=True, text=True).stdout
        self.assertEqual(ray + "\n" + method + "\n", native)
        self.assertIn("Voxel grid 4:", ray)
        # The pin is drawn over the picture, never into it; Esc takes it away.
        self.assertTrue(b.js("document.getElementById('pin').getContext('2d').getImageData(0, 0, 400, 300)"
                             ".data.some((v, k) => k % 4 === 3 && v > 0)"))
        # In the shared pin colour: the chord's three pixels wide, some wholly covered.
        color = table()["shared"]["pinColor"]
        self.assertTrue(b.js("""(() => {
          const d = document.getElementById('pin').getContext('2d').getImageData(0, 0, 400, 300).data;
          const c = [1, 3, 5].map((k) => parseInt('%s'.substr(k, 2), 16));
          for (let k = 0; k < d.length; k += 4)
            if (d[k] === c[0] && d[k + 1] === c[1] && d[k + 2] === c[2] && d[k + 3] === 255) return true;
          return false; })()""" % color), color)
        self.assertPictureIs(query)
        b.key("Escape", "Escape", 27)
        self.assertTrue(b.js("document.getElementById('panel').hidden"))

    def metrics(self, width, height, scale=1, mobile=False):
        self.browser.call("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile},
                          session=True)

    def pin_projection_cell(self, row, column):
        pin_projection_cell(self.browser, row, column)
        self.assertFalse(self.browser.js("document.getElementById('panel').hidden"))

    def test_phone_panel_wraps_sentences_and_keeps_lines_of_numbers_whole(self):
        b = self.browser
        try:
            self.metrics(390, 844, scale=3, mobile=True)
            # Rays at a slant, with candidates off their faces: long lines of numbers and
            # long sentences in the method's steps.
            query = "focal-z=30&focal-y=20&grid-res=7&voxels=4"
            b.open(query)
            self.pin_projection_cell(1, 5)
            lines = b.js("""[...document.querySelectorAll('#panel .lines span')].map((s) => {
              const r = s.getBoundingClientRect(), rects = document.createRange();
              rects.selectNodeContents(s);
              const tops = new Set([...rects.getClientRects()].map((q) => Math.round(q.top)));
              return {kind: s.className, text: s.textContent, lines: tops.size, right: r.right,
                      scroll: s.scrollWidth, client: s.clientWidth}; })""")
            width = b.js("innerWidth")
            panel = b.js("(() => { const r = document.getElementById('panel').getBoundingClientRect(); "
                         "return [r.left, r.right, r.width]; })()")
            self.assertEqual(width, 390)
            self.assertGreaterEqual(panel[0], 0)
            self.assertLessEqual(panel[1], width)
            numbers = [l for l in lines if l["kind"] == "numbers"]
            sentences = [l for l in lines if l["kind"] == "sentence"]
            self.assertEqual(len(numbers) + len(sentences), len(lines), lines)
            for line in lines:
                self.assertLessEqual(line["right"], panel[1], line)
            # Every line of numbers on one line, those wider than the panel scrolling by
            # themselves; every sentence within the panel, the long ones wrapped.
            for line in numbers:
                self.assertEqual(line["lines"], 1, line)
            self.assertTrue(any(l["scroll"] > l["client"] for l in numbers), numbers)
            for line in sentences:
                self.assertLessEqual(line["scroll"], line["client"], line)
            self.assertTrue(any(l["lines"] > 1 for l in sentences), sentences)
            # The step of a face and the chord are numbers; the method's stop is a sentence.
            kinds = {l["text"].split(" ")[0]: l["kind"] for l in lines}
            self.assertEqual(kinds["x-"], "numbers")
            self.assertEqual(kinds["Slopes:"], "numbers")
            self.assertTrue(all(l["kind"] == "sentence" for l in lines if l["text"].startswith("The method stops")))
            # Still the texts quorvex-render explains, line for line.
            ray = b.js("document.getElementById('ray-text').textContent")
            method = b.js("document.getElementById('method-text').textContent")
            row, column = ray.split("\n")[0][len("Ray row "):].split(", column ")
            self.assertEqual((row, column), ("1", "5"))
            native = subprocess.run([ARGS.render] + render_args(query) + ["--explain", "1,5"],
                                    check=True, capture_output=True, text=True).stdout
            self.assertEqual(ray + "\n" + method + "\n", native)
        finally:
            self.metrics(1000, 800)

    # The three screens the page is held to: a phone, a laptop and a large screen.
    SCREENS = (("phone", 390, 844, 3, True), ("laptop", 1440, 900, 2, False), ("screen", 1920, 1080, 1, False))

    def test_picture_fits_each_screen_sharp_and_every_control_in_reach(self):
        b = self.browser
        query = "focal-z=30&focal-y=20&grid-res=7&cam-x=20&voxels=4"
        reach = """(() => {
          const wide = [...document.querySelectorAll('input, select, button, a, label')]
            .filter((e) => e.getClientRects().length > 0)
            .filter((e) => { const r = e.getBoundingClientRect(); return r.left < 0 || r.right > innerWidth; })
            .map((e) => e.id || e.textContent);
          return [document.documentElement.scrollWidth, innerWidth, wide]; })()"""
        try:
            for name, width, height, ratio, mobile in self.SCREENS:
                with self.subTest(screen=name):
                    self.metrics(width, height, scale=ratio, mobile=mobile)
                    if mobile:
                        b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=True)
                    b.open(query)
                    f = b.frame()
                    # The frame is the picture's CSS size, drawn at the ratio: the canvas
                    # holds CSS size x K pixels, those of quorvex-render --size --scale.
                    self.assertEqual((f["width"], f["height"], f["scale"]), (f["cssWidth"], f["cssHeight"], ratio))
                    self.assertEqual((f["canvasWidth"], f["canvasHeight"]), (ratio * f["width"], ratio * f["height"]))
                    self.assertEqual(f["height"], f["width"] * 3 // 4)
                    self.assertPictureIs(query)
                    # As large as the page lets it be: the phone's width, beside the
                    # controls elsewhere, within the window's height.
                    controls = b.js("(() => { const r = document.querySelector('.column').getBoundingClientRect(); "
                                    "return [r.left, r.top]; })()")
                    picture = b.js("(() => { const r = document.getElementById('picture').getBoundingClientRect(); "
                                   "return [r.left, r.right, r.bottom]; })()")
                    if mobile:
                        self.assertGreaterEqual(f["cssWidth"], 0.9 * width)
                    else:
                        self.assertGreaterEqual(f["cssWidth"], 0.45 * width)
                        self.assertGreaterEqual(controls[0], picture[1])  # beside it
                        self.assertLessEqual(picture[2], height)
                    # No sideways scrolling for the page, and every control within it.
                    scroll, inner, wide = b.js(reach)
                    self.assertLessEqual(scroll, inner)
                    self.assertEqual(wide, [])
                    if mobile:
                        heights = b.js("[...document.querySelectorAll('#sliders input, .boxes input, .view input, "
                                       ".downloads input, select, button')].filter((e) => e.getClientRects().length > 0)"
                                       ".map((e) => e.getBoundingClientRect().height)")
                        self.assertGreaterEqual(min(heights), 44)
                    # A pinned ray's panel: only its lines of numbers scroll sideways.
                    self.pin_projection_cell(1, 5)
                    panel = b.js("""(() => {
                      const p = document.getElementById('panel');
                      const sentences = [...p.querySelectorAll('.sentence')].filter((s) => s.scrollWidth > s.clientWidth);
                      return [p.scrollWidth, p.clientWidth, sentences.length, p.getBoundingClientRect().right]; })()""")
                    self.assertLessEqual(panel[0], panel[1])
                    self.assertEqual(panel[2], 0)
                    self.assertLessEqual(panel[3], width)
                    scroll, inner, wide = b.js(reach)
                    self.assertLessEqual(scroll, inner)
                    self.assertEqual(wide, [])
        finally:
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": False}, session=True)
            self.metrics(1000, 800)

    def test_picture_is_laid_out_again_when_the_window_changes(self):
        b = self.browser
        try:
            self.metrics(1440, 900, scale=2)
            b.open("grid-res=9")
            self.assertEqual(b.frame()["scale"], 2)
            # Narrower, and at a ratio between whole ones: drawn again at the ratio rounded
            # up, its canvas shown scaled down, once the change has settled.
            self.metrics(600, 900, scale=1.5, mobile=True)
            b.js("new Promise((r) => setTimeout(r, 600))")
            f = b.frame()
            self.assertEqual((f["width"], f["scale"]), (f["cssWidth"], 2))
            self.assertEqual(f["canvasWidth"], 2 * f["width"])
            self.assertEqual(b.js("document.getElementById('picture').style.imageRendering"), "auto")
            self.assertPictureIs("grid-res=9")
        finally:
            self.metrics(1000, 800)

    def test_fingers_tap_turn_swing_and_reset_on_a_phone(self):
        b = self.browser
        try:
            self.metrics(390, 844, scale=3, mobile=True)
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=True)
            # One ray, no chord: a finger 8 CSS pixels beside its line still pins it.
            query = "focal-y=40&grid-res=1&no-chords"
            b.open(query)
            self.assertEqual(b.js("getComputedStyle(document.getElementById('picture')).touchAction"), "none")
            self.assertEqual(b.js("getComputedStyle(document.body).touchAction"), "auto")
            ends = b.js("""(() => {
              const c = document.getElementById('picture');
              const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
              const green = [];
              for (let k = 0; k < d.length; k += 4)
                if (d[k + 1] > 100 && d[k] < 100 && d[k + 2] < 100) green.push([(k / 4) % c.width, Math.floor(k / 4 / c.width)]);
              green.sort((p, q) => p[0] - q[0]);
              return [green[0], green[green.length - 1]]; })()""")
            (ax, ay), (gx, gy) = b.picture_point(*ends[0]), b.picture_point(*ends[1])
            length = ((gx - ax) ** 2 + (gy - ay) ** 2) ** 0.5
            self.assertGreater(length, 60)
            mx, my = (ax + gx) / 2, (ay + gy) / 2
            nx, ny = -(gy - ay) / length, (gx - ax) / length  # at right angles, one CSS pixel
            panel = "new Promise((r) => setTimeout(() => r(document.getElementById('panel').hidden), 600))"
            b.tap(mx + 8 * nx, my + 8 * ny)
            self.assertFalse(b.js(panel))
            ray = b.js("document.getElementById('ray-text').textContent")
            method = b.js("document.getElementById('method-text').textContent")
            self.assertTrue(ray.startswith("Ray row 0, column 0\n"), ray)
            f = b.frame()
            native = subprocess.run([ARGS.render] + render_args(query) + ["--size", "%dx%d" % (f["width"], f["height"]),
                                                                          "--explain", "0,0"],
                                    check=True, capture_output=True, text=True).stdout
            self.assertEqual(ray + "\n" + method + "\n", native)
            # Far from it, on empty picture: unpinned.
            b.tap(mx + 60 * nx, my + 60 * ny)
            self.assertTrue(b.js(panel))
            # One finger turns the camera, a degree a CSS pixel; two swing the focal point.
            x, y = b.picture_point(f["width"] * 3 // 2, f["height"] * 3 // 2)
            b.touch("touchStart", [(x, y)])
            for step in range(1, 7):
                b.touch("touchMove", [(x + 5 * step, y + 2 * step)])
            b.touch("touchEnd", [])
            self.assertEqual(b.js("location.search"), "?" + query.replace("&no-chords", "&cam-x=-12&cam-z=30&no-chords"))
            b.touch("touchStart", [(x - 20, y)])
            b.touch("touchStart", [(x - 20, y), (x + 20, y)])
            for step in range(1, 5):
                b.touch("touchMove", [(x - 20 - 5 * step, y - 5 * step), (x + 20 - 5 * step, y - 5 * step)])
            b.touch("touchEnd", [])
            self.assertEqual(b.js("location.search"),
                             "?focal-z=-20&focal-y=60&grid-res=1&cam-x=-12&cam-z=30&no-chords")
            # A double tap puts the six angles back to 0 and pins nothing.
            b.tap(x, y)
            b.tap(x, y)
            self.assertTrue(b.js(panel))
            self.assertEqual(b.js("location.search"), "?grid-res=1&no-chords")
        finally:
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": False}, session=True)
            self.metrics(1000, 800)

    def test_touch_screens_get_the_hints_and_ray_texts_as_a_line(self):
        b = self.browser
        hints = " ".join(table()["shared"]["hints"].split("\n"))
        line = "(() => { const p = document.getElementById('tip-line'); return [p.hidden, p.textContent]; })()"
        # Headless Chromium has no pointer that hovers either way: the line follows the
        # media query, and touch emulation makes sure of it.
        b.open()
        self.assertEqual(b.js(line)[0], not b.js("matchMedia('(hover: none)').matches"))
        try:
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=True)
            b.open("grid-res=7")
            self.assertTrue(b.js("matchMedia('(hover: none)').matches"))
            self.assertEqual(b.js(line), [False, hints])
            self.assertGreater(b.js("document.getElementById('tip-line').getBoundingClientRect().height"), 0)
            # A pen resting on the middle ray: its numbers on the line, no tooltip; away
            # from it, the hints again.
            f = b.frame()
            x, y = b.picture_point(f["canvasWidth"] * 3 // 20, f["canvasHeight"] // 2)
            rest = ("document.getElementById('picture').dispatchEvent(new PointerEvent('%s', "
                    "{pointerType: 'pen', clientX: %f, clientY: %f}))")
            b.js(rest % ("pointermove", x, y))
            shown = b.js(line)
            self.assertFalse(shown[0])
            self.assertTrue(shown[1].startswith("Ray row 3, column "), shown[1])
            self.assertIn("\nFocal point (-200, 0, 0)\n", shown[1])
            self.assertTrue(b.js("document.getElementById('tooltip').hidden"))
            b.js(rest % ("pointerleave", x, y))
            self.assertEqual(b.js(line), [False, hints])
        finally:
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": False}, session=True)

    def test_projection_frames_the_pinned_cell_and_its_legend_is_as_wide(self):
        b = self.browser
        query = "focal-z=30&focal-y=20&grid-res=7&cam-x=20"
        try:
            self.metrics(1920, 1080)
            b.open(query)
            self.pin_projection_cell(2, 4)
            widths = b.js("['projection-picture', 'legend-bar', 'legend', 'legend-line'].map((id) => "
                          "document.getElementById(id).getBoundingClientRect().width)")
            self.assertEqual(widths, [widths[0]] * 4)
            self.assertGreater(widths[0], 100)
            w, h, rgb, alpha = b.picture("projection-picture")
            ew, eh, expected = rendered_projection(query, self.tmp)
            self.assertEqual((w, h), (ew, eh))
            self.assertEqual(alpha, {255})
            n = b.js("window.quorvexPage.n()")
            k = w // n
            pin = bytes(int(table()["shared"]["pinColor"][i:i + 2], 16) for i in (1, 3, 5))
            at = lambda x, y: rgb[3 * (y * w + x):3 * (y * w + x) + 3]
            left, top = 4 * k, 2 * k
            # The cell's edge all round in the pin colour, its middle and every pixel
            # outside it as quorvex-render's projection.
            edge = [(left + d, top) for d in range(k)] + [(left + d, top + k - 1) for d in range(k)] + \
                   [(left, top + d) for d in range(k)] + [(left + k - 1, top + d) for d in range(k)]
            self.assertEqual({at(x, y) for x, y in edge}, {pin})
            self.assertNotEqual(at(left + k // 2, top + k // 2), pin)
            outside = [(x, y) for y in range(h) for x in range(w)
                       if not (left <= x < left + k and top <= y < top + k)]
            wrong = sum(1 for x, y in outside if at(x, y) != expected[3 * (y * w + x):3 * (y * w + x) + 3])
            self.assertEqual(wrong, 0)
            self.assertEqual(at(left + k // 2, top + k // 2), expected[3 * ((top + k // 2) * w + left + k // 2):][:3])
        finally:
            self.metrics(1000, 800)

    def test_colour_range_redraws_the_projection_as_quorvex_render_does(self):
        b = self.browser
        query = "focal-z=30&focal-y=20&grid-res=9&cam-x=20"
        b.open(query)
        b.js("document.getElementById('projection-on').click()")
        legend = "[...document.querySelectorAll('#legend span, #legend-line')].map((e) => e.textContent)"
        shown = {}
        for color_range in ("chords", "full"):
            with self.subTest(range=color_range):
                b.js("(() => { const s = document.getElementById('projection-range'); s.value = '%s'; "
                     "s.dispatchEvent(new Event('change')); })()" % color_range)
                w, h, rgb, _ = b.picture("projection-picture")
                self.assertEqual((w, h, rgb), rendered_projection(query, self.tmp, color_range))
                shown[color_range] = (rgb, b.js(legend))
        self.assertNotEqual(shown["chords"][0], shown["full"][0])
        low, _, high, line = shown["chords"][1]
        self.assertTrue(line.startswith("from the shortest chord"), line)
        self.assertEqual(shown["full"][1][0], "0")
        self.assertEqual(shown["full"][1][2], high)
        self.assertIn("shortest " + low + ";", shown["full"][1][3])
        # A choice of its own: the URL and the picture stay as they are.
        self.assertEqual(b.js("location.search"), "?" + query)
        self.assertPictureIs(query)

    def test_help_line_says_what_to_try_in_one_line_on_a_laptop(self):
        b = self.browser
        count = """(() => { const p = document.getElementById('help'), r = document.createRange();
          r.selectNodeContents(p);
          return [p.textContent, new Set([...r.getClientRects()].map((q) => Math.round(q.top))).size,
                  p.getBoundingClientRect().bottom, document.getElementById('picture').getBoundingClientRect().top]; })()"""
        try:
            for width, height, most in ((1280, 800, 1), (390, 844, 3)):
                with self.subTest(width=width):
                    self.metrics(width, height, scale=1 if width > 1000 else 3, mobile=width < 1000)
                    b.open()
                    text, lines, bottom, picture_top = b.js(count)
                    for word in ("Drag", "Shift+drag", "click a ray", "double-click"):
                        self.assertIn(word, text)
                    self.assertGreaterEqual(lines, 1)
                    self.assertLessEqual(lines, most)
                    self.assertLessEqual(bottom, picture_top)  # above the picture
        finally:
            self.metrics(1000, 800)

    def test_mouse_touch_and_keys_link_opens_the_readmes_tables(self):
        b = self.browser
        b.open()
        shown = "getComputedStyle(document.getElementById('keys')).display !== 'none'"
        self.assertFalse(b.js(shown))
        b.js("document.getElementById('keys-link').click()")
        self.assertTrue(b.js(shown))
        tables = b.js("[...document.querySelectorAll('#keys table')].map((t) => [...t.rows].map((r) => "
                      "[...r.cells].map((c) => c.textContent)))")
        self.assertEqual([t[0] for t in tables], [["on the picture", "with a mouse", "by touch"], ["key", "does"]])
        self.assertIn(["all six angles back to 0", "double-click (pins nothing)", "double tap"], tables[0])
        self.assertIn("Esc", [row[0] for row in tables[1]])
        # The README's rows, each one of the page's.
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md"), encoding="utf-8") as f:
            readme = f.read()
        rows = readme[readme.index("| on the picture | with a mouse | by touch |"):].split("\n\n")[0].split("\n")
        self.assertEqual(len(rows) - 1, len(tables[0]))  # less the header's rule
        self.assertIn("size=WxH", b.js("document.getElementById('keys').textContent"))

    def test_controls_follow_every_row_of_the_slider_table(self):
        b = self.browser
        t = table()
        rows = t["sliders"]
        starts = {r["name"]: r["start"] for r in rows}
        b.open()
        # One slider a row, in the table's order, with its range, start, title and caption.
        controls = b.js("""[...document.querySelectorAll('#sliders input')].map((i) => ({
          id: i.id, type: i.type, min: i.min, max: i.max, step: i.step, value: i.value, title: i.title,
          aria: i.getAttribute('aria-label'),
          caption: document.querySelector('label[for="' + i.id + '"]').textContent}))""")
        self.assertEqual(controls, [{"id": "slider-" + r["name"], "type": "range", "min": str(r["min"]),
                                     "max": str(r["max"]), "step": "1", "value": str(r["start"]),
                                     "title": r["title"], "aria": r["title"], "caption": caption}
                                    for r, caption in zip(rows, t["captions"])])

        for r in rows:
            with self.subTest(slider=r["name"]):
                b.open()
                slider = "document.getElementById('slider-%s')" % r["name"]
                positions = dict(starts)

                def expect(position):
                    positions[r["name"]] = position
                    self.assertEqual(b.js(slider + ".value"), str(position))
                    query = query_of(rows, positions)
                    self.assertEqual(b.js("location.search"), "?" + query if query else "")

                # Moved by hand: its parameter in the URL.
                other = r["max"] if r["start"] != r["max"] else r["min"]
                b.js("(() => { const i = %s; i.value = '%d'; i.dispatchEvent(new Event('input')); })()" % (slider, other))
                expect(other)
                # Enter: back to 0 where the row says so.
                b.js(slider + ".focus()")
                b.key("Enter", "Enter", 13)
                expect(0 if r["enterResets"] else other)
                # Page Down and Page Up: the row's page step, within its range.
                b.key("PageDown", "PageDown", 34)
                expect(max(positions[r["name"]] - r["pageStep"], r["min"]))
                b.key("PageUp", "PageUp", 33)
                expect(min(positions[r["name"]] + r["pageStep"], r["max"]))

        # A double-click sets the rows with a turn back to 0 and leaves the others.
        moved = {r["name"]: r["max"] if r["start"] != r["max"] else r["min"] for r in rows}
        b.open(query_of(rows, moved))
        x, y = b.picture_point(200, 150)
        b.mouse("mousePressed", x, y)
        b.mouse("mouseReleased", x, y)
        b.mouse("mousePressed", x, y, clicks=2)
        b.mouse("mouseReleased", x, y, clicks=2)
        reset = {r["name"]: 0 if r["doubleClickTurn"] else moved[r["name"]] for r in rows}
        self.assertEqual(b.js("location.search"), "?" + query_of(rows, reset))
        self.assertEqual(b.js("[...document.querySelectorAll('#sliders input')].map((i) => Number(i.value))"),
                         [reset[r["name"]] for r in rows])

        # A drag, without Shift and with it: the row of that drag that follows the pointer
        # across turns up by dx, the one that follows it down turns down by dy.
        for shift in (False, True):
            with self.subTest(shift=shift):
                b.open()
                x, y = b.picture_point(200, 150)
                modifiers = 8 if shift else 0
                b.mouse("mousePressed", x, y, modifiers=modifiers)
                for step in range(1, 5):
                    b.mouse("mouseMoved", x + 5 * step, y + 2 * step, modifiers=modifiers)  # ends 20 right, 8 down
                b.mouse("mouseReleased", x + 20, y + 8, modifiers=modifiers)
                turned = dict(starts)
                for r in rows:
                    if r["drag"] != "none" and r["dragWithShift"] == shift:
                        turned[r["name"]] += 20 if r["drag"] == "across" else -8
                self.assertEqual(sum(1 for r in rows if turned[r["name"]] != r["start"]), 2)
                self.assertEqual(b.js("location.search"), "?" + query_of(rows, turned))

    def test_hints_and_voxel_grids_are_the_shared_ones(self):
        b = self.browser
        shared = table()["shared"]
        for query, shown in (("", 0), ("voxels=5", 5), ("voxels=16", 16)):
            with self.subTest(query=query):
                b.open(query)
                menu = b.js("[...document.querySelectorAll('#voxels option')].map((o) => [o.value, o.textContent, o.selected])")
                grids = sorted(set(shared["voxelGrids"]) | {shown})
                self.assertEqual(menu, [[str(n), "Off" if n == 0 else str(n), n == shown] for n in grids])
        # Away from the rays, the picture's tooltip holds the hints.
        b.open()
        x, y = b.picture_point(2, 2)
        b.mouse("mouseMoved", x, y, clicks=0)
        self.assertEqual(b.js("document.getElementById('tooltip').textContent"), shared["hints"])
        self.assertFalse(b.js("document.getElementById('tooltip').hidden"))

    def test_downloads_hold_the_products(self):
        b = self.browser
        query = "grid-res=3&focal-z=20"
        self.metrics(900, 700, scale=2)
        self.addCleanup(self.metrics, 1000, 800)
        b.open(query)
        saved = self.downloads(["save-png", "save-svg", "save-csv"])
        # The frame as shown: its logical size for the CSV and the SVG, and its scale too
        # for the PNG, whose pixels are the canvas's.
        frame = b.frame()
        self.assertEqual(frame["scale"], 2)
        size = ["--size", "%dx%d" % (frame["width"], frame["height"])]
        hits = subprocess.run([ARGS.render] + render_args(query) + size + ["--hits", "-"],
                              check=True, capture_output=True).stdout
        self.assertEqual(saved["text/csv"], hits)
        svg = os.path.join(self.tmp, "expected.svg")
        subprocess.run([ARGS.render] + render_args(query) + size + ["--svg", svg], check=True)
        with open(svg, "rb") as f:
            self.assertEqual(saved["image/svg+xml"], f.read())
        # The browser's PNG: other bytes, the same pixels.
        png = os.path.join(self.tmp, "saved.png")
        with open(png, "wb") as f:
            f.write(saved["image/png"])
        self.assertEqual(read_png(png), rendered(query, self.tmp, frame))

    def downloads(self, buttons):
        """What these buttons hand to their Blob URLs, caught before the browser saves it,
        by the Blob's type."""
        saved = self.browser.js("""new Promise((done) => {
          const got = {}, buttons = %s;
          const keep = URL.createObjectURL;
          URL.createObjectURL = (blob) => {
            blob.arrayBuffer().then((buffer) => {
              const d = new Uint8Array(buffer);
              let s = '';
              for (let k = 0; k < d.length; k += 0x8000) s += String.fromCharCode.apply(null, d.subarray(k, k + 0x8000));
              got[blob.type] = btoa(s);
              if (Object.keys(got).length === buttons.length) {
                URL.createObjectURL = keep;
                done(got);
              }
            });
            return keep(blob);
          };
          HTMLAnchorElement.prototype.click = function () {};
          for (const id of buttons) document.getElementById(id).click();
        })""" % json.dumps(buttons))
        return {kind: base64.b64decode(data) for kind, data in saved.items()}

    def press(self, button):
        """A button given the focus and clicked, as a pointer or the keyboard does."""
        self.browser.js("(() => { const b = document.getElementById('%s'); b.focus(); b.click(); })()" % button)

    def panel_state(self):
        """The walk's label, whether Previous and Next are enabled, the method's lines
        marked current, and whether the page's pin overlay has any pixel."""
        return self.browser.js("""(() => {
          const pin = document.getElementById('pin');
          const overlay = pin.getContext('2d').getImageData(0, 0, pin.width, pin.height).data.some((v, k) => k % 4 === 3 && v > 0);
          return {label: document.getElementById('walk-step').textContent,
                  previous: !document.getElementById('walk-previous').disabled,
                  next: !document.getElementById('walk-next').disabled,
                  current: [...document.querySelectorAll('#method-text .current')].map((s) => s.textContent),
                  overlay}; })()""")

    def test_walking_the_method_draws_each_step_as_quorvex_render_does(self):
        b = self.browser
        # The ray through the corner of a wide grid, which leaves through an edge.
        query = "grid-size=500&grid-dist=0&voxels=4"
        b.open(query)
        self.pin_projection_cell(3, 3)
        b.js("document.getElementById('projection-on').click()")
        method = explained(query, "--explain", "3,3").split("\n")
        self.assertEqual(self.panel_state(), {"label": "All 7 steps", "previous": False, "next": True,
                                              "current": [], "overlay": True})
        self.assertPictureIs(query)
        # Steps 1 to 6 are the faces in the method's order, each its line of the text;
        # step 7 the result, the lines from the method's stop on.
        faces = ["x-", "x+", "y-", "y+", "z-", "z+"]
        stop = next(k for k, line in enumerate(method) if line.startswith("The method stops"))
        for step in range(1, 8):
            with self.subTest(step=step):
                self.press("walk-next")
                state = self.panel_state()
                lines = ([line for line in method if line.startswith(faces[step - 1] + " (")] if step < 7
                         else [line for line in method[stop:] if line])
                self.assertEqual(state, {"label": "Step %d of 7" % step, "previous": True, "next": step < 7,
                                         "current": lines, "overlay": False})
                self.assertPictureIs(query, ["--pin", "3,3", "--step", str(step)])
        # Past the end nothing moves; the arrow keys walk while the panel has the focus
        # (the disabled Next handed it to the panel).
        self.assertEqual(b.js("document.activeElement.id"), "panel")
        b.key("ArrowRight", "ArrowRight", 39)
        self.assertEqual(self.panel_state()["label"], "Step 7 of 7")
        for _ in range(3):
            b.key("ArrowLeft", "ArrowLeft", 37)
        self.assertEqual(self.panel_state()["label"], "Step 4 of 7")
        self.assertPictureIs(query, ["--pin", "3,3", "--step", "4"])
        # Back at the start the picture is the frame alone, the pin over it.
        for _ in range(5):
            b.key("ArrowLeft", "ArrowLeft", 37)
        self.assertEqual(self.panel_state(), {"label": "All 7 steps", "previous": False, "next": True,
                                              "current": [], "overlay": True})
        self.assertPictureIs(query)
        # Another ray pinned starts again at 0.
        self.press("walk-next")
        b.key("Escape", "Escape", 27)
        self.pin_projection_cell(2, 2)
        self.assertEqual(self.panel_state()["label"], "All 7 steps")
        self.assertPictureIs(query)

    def test_slabs_tab_shows_quorvex_renders_slabs(self):
        b = self.browser
        query = "grid-size=500&grid-dist=0"
        b.open(query)
        self.pin_projection_cell(3, 3)
        shown = "[...document.querySelectorAll('#panel [role=tabpanel]')].map((p) => !p.hidden)"
        self.assertEqual(b.js(shown), [True, False])
        self.assertEqual(b.js("document.getElementById('slab-text').textContent"), "")
        b.js("document.getElementById('tab-slabs').click()")
        self.assertEqual(b.js(shown), [False, True])
        self.assertEqual(b.js("document.getElementById('tab-slabs').getAttribute('aria-selected')"), "true")
        ray = b.js("document.getElementById('ray-text').textContent")
        slabs = b.js("document.getElementById('slab-text').textContent")
        self.assertEqual(ray + "\n" + slabs + "\n", explained(query, "--explain-slabs", "3,3"))
        # It follows the pinned ray; the Method tab shows the steps again.
        b.js("document.getElementById('projection-on').click()")  # hidden, shown again to pin
        self.pin_projection_cell(0, 1)
        slabs = b.js("document.getElementById('slab-text').textContent")
        ray = b.js("document.getElementById('ray-text').textContent")
        self.assertEqual(ray + "\n" + slabs + "\n", explained(query, "--explain-slabs", "0,1"))
        b.js("document.getElementById('tab-method').click()")
        self.assertEqual(b.js(shown), [True, False])
        method = b.js("document.getElementById('method-text').textContent")
        self.assertEqual(ray + "\n" + method + "\n", explained(query, "--explain", "0,1"))

    def test_grid_of_rays_box_draws_it_and_keeps_it_in_the_url(self):
        b = self.browser
        b.open("grid-res=4")
        self.assertFalse(b.js("document.getElementById('grid').checked"))
        b.js("document.getElementById('grid').click()")
        self.assertEqual(b.js("location.search"), "?grid-res=4&show-grid")
        self.assertPictureIs("grid-res=4&show-grid")
        b.open("grid-res=4&show-grid")
        self.assertTrue(b.js("document.getElementById('grid').checked"))
        b.js("document.getElementById('grid').click()")
        self.assertEqual(b.js("location.search"), "?grid-res=4")
        self.assertPictureIs("grid-res=4")

    def test_pinned_ray_in_downloads(self):
        b = self.browser
        query = "grid-size=500&grid-dist=0&voxels=4"
        self.metrics(900, 700, scale=2)
        self.addCleanup(self.metrics, 1000, 800)
        b.open(query)
        self.pin_projection_cell(3, 3)
        frame = b.frame()
        self.assertEqual(frame["scale"], 2)
        size = ["--size", "%dx%d" % (frame["width"], frame["height"])]
        svg = os.path.join(self.tmp, "expected.svg")
        png = os.path.join(self.tmp, "saved.png")
        self.assertFalse(b.js("document.getElementById('pin-downloads').checked"))
        b.js("document.getElementById('pin-downloads').click()")
        for step in (0, 2):
            with self.subTest(step=step):
                for _ in range(step):
                    self.press("walk-next")
                pin = ["--pin", "3,3"] + (["--step", str(step)] if step else [])
                saved = self.downloads(["save-png", "save-svg"])
                subprocess.run([ARGS.render] + render_args(query) + pin + size + ["--svg", svg], check=True)
                with open(svg, "rb") as f:
                    self.assertEqual(saved["image/svg+xml"], f.read())
                with open(png, "wb") as f:
                    f.write(saved["image/png"])
                self.assertEqual(read_png(png), rendered(query, self.tmp, frame, pin))
        # Unchecked, the downloads are the frame alone again, whatever the picture shows.
        b.js("document.getElementById('pin-downloads').click()")
        saved = self.downloads(["save-png", "save-svg"])
        subprocess.run([ARGS.render] + render_args(query) + size + ["--svg", svg], check=True)
        with open(svg, "rb") as f:
            self.assertEqual(saved["image/svg+xml"], f.read())
        with open(png, "wb") as f:
            f.write(saved["image/png"])
        self.assertEqual(read_png(png), rendered(query, self.tmp, frame))


def measure():
    """Time to the first frame, against the frame's size and on the three screens, and the
    redraw of the benchmark frame at the picture's size in an 800 x 600 window beside the
    native frame of that size."""
    bench_query = "grid-res=64&cam-x=20&cam-z=30"
    b = Browser(width=800, height=600)
    try:
        def first_frame(query, loads):
            times = []
            for _ in range(loads):
                b.open(query)
                times.append(b.js("window.quorvexPage.firstFrameMs"))
            return statistics.median(times), min(times), max(times)

        t = first_frame("", 7)
        print("time to first frame at 800 x 600: median %.1f ms of 7 loads (min %.1f, max %.1f)" % t)
        for size in ("400x300", "1024x768", "1600x1200", "2048x2048", "3840x2160"):
            t = first_frame(bench_query + "&size=" + size, 5)
            print("time to first frame, the 64 x 64 frame at size=%s: median %.1f ms of 5 loads (min %.1f, max %.1f)"
                  % ((size,) + t))
        for name, width, height, ratio, mobile in PageInChromium.SCREENS:
            b.call("Emulation.setDeviceMetricsOverride",
                   {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile}, session=True)
            t = first_frame(bench_query, 5)
            f = b.frame()
            print("time to first frame, %s %d x %d at ratio %d (%d x %d at K = %d): median %.1f ms of 5 loads"
                  % (name, width, height, ratio, f["width"], f["height"], f["scale"], t[0]))
        b.call("Emulation.setDeviceMetricsOverride",
               {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False}, session=True)
        b.open(bench_query)
        f = b.frame()
        b.js("window.quorvexPage.bench(20)")  # warm up
        runs = [b.js("window.quorvexPage.bench(100)", timeout=300) for _ in range(5)]
        draw = statistics.median(r["drawMs"] for r in runs)
        redraw = statistics.median(r["redrawMs"] for r in runs)
        size = "%dx%d" % (f["width"], f["height"])
        print("page at 800 x 600, 64 x 64 rays at the picture's %s (K = %d): draw %.3f ms, redraw onto the "
              "canvas %.3f ms (medians of 5 x 100)" % (size, f["scale"], draw, redraw))
    finally:
        b.close()
    if ARGS.bench:
        out = subprocess.run([ARGS.bench, "--benchmark_filter=^BM_Frame/Raster/%s$" % size,
                              "--benchmark_format=json"], check=True, capture_output=True, text=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
        # The benchmark's own median of its repetitions.
        medians = [r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[r["time_unit"]]
                   for r in json.loads(out)["benchmarks"] if r.get("aggregate_name") == "median"]
        if not medians:
            print("quorvex_bench has no BM_Frame/Raster/%s to hold the page to" % size)
            return
        print("native BM_Frame/Raster/%s: median %.3f ms; page redraw / native %.2f, draw / native %.2f"
              % (size, medians[0], redraw / medians[0], draw / medians[0]))


def screenshot(path):
    b = Browser(width=1180, height=880)
    try:
        shoot(b, path, 1)
    finally:
        b.close()


def shoot(b, path, ratio):
    """The page with a ray pinned on a 9-grid with its voxels and the projection shown,
    captured at one pixel a CSS pixel."""
    b.open("focal-z=30&focal-y=20&grid-res=9&cam-x=20&cam-z=30&voxels=4")
    b.js("document.getElementById('projection-on').click()")
    px, py = b.js("""(() => {
      const c = document.getElementById('picture');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      for (let k = 4 * (Math.floor(c.height / 2) * c.width + Math.floor(c.width * 0.65)); k < d.length; k += 4)
        if (d[k] === 255 && d[k + 1] === 0 && d[k + 2] === 0) return [(k / 4) % c.width, Math.floor(k / 4 / c.width)];
      return [0, 0]; })()""")
    x, y = b.picture_point(px, py)
    b.mouse("mousePressed", x, y)
    b.mouse("mouseReleased", x, y)
    b.js("new Promise((r) => setTimeout(r, 700))")
    width, height = b.js("[innerWidth, innerHeight]")
    shot = b.call("Page.captureScreenshot", {"format": "png", "clip": {"x": 0, "y": 0, "width": width,
                                                                       "height": height, "scale": 1 / ratio}},
                  session=True)
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(path)


def step_screenshot(path, slabs):
    """The page with the ray through the corner of a wide grid pinned, at step 4 of the
    method (the face y+, whose candidate the half-open rule turns away), or with the
    panel's Slabs tab; captured at one pixel a CSS pixel."""
    b = Browser(width=1180, height=880)
    try:
        b.open("grid-size=500&grid-dist=0&cam-x=20&cam-z=30")
        pin_projection_cell(b, 3, 3)
        b.js("document.getElementById('projection-on').click()")  # hidden again
        b.js("window.scrollTo(0, 0)")
        for _ in range(4):
            b.js("document.getElementById('walk-next').click()")
        if slabs:
            b.js("document.getElementById('tab-slabs').click()")
        width, height = b.js("[innerWidth, innerHeight]")
        shot = b.call("Page.captureScreenshot", {"format": "png", "clip": {"x": 0, "y": 0, "width": width,
                                                                           "height": height, "scale": 1}},
                      session=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print(path)
    finally:
        b.close()


def screenshots(folder):
    """The page on the three screens of the tests: web-phone.png, web-laptop.png and
    web-screen.png."""
    b = Browser()
    try:
        for name, width, height, ratio, mobile in PageInChromium.SCREENS:
            b.call("Emulation.setDeviceMetricsOverride",
                   {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile}, session=True)
            shoot(b, os.path.join(folder, "web-%s.png" % name), ratio)
    finally:
        b.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--table", help="quorvex_page_table, for the tests")
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--bench")
    parser.add_argument("--screenshot")
    parser.add_argument("--screenshots", help="a folder for the three screens' pictures")
    parser.add_argument("--step-screenshot", help="a picture of a step of the method, pinned")
    parser.add_argument("--slabs", action="store_true", help="with --step-screenshot: the Slabs tab")
    ARGS, rest = parser.parse_known_args()
    if not shutil.which("chromium"):
        print("Chromium is not installed (Debian's chromium): the page's tests are skipped")
        return 77
    if not os.path.exists(ARGS.page):
        print("no page at " + ARGS.page + ": the page's tests are skipped")
        return 77
    if ARGS.measure:
        measure()
        return 0
    if ARGS.screenshot:
        screenshot(ARGS.screenshot)
        return 0
    if ARGS.screenshots:
        screenshots(ARGS.screenshots)
        return 0
    if ARGS.step_screenshot:
        step_screenshot(ARGS.step_screenshot, ARGS.slabs)
        return 0
    if not ARGS.table:
        parser.error("the tests need --table")
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
