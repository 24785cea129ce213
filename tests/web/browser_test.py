#!/usr/bin/python3
"""The web build in a real browser: headless Chromium, driven through its DevTools
protocol, loads the page from a local server. Frames are held still at chosen counts
("?hold=N", webHoldAt), so the browser's frames can be held against the native headless
program's shots of the same frame, and input lands in a known frame.

usage: browser_test.py --web build-web --native build/bin/orvanta [unittest options]
Pictures (the browser's shots, the native ones, their differences) and the figures go to
WEB/test-output/.
"""
import argparse
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "hosts", "web"))
import cdp  # noqa: E402
import serve  # noqa: E402

ARGS = None
FIGURES = {}

# The phone the page is shown on: 540 x 960 CSS pixels at a pixel ratio of 2 is the
# native program's default 1080 x 1920 frame.
PHONE = (540, 960, 2)
TABLET = (768, 1024, 2)

# Browser and native frames come from two software rasterisers (SwiftShader, llvmpipe)
# that round a little differently (seen: channels off by 12 at most, 0.06 on average):
# a pixel counts as different when a channel is off by more than PIXEL_SLACK, and a
# frame matches when under FRAME_SHARE of its pixels differ and the mean difference of
# all channels stays under MEAN_SLACK. A frame one step early or late, a shifted layout
# or a sparkle of other particles is far beyond these.
PIXEL_SLACK = 16
FRAME_SHARE = 0.0005
MEAN_SLACK = 0.25

DRESS_SCRIPT = os.path.join(ROOT, "tests", "cli", "scripts", "dress_bride.txt")

# The settings of a player who has been through the houses before the church.
OPEN_CHURCH = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
\t<key>cake_key</key>
\t<true/>
\t<key>card_key</key>
\t<true/>
\t<key>church_key</key>
\t<true/>
\t<key>dress_key</key>
\t<true/>
</dict>
</plist>
"""


def out_dir():
    path = os.path.join(ARGS.web, "test-output")
    os.makedirs(path, exist_ok=True)
    return path


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def jpeg_size(data):
    """(width, height) from a JPEG's first frame header, or None."""
    if data[:2] != b"\xff\xd8":
        return None
    pos = 2
    while pos + 9 < len(data):
        if data[pos] != 0xFF:
            return None
        marker, length = data[pos + 1], struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    return None


