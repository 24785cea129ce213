"""A small client of the browser's DevTools protocol: headless Chromium started with a
profile folder of its own, pages driven through flat sessions (evaluate, touches, keys,
screenshots), console lines collected per page."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket  # Debian's python3-websocket


class CdpError(Exception):
    pass


def find_chromium():
    """The browser named by $CHROMIUM, else the first chromium on PATH."""
    named = os.environ.get("CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, chromium, profile=None, flags=(), log_path=None):
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="orvanta-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        args = [
            chromium,
            "--headless=new",
            "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile,
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-default-apps",
            "--disable-quic",
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--disable-renderer-backgrounding",
            "--disable-background-timer-throttling",
            "--disable-backgrounding-occluded-windows",
        ]
        # Chromium refuses to start as root with its sandbox on; users are never root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(flags) + ["about:blank"]
        self._log = open(log_path or os.devnull, "ab")
        self.proc = subprocess.Popen(args, stdout=self._log, stderr=self._log)
        deadline = time.time() + 30
        while True:
            if self.proc.poll() is not None:
                raise CdpError("chromium exited at start (status %s)" % self.proc.returncode)
            if os.path.exists(port_file):
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    break
            if time.time() > deadline:
                raise CdpError("chromium gave no DevTools port")
            time.sleep(0.05)
        url = "ws://127.0.0.1:%s%s" % (lines[0].strip(), lines[1].strip())
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self._next = 0
        self.events = []
        # Called with every event as it arrives, inside any call: a hook answers with send(),
        # never call(), whose reply loop would swallow the outer call's reply.
        self.on_event = None

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.ws.close()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self._log.close()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _receive(self, timeout):
        self.ws.settimeout(max(0.01, timeout))
        return json.loads(self.ws.recv())

    def call(self, method, params=None, session=None, timeout=120):
        self._next += 1
        ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.time() + timeout
        while True:
            left = deadline - time.time()
            if left <= 0:
                raise CdpError("no answer to %s" % method)
            try:
                reply = self._receive(left)
            except websocket.WebSocketTimeoutException:
                continue
            if reply.get("id") == ident:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self._event(reply)

    def send(self, method, params=None, session=None):
        """A command whose reply nobody waits for."""
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))

    def _event(self, event):
        self.events.append(event)
        if self.on_event:
            self.on_event(event)

    def pump(self, seconds):
        """Reads events for a while."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                self._event(self._receive(deadline - time.time()))
            except websocket.WebSocketTimeoutException:
                return

    def take_events(self, method, session=None):
        taken = [e for e in self.events
                 if e.get("method") == method and (session is None or e.get("sessionId") == session)]
        self.events = [e for e in self.events if e not in taken]
        return taken

    def alive(self):
        return self.proc.poll() is None

    def new_context(self):
        """A browser context of its own: storage, caches and service workers that no other
        context sees, as a fresh profile would have, without a browser process of its own."""
        return self.call("Target.createBrowserContext", {"disposeOnDetach": False})[
            "browserContextId"]

    def dispose_context(self, context):
        self.call("Target.disposeBrowserContext", {"browserContextId": context})

    def new_page(self, width, height, scale, mobile=True, context=None):
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        target = self.call("Target.createTarget", params)["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})[
            "sessionId"]
        return Page(self, target, session, width, height, scale, mobile)


class Page:
    def __init__(self, browser, target, session, width, height, scale, mobile):
        self.browser = browser
        self.target = target
        self.session = session
        self.console = []
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=120):
        return self.browser.call(method, params, self.session, timeout)

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})

    def collect_console(self):
        for e in self.browser.take_events("Runtime.consoleAPICalled", self.session):
            args = e["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        return self.console

    def goto(self, url):
        self.call("Page.navigate", {"url": url})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def evaluate(self, expression, user_gesture=False, timeout=120):
        result = self.call("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True,
            "userGesture": user_gesture}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise CdpError("page threw: %s\n  in: %s" % (text, expression[:200]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, every=0.05, what=None):
        """Polls until the expression is truthy; its value."""
        deadline = time.time() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except CdpError:
                value = None
            if value:
                return value
            if time.time() > deadline:
                self.collect_console()
                raise CdpError("timed out waiting for %s\n  last console lines:\n    %s" % (
                    what or expression, "\n    ".join(self.console[-15:])))
            self.browser.pump(every)

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png", "fromSurface": True})["data"]
        return base64.b64decode(data)

    # --- input at CSS pixels of the page ---
    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd, touchCancel; points: [(x, y, id)]."""
        self.call("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1, "force": 1}
                            for (x, y, i) in points]})

    def mouse(self, kind, x, y, buttons=1):
        self.call("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "buttons": buttons, "clickCount": 1})

    def key(self, kind, key, code, keycode):
        self.call("Input.dispatchKeyEvent", {
            "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": keycode,
            "nativeVirtualKeyCode": keycode})
