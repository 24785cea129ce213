#!/usr/bin/python3
"""Figures of the web build in headless Chromium, run by hand (never by CI).

usage: web_bench.py --web build-web --native build/bin/orvanta FIGURE...
  load      a phone's first visit on a slow link (DevTools: 1.6 Mbit/s down, 150 ms round
            trip, an empty cache): bytes and seconds to the first frame and to a menu whose
            start button takes a tap
  dressing  then the whole dressing script played through touches in that throttled page:
            every screen's pictures, the seconds spent waiting for files, and any picture
            the game did not find
  frame     the dress-up screen's frame time in the page against the native program's
            (the native program drawing every frame of the same script, best of three)
Figures are printed and written to WEB/test-output/bench.json.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "hosts", "web"))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402
import serve  # noqa: E402

# The slow phone link: DevTools' throughput is in bytes a second.
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
        "uploadThroughput": 0.75e6 / 8}
# Log lines that mean a picture or file the game asked for was not there.
MISSING = ("file not found", "picture not found", "cannot open", "cannot decode")


class Throttled:
    """A page of its own browser context whose every request, the service worker's too,
    goes through the slow link; counts the bytes that arrive.

    The page's own throttle does not reach its service worker, which serves the pack from
    its first visit on: every new service worker is held at its start until it has the same
    throttle."""

    def __init__(self, browser, url):
        self.browser = browser
        self.context = browser.new_context()
        browser.on_event = self._attached
        browser.call("Target.setAutoAttach", {
            "autoAttach": True, "waitForDebuggerOnStart": True, "flatten": True,
            "filter": [{"type": "service_worker", "exclude": False}, {"exclude": True}]})
        self.workers = set()
        self.game = bt.Game(browser, url, bt.PHONE, self.context)
        self.page = self.game.page
        self.page.call("Network.enable")
        self.page.call("Network.setCacheDisabled", {"cacheDisabled": True})
        self.page.call("Network.emulateNetworkConditions", SLOW)

    def _attached(self, event):
        if event.get("method") != "Target.attachedToTarget" or event.get("sessionId"):
            return
        session = event["params"]["sessionId"]
        if event["params"]["targetInfo"].get("browserContextId") == self.context:
            self.workers.add(session)
            self.browser.send("Network.enable", session=session)
            self.browser.send("Network.emulateNetworkConditions", SLOW, session=session)
        self.browser.send("Runtime.runIfWaitingForDebugger", session=session)

    def pump(self, seconds=0.05):
        self.browser.pump(seconds)

    def received(self):
        """Bytes that came over the link so far (headers and bodies, as sent)."""
        total = 0
        for e in self.browser.events:
            if e.get("method") == "Network.loadingFinished":
                total += e["params"].get("encodedDataLength", 0)
        return total

    def wait_for(self, expression, timeout=600, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.page.evaluate(expression)
            except cdp.CdpError:
                value = None
            if value:
                return value
            self.pump(0.05)
        raise cdp.CdpError("timed out waiting for " + (what or expression))

    def close(self):
        self.browser.on_event = None
        self.browser.call("Target.setAutoAttach", {"autoAttach": False, "flatten": True,
                                                   "waitForDebuggerOnStart": False})
        self.browser.dispose_context(self.context)


# Bytes of the page's own downloads that had ended by a time (ms since the navigation).
BYTES_BY = """(function(t) {
  var n = 0;
  performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .forEach(function(e) { if (e.responseEnd <= t) n += e.transferSize; });
  return n;
})"""
# Resolves with the page's time once the menu's start button is in the scene.
MENU_TAPPABLE = """new Promise(function(resolve) {
  (function poll() {
    var d = Module.UTF8ToString(Module._webDumpScene());
    if (/"picture": *"btn_start[.]png"/.test(d)) resolve(performance.now());
    else setTimeout(poll, 10);
  })();
})"""


def first_visit(browser, url, query=""):
    """Opens the page throttled; (page, figures) at a menu that takes a tap. Times are the
    page's own, from the navigation's start."""
    t = Throttled(browser, url)
    t.page.goto(url + query)
    t.wait_for("window.Module && Module.orvantaPage && Module.orvantaPage.marks['first-frame']",
               what="the first frame")
    first = t.page.evaluate("Module.orvantaPage.marks['first-frame']")
    menu = t.page.evaluate(MENU_TAPPABLE, timeout=300)
    got = {}
    for name, at in (("first frame", first), ("tappable menu", menu)):
        got[name + ": seconds"] = round(at / 1000, 1)
        got[name + ": MB"] = round(t.page.evaluate(BYTES_BY + "(%f)" % at) / 1e6, 2)
    return t, got


def figure_load(args, browser, url, figures):
    t, got = first_visit(browser, url)
    figures["load, 1.6 Mbit/s, 150 ms"] = got
    t.close()


def figure_dressing(args, browser, url, figures):
    t = Throttled(browser, url)
    start = time.time()
    t.page.goto(url + "?trace&hold=1")
    t.wait_for("window.Module && Module.orvantaPage && Module.orvantaPage.marks['first-frame']",
               what="the first frame")
    with open(bt.DRESS_SCRIPT) as f:
        script = f.read()
    g = t.game
    shots = []
    original = g.screenshot

    def shot(name):
        shots.append(name)
        return original(name)
    g.screenshot = shot
    # Played as the browser tests play it, frame for frame, from the loading screen on.
    bt.replay(None, g, script)
    spent = time.time() - start
    waited = g.js("Module.orvantaPage.pack ? Module.orvantaPage.pack.waitedMs / 1000 : 0")
    logs = [str(r.get("text", "")) for r in g.trace() if r.get("kind") == "log"]
    missing = [line for line in logs if any(m in line for m in MISSING)]
    figures["dressing, 1.6 Mbit/s, 150 ms"] = {
        "seconds": round(spent, 1), "seconds waiting for files": round(waited or 0, 1),
        "shots": len(shots), "missing pictures": missing,
        "MB by its end": round(t.received() / 1e6, 2)}
    t.close()


def figure_frame(args, browser, url, figures):
    with open(bt.DRESS_SCRIPT) as f:
        prefix = bt.script_until(f.read(), "dress_rail.png")
    context = browser.new_context()
    g = bt.Game(browser, url, bt.PHONE, context)
    g.open("?hold=1")
    bt.replay(None, g, prefix)
    g.js("Module.UTF8ToString(Module._webTakeStats())")
    g.release()
    times = g.js("""new Promise(function(resolve) {
      var times = [];
      function tick(t) { times.push(t); if (times.length < 241) requestAnimationFrame(tick);
                         else resolve(times); }
      requestAnimationFrame(tick);
    })""", timeout=300)
    stats = json.loads(g.js("Module.UTF8ToString(Module._webTakeStats())"))
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    browser.dispose_context(context)

    # The native program on the same frame: the same prefix with and without four more
    # seconds on the dress-up screen, drawing every frame; the difference is 240 frames.
    def native_seconds(script):
        work = tempfile.mkdtemp(prefix="orvanta-native-")
        path = os.path.join(work, "s.txt")
        with open(path, "w") as f:
            f.write(script)
        best = None
        for _ in range(3):
            t0 = time.time()
            subprocess.run([args.native, "--headless", "--frame", "1080x1920",
                            "--draw-every-frame", "--script", path, "--screenshot-dir", work,
                            "--data-dir", work + "/d", "--storage-dir", work + "/s"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            spent = time.time() - t0
            best = spent if best is None else min(best, spent)
        shutil.rmtree(work, ignore_errors=True)
        return best
    native_ms = (native_seconds(prefix + "wait 4.0\n") - native_seconds(prefix)) * 1000 / 240
    figures["dress-up frame, 1080x1920"] = {
        "browser: game step ms": round(stats["stepMs"] / max(1, stats["steps"]), 3),
        "browser: draw ms (WebGL calls)": round(stats["drawMs"] / max(1, stats["draws"]), 3),
        "browser: frame interval ms (median)": round(gaps[len(gaps) // 2], 2),
        "browser: frame interval ms (90th)": round(gaps[len(gaps) * 9 // 10], 2),
        "native headless: ms a frame (step, draw, llvmpipe)": round(native_ms, 2),
    }


FIGURES = {"load": figure_load, "dressing": figure_dressing, "frame": figure_frame}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--chromium", default=cdp.find_chromium())
    parser.add_argument("figures", nargs="+", choices=sorted(FIGURES))
    args = parser.parse_args()
    args.web = os.path.abspath(args.web)
    args.native = os.path.abspath(args.native)
    bt.ARGS = argparse.Namespace(web=args.web, native=args.native, chromium=args.chromium,
                                 resources=os.path.join(os.path.dirname(args.native), "..",
                                                        "Resources"))
    figures = {}
    server = serve.Server(args.web)
    browser = bt.shared_browser()
    try:
        for name in args.figures:
            FIGURES[name](args, browser, server.url, figures)
    finally:
        bt.close_shared_browser()
        server.stop()
    with open(os.path.join(bt.out_dir(), "bench.json"), "w") as f:
        json.dump(figures, f, indent=2)
    print(json.dumps(figures, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