def native_shots(frame, script):
    """Runs the native headless program on the script; {shot name: PNG bytes}."""
    work = tempfile.mkdtemp(prefix="orvanta-native-")
    try:
        path = os.path.join(work, "script.txt")
        with open(path, "w") as f:
            f.write(script)
        run = subprocess.run(
            [ARGS.native, "--headless", "--frame", "%dx%d" % frame, "--script", path,
             "--screenshot-dir", os.path.join(work, "shots"),
             "--data-dir", os.path.join(work, "data"),
             "--storage-dir", os.path.join(work, "storage")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
        if run.returncode != 0:
            raise AssertionError("the native program failed:\n" + run.stdout[-3000:])
        shots = {}
        for name in os.listdir(os.path.join(work, "shots")):
            with open(os.path.join(work, "shots", name), "rb") as f:
                shots[name] = f.read()
        return shots
    finally:
        shutil.rmtree(work, ignore_errors=True)


def find(tree, cls=None, tag=None):
    """The first node of the dump (depth first, drawing order) of that class and tag."""
    if (cls is None or tree.get("class") == cls) and (tag is None or tree.get("tag") == tag):
        return tree
    for child in tree.get("children", []):
        hit = find(child, cls, tag)
        if hit:
            return hit
    return None


def find_button(tree, tag):
    """The first button of the dump (any kind of button) with that tag."""
    if tree.get("class", "").endswith("Button") and tree.get("tag") == tag:
        return tree
    for child in tree.get("children", []):
        hit = find_button(child, tag)
        if hit:
            return hit
    return None


def parse_point(word):
    """A script point written as c(X,Y,FLAGS) (the game's canvas, FLAGS of t, b, l, r):
    ("canvas", x, y, flags)."""
    if not (word.startswith("c(") and word.endswith(")")):
        raise AssertionError("the replay does not know the point " + word)
    parts = word[2:-1].split(",")
    flags = parts[2] if len(parts) > 2 else ""
    return ("canvas", float(parts[0]), float(parts[1]), flags)


def parse_script(text):
    """The script's commands this test replays: (kind, values)."""
    commands = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "wait":
            commands.append(("wait", float(words[1])))
        elif words[0] == "tap" and len(words) == 2:
            commands.append(("tap", parse_point(words[1])))
        elif words[0] == "tap":
            commands.append(("tap", (float(words[1]), float(words[2]))))
        elif words[0] in ("down", "move", "up") and len(words) == 2:
            commands.append((words[0], parse_point(words[1])))
        elif words[0] == "drag" and len(words) == 4:
            commands.append(("drag", (parse_point(words[1]), parse_point(words[2]),
                                      max(1, round(float(words[3]) * 60)))))
        elif words[0] == "shot":
            commands.append(("shot", words[1]))
        elif words[0] == "key" and words[1:] == ["back"]:
            commands.append(("key", "back"))
        else:
            raise AssertionError("the replay does not know the script line: " + line)
    return commands


class Game:
    """The game's page in one browser tab."""

    def __init__(self, browser, url, screen=PHONE, context=None):
        self.browser = browser
        self.url = url
        self.screen = screen
        self.page = browser.new_page(*screen, context=context)

    def open(self, query=""):
        self.page.goto(self.url + query)
        self.page.wait_for("window.Module && Module.orvantaPage && "
                           "Module.orvantaPage.marks['first-frame']", timeout=120,
                           what="the first frame")

    def reload(self):
        self.page.evaluate("location.reload()")
        time.sleep(0.2)
        self.page.wait_for("window.Module && Module.orvantaPage && "
                           "Module.orvantaPage.marks['first-frame']", timeout=120,
                           what="the first frame after the reload")

    def js(self, expression, **kw):
        return self.page.evaluate(expression, **kw)

    def frames(self):
        return int(self.js("Module._webFrameCount()"))

    def hold(self, frame, timeout=180):
        """Lets the frames run to `frame` and stop there, drawn."""
        self.js("Module._webHoldAt(%d)" % frame)
        self._wait_held(frame, timeout)

    def hold_after(self, frames, timeout=180):
        """Lets `frames` more frames run and stops there, drawn; the frame it stopped at.
        The count is read and the hold set in one evaluation: between two, free frames
        would run on."""
        frame = int(self.js("(function() { var f = Module._webFrameCount() + %d; "
                            "Module._webHoldAt(f); return f; })()" % frames))
        self._wait_held(frame, timeout)
        return frame

    def _wait_held(self, frame, timeout):
        self.page.wait_for("Module._webFrameCount() >= %d" % frame, timeout=timeout,
                           what="frame %d" % frame)
        # One more browser frame, so the last drawing is on the screen.
        self.js("new Promise(function(r) { requestAnimationFrame(function() { "
                "requestAnimationFrame(r); }); })")
        got = self.frames()
        if got != frame:
            raise AssertionError("held at frame %d, not %d" % (got, frame))

    def release(self):
        self.js("Module._webHoldAt(-1)")

    def dump(self):
        return json.loads(self.js("Module.UTF8ToString(Module._webDumpScene())"))

    def view(self):
        return json.loads(self.js("Module.UTF8ToString(Module._webViewInfo())"))

    def css_per_frame_pixel(self):
        return self.screen[0] / self.view()["frame"][0]

    def scene_to_frame(self, x, y):
        v = self.view()
        return ((x - v["origin"][0]) * v["scale"],
                v["frame"][1] - (y - v["origin"][1]) * v["scale"])

    def touches(self):
        return int(self.js("Module._webActiveTouches()"))

    def canvas_to_frame(self, point):
        """Frame pixels of a canvas point, placed as the game places it."""
        _, x, y, flags = point
        scene = json.loads(self.js("Module.UTF8ToString(Module._webCanvasToScene(%r, %r, %d, %d, "
                                   "%d, %d))" % (x, y, "t" in flags, "b" in flags,
                                                 "l" in flags, "r" in flags)))
        return self.scene_to_frame(scene[0], scene[1])

    def touch_frame(self, kind, x, y, finger=0):
        """One touch event at frame pixels on a held game, then one frame, as the native
        script's down, move and up."""
        k = self.css_per_frame_pixel()
        frame = self.frames()
        if kind == "up":
            self.page.touch("touchEnd", [])
            self.page.wait_for("Module._webActiveTouches() == 0", what="the lift's arrival")
        else:
            self.page.touch("touchStart" if kind == "down" else "touchMove",
                            [(x * k, y * k, finger)])
            self.page.wait_for("Module._webActiveTouches() > 0", what="the touch's arrival")
        self.hold(frame + 1)

    def tap_frame(self, x, y, finger=0):
        """A tap at frame pixels on a held game: down in one frame, up in the next, as the
        native script's tap."""
        k = self.css_per_frame_pixel()
        frame = self.frames()
        self.page.touch("touchStart", [(x * k, y * k, finger)])
        self.page.wait_for("Module._webActiveTouches() > 0", what="the touch's arrival")
        self.hold(frame + 1)
        self.page.touch("touchEnd", [])
        self.page.wait_for("Module._webActiveTouches() == 0", what="the lift's arrival")
        self.hold(frame + 2)

    def trace(self):
        text = self.js("(function() { try { return Module.FS.readFile('/tmp/trace.jsonl', "
                       "{encoding: 'utf8'}); } catch (e) { return ''; } })()")
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def writes(self):
        return int(self.js("Module.orvantaPage.storage.writes"))

    def wait_written(self, after):
        """Until a write-back later than `after` has ended and none runs."""
        self.page.wait_for("Module.orvantaPage.storage.writes > %d && "
                           "!Module.orvantaPage.storage.running" % after,
                           what="the IndexedDB write-back")

    def stored_file(self, path):
        """A file as IndexedDB holds it (the copy a reload reads back), or None."""
        value = self.js("""new Promise(function(resolve) {
          var open = indexedDB.open('/persist');
          open.onerror = function() { resolve(null); };
          open.onsuccess = function() {
            var db = open.result;
            var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
                        .get(%s);
            get.onsuccess = function() {
              var entry = get.result;
              db.close();
              if (!entry || !entry.contents) { resolve(null); return; }
              var bytes = new Uint8Array(entry.contents), s = '';
              for (var i = 0; i < bytes.length; i += 8192)
                s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
              resolve(btoa(s));
            };
            get.onerror = function() { db.close(); resolve(null); };
          };
        })""" % json.dumps(path))
        return None if value is None else base64.b64decode(value)

    def screenshot(self, name):
        data = self.page.screenshot()
        with open(os.path.join(out_dir(), "browser_" + name), "wb") as f:
            f.write(data)
        return data


def compare_frames(page, browser_png, native_png, name):
    """Compares two PNGs of the same size in the page (the browser decodes them); writes the
    difference picture; returns the statistics."""
    stats = page.evaluate("""(async function(a, b) {
      async function pixels(b64) {
        var blob = await (await fetch('data:image/png;base64,' + b64)).blob();
        var bitmap = await createImageBitmap(blob, {premultiplyAlpha: 'none',
                                                    colorSpaceConversion: 'none'});
        var c = new OffscreenCanvas(bitmap.width, bitmap.height);
        var g = c.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return {w: bitmap.width, h: bitmap.height, d: g.getImageData(0, 0, bitmap.width,
                                                                     bitmap.height).data};
      }
      var p = await pixels(a), q = await pixels(b);
      if (p.w !== q.w || p.h !== q.h) return {size: [p.w, p.h, q.w, q.h]};
      var n = p.w * p.h, over = 0, sum = 0, worst = 0;
      var diff = new OffscreenCanvas(p.w, p.h), g = diff.getContext('2d');
      var out = g.createImageData(p.w, p.h);
      for (var i = 0; i < n; i++) {
        var m = 0;
        for (var c = 0; c < 3; c++) {
          var d = Math.abs(p.d[i * 4 + c] - q.d[i * 4 + c]);
          sum += d;
          if (d > m) m = d;
        }
        if (m > worst) worst = m;
        if (m > %d) over++;
        var v = Math.min(255, m * 4);
        out.data[i * 4] = v; out.data[i * 4 + 1] = m > %d ? 0 : v; out.data[i * 4 + 2] = 0;
        out.data[i * 4 + 3] = 255;
      }
      g.putImageData(out, 0, 0);
      var blob = await diff.convertToBlob({type: 'image/png'});
      var bytes = new Uint8Array(await blob.arrayBuffer()), s = '';
      for (var j = 0; j < bytes.length; j += 8192)
        s += String.fromCharCode.apply(null, bytes.subarray(j, j + 8192));
      return {size: [p.w, p.h], share: over / n, mean: sum / (n * 3), worst: worst,
              diff: btoa(s)};
    })(%s, %s)""" % (PIXEL_SLACK, PIXEL_SLACK, json.dumps(base64.b64encode(browser_png).decode()),
                     json.dumps(base64.b64encode(native_png).decode())))
    with open(os.path.join(out_dir(), "native_" + name), "wb") as f:
        f.write(native_png)
    if "diff" in stats:
        with open(os.path.join(out_dir(), "diff_" + name), "wb") as f:
            f.write(base64.b64decode(stats.pop("diff")))
    FIGURES.setdefault("frame differences", {})[name] = stats
    return stats


# One browser for the whole suite, with every flag a test needs (the fake camera only
# answers pages that ask for one); each test has a browser context of its own.
BROWSER_FLAGS = ("--autoplay-policy=document-user-activation-required",
                 "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream")
_shared = {}


def shared_browser():
    """The suite's browser, started again if a test left it dead."""
    browser = _shared.get("browser")
    if browser is None or not browser.alive():
        if browser is not None:
            browser.close()
        profile = tempfile.mkdtemp(prefix="orvanta-profile-")
        browser = cdp.Browser(ARGS.chromium, profile, BROWSER_FLAGS,
                              log_path=os.path.join(out_dir(), "chromium.log"))
        _shared.update(browser=browser, profile=profile)
    return browser


def close_shared_browser():
    if "browser" in _shared:
        _shared.pop("browser").close()
        shutil.rmtree(_shared.pop("profile"), ignore_errors=True)


class BrowserTest(unittest.TestCase):
    """A browser context and a server of its own per test: nothing one test stores (settings,
    IndexedDB, the offline cache, the service worker) reaches the next."""

    def setUp(self):
        self.server = serve.Server(ARGS.web)
        self.browser = shared_browser()
        self.context = self.browser.new_context()

    def tearDown(self):
        try:
            self.browser.dispose_context(self.context)
        except cdp.CdpError:
            self.browser.close()
        self.server.stop()

    def game(self, screen=PHONE):
        return Game(self.browser, self.server.url, screen, self.context)

    def assertFrameMatches(self, page, browser_png, native_png, name):
        stats = compare_frames(page, browser_png, native_png, name)
        self.assertEqual(len(stats["size"]), 2, "%s: sizes differ: %s" % (name, stats["size"]))
        self.assertLess(stats["share"], FRAME_SHARE, "%s: %s (see test-output/diff_%s)" % (
            name, stats, name))
        self.assertLess(stats["mean"], MEAN_SLACK, "%s: %s" % (name, stats))


class LoadingAndMenu(BrowserTest):
    def test_loading_screen_then_menu_match_the_native_frames(self):
        for screen, frame in ((PHONE, (1080, 1920)), (TABLET, (1536, 2048))):
            with self.subTest(frame=frame):
                native = native_shots(frame, "wait 0.5\nshot loading.png\nwait 3.5\nshot menu.png\n")
                game = self.game(screen)
                game.open("?hold=30")
                game.hold(30)
                self.assertEqual(game.view()["frame"], list(frame))
                # The page's own loading cover has faded out over the game's loading screen.
                game.page.wait_for("getComputedStyle(document.getElementById('loading'))"
                                   ".opacity === '0'", what="the cover's fade")
                tag = "%dx%d" % frame
                shot = game.screenshot("loading_%s.png" % tag)
                self.assertEqual(png_size(shot), frame)
                self.assertEqual(game.dump()["children"][0]["class"], "LoadingLayer")
                self.assertFrameMatches(game.page, shot, native["loading.png"],
                                        "loading_%s.png" % tag)
                game.hold(240)
                self.assertEqual(game.dump()["children"][0]["class"], "MainMenuLayer")
                shot = game.screenshot("menu_%s.png" % tag)
                self.assertFrameMatches(game.page, shot, native["menu.png"], "menu_%s.png" % tag)
                game.page.close()

    def test_unheld_page_reaches_the_menu_and_times_it(self):
        game = self.game()
        game.open()
        marks = game.page.wait_for("Module.orvantaPage.marks['scene:MainMenuLayer'] && "
                                   "Module.orvantaPage.marks", what="the menu")
        self.assertLess(marks["first-frame"], marks["scene:LoadingLayer"] + 100)
        self.assertGreater(marks["scene:MainMenuLayer"], marks["first-frame"] + 900)
        FIGURES["page load to first frame (ms)"] = round(marks["first-frame"])
        FIGURES["page load to the menu (ms)"] = round(marks["scene:MainMenuLayer"])

    def test_loading_cover_shows_the_first_download_arriving(self):
        game = self.game()
        # Slow enough that the first download takes seconds to arrive.
        game.page.call("Network.enable")
        game.page.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 20, "downloadThroughput": 150 * 1024,
            "uploadThroughput": 1024 * 1024})
        game.page.goto(self.server.url)
        seen = game.page.wait_for(
            "(function() { var t = document.getElementById('status').textContent;"
            " var w = parseFloat(document.getElementById('fill').style.width);"
            " return /^Loading [0-9.]+ of [0-9.]+ MB$/.test(t) && w > 0 ? "
            " [t, w] : null; })()", timeout=60, every=0.02, what="progress on the cover")
        # The download's size as sent: the gzip copy where the server has one.
        data = os.path.join(ARGS.web, "index.data")
        sent = os.path.getsize(data + ".gz" if os.path.exists(data + ".gz") else data)
        self.assertTrue(seen[0].endswith("of %.1f MB" % (sent / 1048576)), seen)
        self.assertFalse(game.js("document.getElementById('loading').classList.contains('done')"))
        game.page.wait_for("Module.orvantaPage.marks['first-frame']", timeout=120,
                           what="the first frame")
        self.assertTrue(game.js("document.getElementById('loading').classList.contains('done')"))


class Pack(BrowserTest):
    """The pack's parts come in the background; "?packhold" keeps them back until the test
    lets them come, so a screen can be caught waiting for its files."""

    def test_the_menu_needs_only_the_first_download(self):
        g = self.game()
        g.open("?trace&packhold&hold=240")
        g.hold(240)
        self.assertEqual(g.dump()["children"][0]["class"], "MainMenuLayer")
        self.assertEqual(g.js("Module.orvantaPage.pack.waited"), [])
        self.assertGreater(g.js("Object.keys(Module.orvantaPage.pack.pending).length"), 500)
        self.assertEqual(missing_files(g), [])

    def test_a_screen_whose_files_have_not_come_waits_under_the_cover(self):
        g = self.game()
        g.open("?trace&packhold&hold=240")
        g.hold(240)
        start = find(find(g.dump(), "MainMenuLayer"), "Button", 1)
        x, y = g.scene_to_frame(start["x"], start["y"])
        k = g.css_per_frame_pixel()
        g.page.touch("touchStart", [(x * k, y * k, 0)])
        g.page.wait_for("Module._webActiveTouches() > 0", what="the touch's arrival")
        g.hold(241)
        g.page.touch("touchEnd", [])
        g.js("Module._webHoldAt(300)")
        g.page.wait_for("Module.orvantaPage.pack.waiters.length > 0", what="a wait for a file")
        frame = g.frames()
        waited = g.js("Module.orvantaPage.pack.waited")
        # The cover is up with the progress of what the game waits for; no frame runs.
        g.page.wait_for("getComputedStyle(document.getElementById('loading')).opacity === '1'",
                        what="the cover")
        self.assertRegex(g.js("document.getElementById('status').textContent"),
                         r"^Loading 0[.]0 of [0-9.]+ MB$")
        g.screenshot("waiting_for_the_map.png")
        g.browser.pump(0.5)
        self.assertEqual(g.frames(), frame)
        g.js("Module.orvantaPage.pack.release()")
        g.hold(300)
        self.assertTrue(g.js("document.getElementById('loading').classList.contains('done')"))
        self.assertEqual(g.dump()["children"][0]["class"], "WeddingStepHost")
        self.assertIn(waited[0], g.js("Module.orvantaPage.pack.waited"))
        self.assertGreater(g.js("Module.orvantaPage.pack.waitedMs"), 400)
        self.assertEqual(missing_files(g), [])
        g.screenshot("the_map_after_the_wait.png")

    def test_a_file_asked_for_as_the_game_wakes_from_a_wait_is_waited_for_too(self):
        # The woken game runs inside the arrival of its file (asyncify rewinds at once) and
        # may ask for a file of a later part there: that wait must hold as any other.
        g = self.game()
        g.open("?packhold&hold=60")
        g.hold(60)
        first, later = g.js("[3, 5].map(function(i) { "
                            "return '/assets/' + Module.orvantaPack.parts[i].files[0][0]; })")
        g.js("""window.woke = []; (function(pack) {
          pack.wait(%s, function() {
            window.woke.push('first');
            pack.wait(%s, function() { window.woke.push('later'); });
            window.coverAtWake = document.getElementById('loading').classList.contains('done');
          });
        })(Module.orvantaPage.pack)""" % (json.dumps(first), json.dumps(later)))
        self.assertFalse(g.js("document.getElementById('loading').classList.contains('done')"))
        g.js("Module.orvantaPage.pack.release()")
        g.page.wait_for("window.woke.length == 2", what="both files")
        self.assertEqual(g.js("window.woke"), ["first", "later"])
        self.assertFalse(g.js("window.coverAtWake"), "the cover went while a file was awaited")
        self.assertEqual(g.js("Module.orvantaPage.pack.waiters.length"), 0)
        self.assertTrue(g.js("document.getElementById('loading').classList.contains('done')"))
        self.assertEqual(g.js("Module.orvantaPage.pack.waited"),
                         [first[len("/assets/"):], later[len("/assets/"):]])


def po_translation(language, msgid):
    """The translation of a one-line msgid in po/LANGUAGE.po."""
    with open(os.path.join(ROOT, "po", language + ".po"), encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    at = lines.index("msgid %s" % json.dumps(msgid, ensure_ascii=False))
    if not lines[at + 1].startswith("msgstr "):
        raise AssertionError("no one-line msgstr for %r in %s.po" % (msgid, language))
    return json.loads(lines[at + 1][len("msgstr "):])


def labels(tree):
    """Every label of the dump, in drawing order."""
    found = [tree] if tree.get("class") == "Label" else []
    for child in tree.get("children", []):
        found += labels(child)
    return found


class Languages(BrowserTest):
    def test_the_menu_speaks_the_browsers_language_and_english_for_one_it_lacks(self):
        start_pl = po_translation("pl", "Start")
        self.assertNotEqual(start_pl, "Start")
        agent = self.browser.call("Browser.getVersion")["userAgent"]
        for wished, language, start in ((["pl-PL", "pl"], "pl", start_pl),
                                        (["xx"], "en", "Start")):
            with self.subTest(languages=wished):
                g = self.game()
                # The browser's own language list, as its settings would give it.
                g.page.call("Emulation.setUserAgentOverride", {
                    "userAgent": agent, "acceptLanguage": ",".join(wished)})
                # Held pack: the catalogue must come with the first download.
                g.open("?packhold&hold=240")
                self.assertEqual(g.js("navigator.languages"), wished)
                g.hold(240, timeout=60)
                menu = find(g.dump(), "MainMenuLayer")
                self.assertIsNotNone(menu, "not on the menu")
                texts = labels(menu)
                self.assertGreaterEqual(len(texts), 3)
                self.assertEqual({t["language"] for t in texts}, {language})
                self.assertEqual(labels(find_button(menu, 1))[0]["text"], start)
                self.assertTrue(all(t["fits"] for t in texts), texts)
                self.assertEqual(g.js("Module.orvantaPage.pack.waited"), [])
                g.screenshot("menu_%s.png" % language)
                g.page.close()


class Input(BrowserTest):
    def setUp(self):
        super().setUp()
        self.g = self.game()
        self.g.open("?trace&hold=240")
        self.g.hold(240)

    def input_rows(self):
        return [r for r in self.g.trace() if r["kind"] == "input"]

    def test_a_touch_on_start_reaches_the_game_and_starts_the_sound(self):
        g = self.g
        self.assertEqual(g.js("Module.SDL2.audioContext.state"), "suspended")
        start = find(find(g.dump(), "MainMenuLayer"), "Button", 1)
        x, y = g.scene_to_frame(start["x"], start["y"])
        g.tap_frame(x, y)
        rows = self.input_rows()
        self.assertEqual([r["op"] for r in rows], ["touch.began", "touch.ended"])
        self.assertAlmostEqual(rows[0]["x"], start["x"], delta=1)
        self.assertAlmostEqual(rows[0]["y"], start["y"], delta=1)
        self.assertEqual(rows[0]["frame"], 240)
        g.hold(260)
        self.assertEqual(g.dump()["children"][0]["class"], "WeddingStepHost")
        sounds = [r for r in g.trace() if r["kind"] == "sound" and r["op"] == "effect.play"]
        self.assertIn("start.mp3", [r["file"] for r in sounds])
        g.page.wait_for("Module.SDL2.audioContext.state === 'running'", what="the sound")
        g.page.wait_for("Module.orvantaPage.soundStarted", what="the page's note of it")

    def test_each_finger_is_a_touch_of_its_own_and_the_mouse_one_more(self):
        g = self.g
        k = g.css_per_frame_pixel()
        g.page.touch("touchStart", [(100 * k, 100 * k, 0)])
        g.page.touch("touchStart", [(100 * k, 100 * k, 0), (300 * k, 200 * k, 1)])
        g.page.wait_for("Module._webActiveTouches() == 2", what="two fingers")
        g.page.mouse("mousePressed", 400 * k, 300 * k)
        g.page.wait_for("Module._webActiveTouches() == 3", what="the mouse")
        g.hold(241)
        g.page.touch("touchMove", [(110 * k, 100 * k, 0), (310 * k, 200 * k, 1)])
        g.page.mouse("mouseMoved", 420 * k, 300 * k)
        g.hold(242)
        g.page.touch("touchEnd", [(310 * k, 200 * k, 1)])
        g.page.mouse("mouseReleased", 420 * k, 300 * k, buttons=0)
        g.page.touch("touchEnd", [])
        g.page.wait_for("Module._webActiveTouches() == 0", what="every lift")
        g.hold(243)
        # The mouse's touch says it is one (a tool is held by its tip); a finger's says nothing.
        rows = [(r["op"], r["id"], r["frame"], r.get("source", "")) for r in self.input_rows()]
        self.assertEqual(sorted(rows), sorted([
            ("touch.began", 0, 240, ""), ("touch.began", 1, 240, ""),
            ("touch.began", 2, 240, "mouse"), ("touch.moved", 0, 241, ""),
            ("touch.moved", 1, 241, ""), ("touch.moved", 2, 241, "mouse"),
            ("touch.ended", 0, 242, ""), ("touch.ended", 1, 242, ""),
            ("touch.ended", 2, 242, "mouse")]))
        began = {r["id"]: r for r in self.input_rows() if r["op"] == "touch.began"}
        v = g.view()
        for touch_id, (px, py) in ((0, (100, 100)), (1, (300, 200)), (2, (400, 300))):
            self.assertAlmostEqual(began[touch_id]["x"], v["origin"][0] + px / v["scale"], delta=0.5)
            self.assertAlmostEqual(began[touch_id]["y"],
                                   v["origin"][1] + (v["frame"][1] - py) / v["scale"], delta=0.5)

    def test_escape_and_the_back_gesture_are_the_back_key(self):
        g = self.g
        g.page.key("keyDown", "Escape", "Escape", 27)
        g.page.key("keyDown", "Escape", "Escape", 27)  # held: the browser repeats it
        g.page.key("keyUp", "Escape", "Escape", 27)
        g.hold(241)
        keys = [(r["op"], r["pressed"]) for r in self.input_rows()]
        self.assertEqual(keys, [("key.back", True), ("key.back", False)])
        # The quit question is up; the browser's back answers it as the back key does.
        g.hold(260)
        self.assertIsNotNone(find(g.dump(), "Dialog"))
        # The page's history entry exists once the player has touched the page.
        g.tap_frame(5, 5)
        self.assertEqual(g.js("history.state && history.state.orvanta"), "back")
        g.js("history.back()")
        g.page.wait_for("!history.state", what="the back gesture")
        g.hold_after(2)
        keys = [(r["op"], r["pressed"]) for r in self.input_rows() if r["op"] == "key.back"]
        self.assertEqual(keys, [("key.back", True), ("key.back", False)] * 2)
        g.hold_after(40)
        self.assertIsNone(find(g.dump(), "Dialog"))

    def test_a_hidden_page_is_in_the_background_and_cancels_its_touches(self):
        g = self.g
        k = g.css_per_frame_pixel()
        g.page.touch("touchStart", [(100 * k, 100 * k, 0)])
        g.page.wait_for("Module._webActiveTouches() == 1", what="the finger")
        before = len(g.trace())
        hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: "
                "function() { return %s; }}); document.dispatchEvent(new Event('visibilitychange'))")
        g.js(hide % "true")
        self.assertEqual(g.touches(), 0)
        g.release()
        time.sleep(0.3)
        self.assertEqual(g.frames(), 240, "frames ran in the background")
        # Held before the page shows again: from then on the frames run free.
        g.js("Module._webHoldAt(242)")
        g.js(hide % "false")
        g.hold(242)
        rows = g.trace()[before:]
        # The music pauses and resumes at once; the touch, queued for frame 240, arrives
        # with its cancellation in that frame.
        ops = [(r["op"], r["frame"]) for r in rows if r["kind"] in ("input", "sound")]
        self.assertEqual(ops, [("music.pause", 240), ("music.resume", 240),
                               ("touch.began", 240), ("touch.cancelled", 240)])
        logs = [r["text"] for r in rows if r["kind"] == "log"]
        self.assertTrue(any("entered the background" in str(line) for line in logs), logs[-10:])


    def test_yes_to_the_quit_question_ends_the_page(self):
        g = self.g
        g.page.key("keyDown", "Escape", "Escape", 27)
        g.page.key("keyUp", "Escape", "Escape", 27)
        g.hold(280)
        yes = find(find(g.dump(), "Dialog"), "Button", 0)
        g.tap_frame(*g.scene_to_frame(yes["x"], yes["y"]))
        g.release()
        g.page.wait_for("Module.orvantaPage.ended", what="the end of the game")
        self.assertTrue(g.js("document.getElementById('ended').classList.contains('shown')"))
        frames = g.frames()
        time.sleep(0.3)
        self.assertEqual(g.frames(), frames, "frames ran after the game quit")
        logs = [r["text"] for r in g.trace() if r["kind"] == "log"]
        self.assertIn("MaiLayer: quit", logs)

    def test_a_resized_page_keeps_the_frame_shape_and_its_touches_land(self):
        g = self.g
        # Larger: a sharper frame of the same shape.
        g.page.call("Emulation.setDeviceMetricsOverride", {
            "width": 720, "height": 1280, "deviceScaleFactor": 2, "mobile": True})
        g.page.wait_for("Module.UTF8ToString(Module._webViewInfo()).indexOf('[1440,2560]') > 0",
                        what="the new frame")
        # Turned to landscape: the same shape again, letterboxed in the middle.
        g.page.call("Emulation.setDeviceMetricsOverride", {
            "width": 1280, "height": 720, "deviceScaleFactor": 2, "mobile": True})
        g.page.wait_for("Module.UTF8ToString(Module._webViewInfo()).indexOf('[810,1440]') > 0",
                        what="the letterboxed frame")
        box = g.js("(function() { var r = document.getElementById('canvas')"
                   ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        self.assertEqual([round(v) for v in box], [438, 0, 405, 720])
        g.screen = (1280, 720, 2)
        before = g.dump()
        k = 405 / 810
        g.page.touch("touchStart", [(box[0] + 405 * k, 720 * k, 0)])
        g.page.wait_for("Module._webActiveTouches() == 1", what="the touch")
        g.hold(241)
        g.page.touch("touchEnd", [])
        g.hold(242)
        began = next(r for r in g.trace() if r["kind"] == "input")
        v = g.view()
        self.assertAlmostEqual(began["x"], v["origin"][0] + 405 / v["scale"], delta=0.5)
        self.assertAlmostEqual(began["y"], v["origin"][1] + 720 / v["scale"], delta=0.5)
        # The game's layout is what it was.
        self.assertEqual(find(before, "MainMenuLayer", None)["children"][0]["x"],
                         find(g.dump(), "MainMenuLayer", None)["children"][0]["x"])


# Listens to what the page sends to its speakers: the first node connected to the output
# also feeds an analyser, and LEVEL reads its loudest sample of the last 2048.
LISTEN = """(function() {
  var connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target) {
    if (target instanceof AudioDestinationNode && !window.speakers) {
      window.speakers = this.context.createAnalyser();
      window.speakers.fftSize = 2048;
      connect.call(this, window.speakers);
    }
    return connect.apply(this, arguments);
  };
})();"""
LEVEL = """(function() {
  if (!window.speakers) return -1;
  var a = new Float32Array(2048), loudest = 0;
  window.speakers.getFloatTimeDomainData(a);
  for (var i = 0; i < a.length; i++) loudest = Math.max(loudest, Math.abs(a[i]));
  return loudest;
})()"""


class Sound(BrowserTest):
    def loudest(self, g, seconds):
        """The loudest sample heard over a while of free frames."""
        loudest, deadline = 0, time.time() + seconds
        while time.time() < deadline:
            loudest = max(loudest, g.js(LEVEL))
            g.browser.pump(0.1)
        return loudest

    def test_the_menu_music_is_heard_after_the_first_touch_and_not_once_switched_off(self):
        g = self.game()
        g.page.call("Page.addScriptToEvaluateOnNewDocument", {"source": LISTEN})
        g.open("?hold=240")
        g.hold(240)
        g.release()
        self.assertEqual(self.loudest(g, 1.0), 0, "music before the player touched the page")
        g.hold_after(1)
        g.tap_frame(5, 5)
        g.release()
        # The track plays at volume 0.1.
        self.assertGreater(self.loudest(g, 2.0), 0.01)
        g.hold_after(1)
        sound = find(find(g.dump(), "MainMenuLayer"), "Button", 4)
        g.tap_frame(*g.scene_to_frame(sound["x"], sound["y"]))
        g.release()
        g.browser.pump(0.5)
        self.assertLess(self.loudest(g, 1.0), 0.001)


class SoundSwitch(BrowserTest):
    def test_the_sound_switch_survives_a_reload(self):
        g = self.game()
        g.open("?trace&hold=240")
        g.hold(240)
        music = [r for r in g.trace() if r["kind"] == "sound" and r["op"] == "music.play"]
        self.assertEqual([r["file"] for r in music], ["bg_JAMJ015.mp3"])
        sound = find(find(g.dump(), "MainMenuLayer"), "Button", 4)
        self.assertEqual(sound["picture"], "btn_sound.png")
        writes = g.writes()
        g.tap_frame(*g.scene_to_frame(sound["x"], sound["y"]))
        settings = {r["key"]: r["value"] for r in g.trace() if r["kind"] == "setting"}
        self.assertEqual(settings, {"game_sound": False, "game_music": False})
        g.wait_written(writes)
        stored = g.stored_file("/persist/data/UserDefault.xml")
        self.assertIsNotNone(stored, "the settings are not in IndexedDB")
        self.assertIn(b"<key>game_music</key>", stored)
        self.assertNotIn(b"<true/>", stored)

        g.reload()
        g.hold(240)
        sound = find(find(g.dump(), "MainMenuLayer"), "Button", 4)
        self.assertEqual(sound["picture"], "btn_sound_off.png")
        self.assertEqual([r for r in g.trace() if r["kind"] == "sound" and r["op"] == "music.play"],
                         [])


class LostContext(BrowserTest):
    def test_a_lost_gl_context_starts_the_page_again_with_what_was_kept(self):
        g = self.game()
        g.open("?hold=240")
        g.hold(240)
        sound = find(find(g.dump(), "MainMenuLayer"), "Button", 4)
        writes = g.writes()
        g.tap_frame(*g.scene_to_frame(sound["x"], sound["y"]))
        g.wait_written(writes)
        g.js("window.loser = document.getElementById('canvas').getContext('webgl')"
             ".getExtension('WEBGL_lose_context'); loser.loseContext()")
        g.page.wait_for("Module.orvantaPage.contextLost", what="the loss")
        g.js("loser.restoreContext()")
        g.page.wait_for("!window.loser", timeout=60, what="the page starting again")
        g.page.wait_for("window.Module && Module.orvantaPage && "
                        "Module.orvantaPage.marks['first-frame']", timeout=120,
                        what="the first frame after it")
        g.hold(240)
        sound = find(find(g.dump(), "MainMenuLayer"), "Button", 4)
        self.assertEqual(sound["picture"], "btn_sound_off.png")


# Log lines of a file the game asked for and did not get.
MISSING = ("file not found", "picture not found", "cannot open", "cannot decode")


def missing_files(g):
    return [str(r.get("text")) for r in g.trace()
            if r["kind"] == "log" and any(m in str(r.get("text")) for m in MISSING)]


def script_until(text, shot):
    """The script's lines up to and with `shot NAME`."""
    lines = []
    for line in text.splitlines():
        lines.append(line)
        if line.strip() == "shot " + shot:
            break
    return "\n".join(lines) + "\n"


def replay(test, g, script, native=None):
    """Plays the script's lines through real touches, frame for frame as the native program
    does (its frames count from 0; the page is held at 1, its first frame drawn); each shot
    is held against the native one when given."""
    frame = 0
    for kind, value in parse_script(script):
        if kind == "wait":
            frame += round(value * 60)
            g.hold(max(frame, 1))
        elif kind == "tap":
            g.tap_frame(*(g.canvas_to_frame(value) if value[0] == "canvas" else value))
            frame += 2
        elif kind == "key":
            # The back key, pressed and released before one frame, as the native script's.
            at = g.frames()
            g.page.key("keyDown", "Escape", "Escape", 27)
            g.page.key("keyUp", "Escape", "Escape", 27)
            g.hold(at + 1)
            frame += 1
        elif kind in ("down", "move", "up"):
            g.touch_frame(kind, *g.canvas_to_frame(value))
            frame += 1
        elif kind == "drag":
            start, end, moves = value
            (x0, y0), (x1, y1) = g.canvas_to_frame(start), g.canvas_to_frame(end)
            g.touch_frame("down", x0, y0)
            for i in range(1, moves + 1):
                t = i / moves
                g.touch_frame("move", x1 if i == moves else x0 + (x1 - x0) * t,
                              y1 if i == moves else y0 + (y1 - y0) * t)
            g.touch_frame("up", x1, y1)
            frame += moves + 2
        elif kind == "shot":
            shot = g.screenshot(value)
            if native is not None:
                test.assertFrameMatches(g.page, shot, native[value], value)


class DressingRun(BrowserTest):
    def test_a_scripted_dressing_writes_the_bride_into_indexeddb(self):
        with open(DRESS_SCRIPT) as f:
            script = f.read()
        native = native_shots((1080, 1920), script)
        g = self.game()
        g.open("?trace&hold=1")
        replay(self, g, script, native)
        g.release()
        # The march writes the last picture; its write-back may have ended during the
        # replay already, so wait for the files themselves rather than for one more write.
        deadline = time.time() + 120
        for name, size in (("womanCache.png", (637, 913)), ("manCache.png", (229, 913))):
            stored = g.stored_file("/persist/data/" + name)
            while stored is None and time.time() < deadline:
                time.sleep(0.5)
                stored = g.stored_file("/persist/data/" + name)
            self.assertIsNotNone(stored, name + " is not in IndexedDB")
            self.assertEqual(png_size(stored), size, name)
        files = [(r["op"], r["path"]) for r in g.trace() if r["kind"] == "file"]
        self.assertIn(("write", "womanCache.png"), files)


class Camera(BrowserTest):
    def setUp(self):
        super().setUp()
        self.g = self.game()
        self.g.open("?trace&hold=240")
        self.g.hold(240)

    def file_bytes(self, path):
        value = self.g.js("btoa(Array.from(Module.FS.readFile(%s), function(b) { "
                          "return String.fromCharCode(b); }).join(''))" % json.dumps(path))
        return base64.b64decode(value)

    def test_the_fake_camera_gives_a_picture_through_the_host_entry(self):
        g = self.g
        g.js("Module._webCameraOpen()")
        g.page.wait_for("Module.orvantaPage.camera.video && "
                        "Module.orvantaPage.camera.video.videoWidth > 0", what="the live picture")
        size = g.js("[Module.orvantaPage.camera.video.videoWidth, "
                    "Module.orvantaPage.camera.video.videoHeight]")
        g.hold(241)
        # The frame is cleared transparent so the live picture shows where nothing is drawn.
        logs = " ".join(str(r.get("text", "")) for r in g.trace() if r["kind"] == "log")
        self.assertIn("camera picture live behind the game", logs)
        g.js("Module._webCameraCapture()")
        report = g.page.wait_for("Module.orvantaPage.camera.reports[0]", what="the report")
        self.assertEqual(report["source"], "camera")
        self.assertTrue(report["ok"])
        self.assertEqual(jpeg_size(self.file_bytes(report["path"])), tuple(size))
        host = [r for r in g.trace() if r["kind"] == "host" and r["op"] == "cameraPicture"]
        self.assertEqual([(r["source"], r["path"], r["ok"]) for r in host],
                         [("camera", report["path"], True)])
        g.js("Module._webCameraClose()")
        g.page.wait_for("!Module.orvantaPage.camera.video", what="the camera closing")
        g.hold(242)
        logs = " ".join(str(r.get("text", "")) for r in g.trace() if r["kind"] == "log")
        self.assertIn("camera picture off", logs)

    def test_the_booth_takes_its_photo_with_the_fake_camera(self):
        g = self.g
        # The houses before the church as done, kept in the settings, and the page
        # started again on them: the map's church then opens.
        self.assertTrue(g.js("new Promise(function(resolve) { "
                             "Module.FS.writeFile('/persist/data/UserDefault.xml', %s); "
                             "Module.FS.syncfs(false, function(e) { resolve(!e); }); })"
                             % json.dumps(OPEN_CHURCH)))
        g.reload()
        g.hold(240)

        def press(layer, tag, seconds):
            """Taps the button of that tag on the layer as the dump shows it now."""
            button = find_button(find(g.dump(), layer), tag)
            self.assertIsNotNone(button, "no button %d on %s" % (tag, layer))
            self.assertTrue(button["visible"], "button %d on %s is hidden" % (tag, layer))
            g.tap_frame(*g.scene_to_frame(button["x"], button["y"]))
            g.hold_after(round(seconds * 60))

        # Start, the first bride, the church, yes to the groom, the first groom, and no to
        # dressing him: the march.
        for layer, tag, seconds in (("MainMenuLayer", 1, 1.0), ("CouplePicker", 0, 0.3),
                                    ("MapLayer", 3, 0.5), ("Dialog", 0, 0.5),
                                    ("CouplePicker", 2, 1.0), ("Dialog", 1, 3.7)):
            press(layer, tag, seconds)
        self.assertIsNotNone(find(g.dump(), "CeremonyLayer"), "not in the church")
        press("CeremonyLayer", 11, 0.2)
        self.assertIsNotNone(find(g.dump(), "PhotoBoothLayer"), "not in the booth")
        g.release()
        g.page.wait_for("Module.orvantaPage.camera.video && "
                        "Module.orvantaPage.camera.video.videoWidth > 0", what="the live picture")
        g.hold_after(30)
        g.screenshot("booth_live.png")
        press("PhotoBoothLayer", 1, 1.0)
        report = g.page.wait_for("Module.orvantaPage.camera.reports[0]", what="the report")
        self.assertEqual((report["source"], report["ok"]), ("camera", True))
        logs = [str(r.get("text", "")) for r in g.trace() if r["kind"] == "log"]
        # The page's report went through the game's camera entry and its main-loop queue to
        # the booth, which read the picture.
        self.assertIn("Java_com_common_camera_CameraInterface_pictureCaptureNative 1 " +
                      report["path"], logs)
        self.assertIn("captureEnd " + report["path"], logs)
        self.assertFalse([t for t in logs if "get texture from file" in t])
        booth = find(g.dump(), "PhotoBoothLayer")
        self.assertIsNotNone(booth, "not in the booth")
        # The photo is the booth's backdrop; the shutter gives way to saving it.
        photo = find(booth, "Sprite")
        self.assertEqual(photo and photo.get("picture"), report["path"])
        self.assertEqual([(tag, find_button(booth, tag)["visible"]) for tag in (1, 3, 4)],
                         [(1, False), (3, True), (4, True)])
        g.screenshot("booth_with_camera_photo.png")
        # Captured: the camera is closed and the live picture gone.
        g.page.wait_for("!Module.orvantaPage.camera.video", what="the camera closing")

    def test_without_a_camera_a_picked_file_then_the_backdrop_is_the_picture(self):
        g = self.g
        g.js("Module.orvantaPage.camera.unavailable = 'NotAllowedError'")
        g.page.call("Page.setInterceptFileChooserDialog", {"enabled": True})
        picked = os.path.join(ARGS.resources, "images", "bg", "start.jpg")
        g.js("Module._webCameraCapture()", user_gesture=True)
        g.browser.pump(0.5)
        chooser = g.browser.take_events("Page.fileChooserOpened", g.page.session)
        self.assertEqual(len(chooser), 1, "no file chooser opened")
        # The chooser may be open long: its input must outlive a garbage collection.
        g.page.call("HeapProfiler.collectGarbage")
        g.page.call("DOM.setFileInputFiles", {
            "files": [picked], "backendNodeId": chooser[0]["params"]["backendNodeId"]})
        report = g.page.wait_for("Module.orvantaPage.camera.reports[0]", what="the report")
        self.assertEqual(report["source"], "file")
        # The picked picture, whole, within the page's largest picture (2048 on its longer side).
        with open(picked, "rb") as f:
            w, h = jpeg_size(f.read())
        k = min(1, 2048 / max(w, h))
        self.assertEqual(jpeg_size(self.file_bytes(report["path"])), (round(w * k), round(h * k)))
        # No touch just before: the page may not open a chooser; the backdrop stands in.
        g.js("Module._webCameraCapture()", user_gesture=False)
        report = g.page.wait_for("Module.orvantaPage.camera.reports[1]", what="the report")
        self.assertEqual(report["source"], "backdrop")
        self.assertEqual(report["path"], "/assets/images/bg/weddingbk.jpg")
        with open(os.path.join(ARGS.resources, "images", "bg", "weddingbk.jpg"), "rb") as f:
            self.assertEqual(jpeg_size(self.file_bytes(report["path"])), jpeg_size(f.read()))


class Album(BrowserTest):
    def test_an_album_picture_is_handed_over_as_a_download(self):
        g = self.game()
        g.open("?hold=60")
        folder = tempfile.mkdtemp(prefix="orvanta-downloads-")
        self.browser.call("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": folder, "eventsEnabled": True,
            "browserContextId": self.context})
        with open(os.path.join(ARGS.resources, "images", "bg", "start.jpg"), "rb") as f:
            picture = f.read()
        g.js("Module.FS.mkdir('/persist/storage/Orvanta'); Module.FS.writeFile("
             "'/persist/storage/Orvanta/1234.jpg', Uint8Array.from(atob(%s), function(c) { "
             "return c.charCodeAt(0); }))" % json.dumps(base64.b64encode(picture).decode()))
        self.assertTrue(g.js("Module.orvantaPage.offerDownload("
                             "'/persist/storage/Orvanta/1234.jpg', 'Orvanta-1234.jpg')"))
        self.assertFalse(g.js("Module.orvantaPage.offerDownload('/persist/none.jpg', 'x.jpg')"))
        target = os.path.join(folder, "Orvanta-1234.jpg")
        deadline = time.time() + 30
        while not (os.path.exists(target) and os.path.getsize(target) == len(picture)):
            self.assertLess(time.time(), deadline, "no download arrived")
            self.browser.pump(0.1)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), picture)
        shutil.rmtree(folder, ignore_errors=True)


class OfflineApp(BrowserTest):
    def test_the_page_installs_as_an_app_and_plays_offline_after_the_first_visit(self):
        # A browser context of a test's own counts as a private window, which installs
        # nothing: this test plays in the browser's own (its server's port is an origin
        # no other test uses).
        g = Game(self.browser, self.server.url, PHONE)
        self.default_page = g.page
        g.open("?hold=60")
        manifest = g.js("fetch('manifest.webmanifest').then(function(r) { return r.json(); })")
        self.assertEqual(manifest["display"], "fullscreen")
        for icon in manifest["icons"]:
            size = tuple(int(v) for v in icon["sizes"].split("x"))
            data = base64.b64decode(g.js(
                "fetch(%s).then(function(r) { return r.arrayBuffer(); }).then(function(b) {"
                " var s = '', a = new Uint8Array(b); for (var i = 0; i < a.length; i++)"
                " s += String.fromCharCode(a[i]); return btoa(s); })" % json.dumps(icon["src"])))
            self.assertEqual(png_size(data), size, icon["src"])
        g.page.wait_for("!!navigator.serviceWorker.controller || "
                        "navigator.serviceWorker.ready.then(function(r) { return !!r.active; })",
                        what="the service worker")
        # The whole visit: every part of the pack has come and is in the offline cache.
        g.page.wait_for("Module.orvantaPage.pack.done", timeout=120, what="the whole pack")
        cached = g.page.wait_for("""caches.keys().then(function(keys) {
            return Promise.all(keys.map(function(k) { return caches.open(k).then(function(c) {
                return c.keys(); }); })).then(function(lists) {
                var names = [];
                lists.forEach(function(rs) { rs.forEach(function(r) {
                    names.push(new URL(r.url).pathname); }); });
                return names; }); })""", what="the caches")
        parts = g.js("Module.orvantaPack.parts.map(function(p) { return '/' + p.url; })")
        for name in ["/", "/index.html", "/index.js", "/index.wasm", "/index.data",
                     "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"] + parts:
            self.assertIn(name, cached)
        errors = g.page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

        self.server.stop()
        g.reload()
        g.hold(240)
        self.assertEqual(g.dump()["children"][0]["class"], "MainMenuLayer")
        # Offline, the game goes on past the menu: its files come from the cache.
        start = find(find(g.dump(), "MainMenuLayer"), "Button", 1)
        g.tap_frame(*g.scene_to_frame(start["x"], start["y"]))
        g.hold(300)
        self.assertEqual(g.dump()["children"][0]["class"], "WeddingStepHost")
        self.server = serve.Server(ARGS.web)  # for tearDown

    def tearDown(self):
        self.default_page.close()
        super().tearDown()


class PackPictures(unittest.TestCase):
    """The page's pack holds every picture of the native pack under its own name, as
    lossless WebP where that is smaller, else the PNG itself."""

    def test_every_png_is_in_the_pack_as_lossless_webp_or_as_itself(self):
        with open(os.path.join(ARGS.web, "pack", "pack.js")) as f:
            index = json.loads(f.read().split("=", 1)[1].strip().rstrip(";"))
        packed = {}
        for part in index["parts"]:
            with open(os.path.join(ARGS.web, part["url"]), "rb") as f:
                blob = f.read()
            for path, offset, size in part["files"]:
                packed[path] = blob[offset:offset + size]
        first = os.path.join(ARGS.web, "pack", "first")
        for folder, _, names in os.walk(first):
            for name in names:
                with open(os.path.join(folder, name), "rb") as f:
                    packed[os.path.relpath(os.path.join(folder, name), first)] = f.read()
        kinds = {"webp": 0, "png": 0}
        png_bytes = packed_bytes = 0
        for folder, _, names in os.walk(ARGS.resources):
            for name in names:
                if not name.endswith(".png"):
                    continue
                path = os.path.relpath(os.path.join(folder, name), ARGS.resources)
                with open(os.path.join(folder, name), "rb") as f:
                    png = f.read()
                self.assertIn(path, packed)
                got = packed[path]
                if got[:4] == b"RIFF" and got[8:16] == b"WEBPVP8L":
                    kinds["webp"] += 1
                    self.assertLess(len(got), len(png), path)
                else:
                    kinds["png"] += 1
                    self.assertEqual(got, png, path)
                png_bytes += len(png)
                packed_bytes += len(got)
        self.assertGreater(kinds["webp"], 0.9 * (kinds["webp"] + kinds["png"]), kinds)
        self.assertLess(packed_bytes, 0.6 * png_bytes)
        FIGURES["pack pictures: PNG bytes, as packed"] = [png_bytes, packed_bytes]


class WebLibrary(unittest.TestCase):
    def test_script_numbers_read_as_on_the_desktop(self):
        # Node's own fetch cannot load a file path; emscripten's loader reads it then.
        run = subprocess.run(["node", "--no-experimental-fetch",
                              os.path.join(ARGS.web, "numbers_check.js")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("numbers: 0 case(s) wrong", run.stdout)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web", required=True, help="the web build (build-web)")
    parser.add_argument("--native", required=True, help="the native program (build/bin/orvanta)")
    parser.add_argument("--resources", help="the asset pack (default: beside the native program)")
    parser.add_argument("--chromium", default=cdp.find_chromium())
    args, rest = parser.parse_known_args()
    args.web = os.path.abspath(args.web)
    args.native = os.path.abspath(args.native)
    args.resources = os.path.abspath(args.resources or os.path.join(
        os.path.dirname(args.native), "..", "Resources"))
    if not args.chromium:
        print("browser tests: no chromium (install Debian's chromium or set CHROMIUM)",
              file=sys.stderr)
        return 1
    ARGS = args
    try:
        program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    finally:
        close_shared_browser()
    with open(os.path.join(out_dir(), "figures.json"), "w") as f:
        json.dump(FIGURES, f, indent=2)
    print("browser tests: figures")
    for key, value in FIGURES.items():
        if key != "frame differences":
            print("  %s: %s" % (key, value))
    for name, stats in FIGURES.get("frame differences", {}).items():
        print("  frame %s: %.4f%% of pixels off by more than %d, mean %.3f, worst %d" % (
            name, 100 * stats.get("share", 1), PIXEL_SLACK, stats.get("mean", -1),
            stats.get("worst", -1)))
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
