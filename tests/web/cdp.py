"""Drives headless Chromium over the DevTools protocol for the browser tests.

One browser per test process, held in this module's state:

    import cdp
    cdp.start()                      # skips (exit 77, a failure in CI) with no chromium
    cdp.open_page("file:///.../depth_compare.html")
    cdp.wait_for("window.ready === true", 20)
    cdp.key("Space", down=True); cdp.frames(2)
    cdp.screenshot("#canvas", "/tmp/a.png")
    cdp.close()                      # also run at exit, however the test ends

Every wait is bounded and fails with CdpFailure saying what it waited for.
Console messages and uncaught page exceptions are collected; any call after
an uncaught exception fails unless start(fail_on_exception=False).
"""

import atexit
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

try:
    import websocket  # Debian's python3-websocket
except ImportError:  # checked in start(), so that importing never fails
    websocket = None


class CdpFailure(Exception):
    pass


Failure = CdpFailure  # the name pages_test.py uses for either browser's driver


_browser = None  # the chromium process
_profile = None  # its temporary profile folder
_socket = None  # the page's DevTools socket
_next_id = 0
_fail_on_exception = True
console_messages = []  # (type, text) in the order the page logged them
page_exceptions = []  # text of each uncaught exception

# The keys tests send: DOM key, DOM code and Windows virtual-key code.
KEYS = {
    "Space": (" ", "Space", 0x20),
    "Tab": ("Tab", "Tab", 0x09),
    "Escape": ("Escape", "Escape", 0x1B),
    "Enter": ("Enter", "Enter", 0x0D),
    "Left": ("ArrowLeft", "ArrowLeft", 0x25),
    "Up": ("ArrowUp", "ArrowUp", 0x26),
    "Right": ("ArrowRight", "ArrowRight", 0x27),
    "Down": ("ArrowDown", "ArrowDown", 0x28),
    "F1": ("F1", "F1", 0x70),
    "Shift": ("Shift", "ShiftLeft", 0x10),
}
_shift_held = False  # Shift down (key("Shift", True)): the keys after it come shifted
for _letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
    KEYS[_letter] = (_letter.lower(), "Key" + _letter, ord(_letter))


def skip(why):
    """Ends the test as skipped (77), or as failed when CI is set (see tests/support/skip.sh)."""
    ci = os.environ.get("CI", "")
    if ci.lower() not in ("", "0", "false", "no", "off"):
        print("FAIL: %s: the test cannot run here, and with CI=%s a test that would be skipped fails instead"
              % (why, ci))
        sys.exit(1)
    print("%s: skipped" % why)
    sys.exit(77)


def chromium_path():
    """The browser: $CHROMIUM when set, else chromium on the PATH; None when not there."""
    path = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    return path if path and os.access(path, os.X_OK) else None


def start(width=1024, height=768, fail_on_exception=True, timeout=30):
    """Starts headless Chromium with a blank page of width x height CSS pixels at scale 1."""
    global _browser, _profile, _fail_on_exception
    path = chromium_path()
    if not path:
        skip("chromium not installed")
    if websocket is None:
        skip("python3-websocket not installed")
    _fail_on_exception = fail_on_exception
    _profile = tempfile.mkdtemp(prefix="cdp-profile-")
    args = [path, "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--remote-debugging-port=0", "--user-data-dir=" + _profile, "--no-first-run",
            "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
            "--force-color-profile=srgb", "--force-device-scale-factor=1", "--allow-file-access-from-files",
            "--window-size=%d,%d" % (width, height), "about:blank"]
    # Headless, the browser needs no X server; without DISPLAY it cannot
    # touch the one the test runs beside (its pointer, its focus).
    env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    _browser = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(_profile, "chromium.log"), "w"), start_new_session=True,
                                env=env)
    port_file = os.path.join(_profile, "DevToolsActivePort")
    deadline = time.monotonic() + timeout
    port = None
    while port is None:
        if _browser.poll() is not None:
            raise CdpFailure("chromium ended (code %d) before it opened its DevTools port: %s"
                             % (_browser.returncode, _log_tail()))
        if time.monotonic() > deadline:
            raise CdpFailure("chromium wrote no DevToolsActivePort within %d s: %s" % (timeout, _log_tail()))
        try:
            with open(port_file) as f:
                first = f.readline().strip()
            port = int(first) if first else None
        except (OSError, ValueError):
            pass
        if port is None:
            time.sleep(0.05)
    _connect_page(port, deadline, timeout)
    _call("Page.enable")
    _call("Runtime.enable")
    _call("Emulation.setDeviceMetricsOverride",
          {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def _log_tail():
    try:
        with open(os.path.join(_profile, "chromium.log")) as f:
            return f.read()[-2000:]
    except OSError:
        return "(no log)"


def _connect_page(port, deadline, timeout):
    global _socket
    while True:
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=5) as reply:
                pages = [t for t in json.load(reply) if t.get("type") == "page"]
            if pages:
                _socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=10,
                                                      suppress_origin=True)
                return
        except OSError:
            pass
        if time.monotonic() > deadline:
            raise CdpFailure("chromium showed no page target within %d s" % timeout)
        time.sleep(0.1)


def _take_event(message):
    method = message.get("method")
    params = message.get("params", {})
    if method == "Runtime.consoleAPICalled":
        text = " ".join(str(a.get("value", a.get("description", a.get("type")))) for a in params.get("args", []))
        console_messages.append((params.get("type"), text))
    elif method == "Runtime.exceptionThrown":
        details = params.get("exceptionDetails", {})
        exception = details.get("exception", {})
        page_exceptions.append(exception.get("description") or details.get("text", "exception"))
    return method


def _receive(timeout, what):
    """Next message from the page's socket, within `timeout` seconds."""
    if _socket is None:
        raise CdpFailure("no browser: call cdp.start() first")
    _socket.settimeout(max(timeout, 0.01))
    try:
        return json.loads(_socket.recv())
    except websocket.WebSocketTimeoutException:
        raise CdpFailure("no answer from the browser within %.1f s while %s" % (timeout, what))
    except (websocket.WebSocketConnectionClosedException, OSError) as e:
        raise CdpFailure("the browser's connection closed while %s (%s): %s" % (what, e, _log_tail()))


def _call(method, params=None, timeout=30):
    """Sends one DevTools command and returns its result, events met meanwhile recorded."""
    global _next_id
    _next_id += 1
    _socket.send(json.dumps({"id": _next_id, "method": method, "params": params or {}}))
    deadline = time.monotonic() + timeout
    while True:
        message = _receive(deadline - time.monotonic(), "waiting for " + method)
        if message.get("id") == _next_id:
            if "error" in message:
                raise CdpFailure("%s failed: %s" % (method, message["error"].get("message")))
            return message.get("result", {})
        _take_event(message)
        if time.monotonic() > deadline:
            raise CdpFailure("%s had no answer within %d s" % (method, timeout))


def check_exceptions():
    """Fails if the page threw an uncaught exception (when start() asked to)."""
    if _fail_on_exception and page_exceptions:
        raise CdpFailure("uncaught exception in the page: " + page_exceptions[0])


def open_page(url, timeout=30):
    """Navigates to `url` and returns when its load event fired."""
    _call("Page.navigate", {"url": url})
    deadline = time.monotonic() + timeout
    while True:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise CdpFailure("%s did not load within %d s" % (url, timeout))
        if _take_event(_receive(remaining, "loading " + url)) == "Page.loadEventFired":
            break
    check_exceptions()


def evaluate(expression, timeout=30):
    """Value of a JS expression in the page (a promise is awaited)."""
    result = _call("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True,
                                        "timeout": int(timeout * 1000)}, timeout + 5)
    if "exceptionDetails" in result:
        details = result["exceptionDetails"]
        raise CdpFailure("%s threw: %s" % (expression, details.get("exception", {}).get("description",
                                                                                        details.get("text"))))
    check_exceptions()
    return result.get("result", {}).get("value")


def wait_for(condition, timeout, poll=0.05):
    """Waits until the JS expression `condition` is truthy; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = evaluate(condition, timeout)
        if value:
            return value
        if time.monotonic() > deadline:
            tail = "; ".join(text for _, text in console_messages[-5:])
            raise CdpFailure("waited %s s for %s; last console lines: %s" % (timeout, condition, tail or "none"))
        time.sleep(poll)


# Run before a page's own scripts (hold_frames): animation frames wait in a
# queue that release(count) empties one callback at a time, each time until
# the program has asked for its next frame; free() ends the hold. Input
# events the page gets are counted.
_HOLD_FRAMES = """(() => {
  const held = {asked: 0, released: 0, waiting: [], next: null, inputs: 0};
  const real = window.requestAnimationFrame.bind(window);
  window.heldFrames = held;
  window.requestAnimationFrame = callback => {
    held.waiting.push(callback);
    held.asked++;
    if (held.next) { const next = held.next; held.next = null; next(); }
    return held.asked;
  };
  const asked = () => held.waiting.length ? Promise.resolve() : new Promise(done => { held.next = done; });
  held.release = async count => {
    for (let n = 0; n < count; n++) {
      await asked();
      const callback = held.waiting.shift();
      held.released++;
      callback(performance.now());
    }
    await asked();
    return [held.released, held.waiting.length];
  };
  held.free = () => {
    window.requestAnimationFrame = real;
    held.waiting.splice(0).forEach(real);
    return true;
  };
  for (const kind of ['keydown', 'keyup', 'mousemove'])
    addEventListener(kind, () => { held.inputs++; }, true);
})();"""


def hold_frames():
    """From the next page opened on, holds its animation frames (see
    _HOLD_FRAMES): window.heldFrames.release(n) lets n through,
    window.heldFrames.free() lets them all run again."""
    _call("Page.addScriptToEvaluateOnNewDocument", {"source": _HOLD_FRAMES})


def frames(count=2, timeout=10):
    """Waits `count` animation frames."""
    evaluate("new Promise(done => { let n = %d; const step = () => (--n <= 0) ? done(true) : "
             "requestAnimationFrame(step); requestAnimationFrame(step); })" % count, timeout)


def element_box(selector):
    """(x, y, width, height) of the element in CSS pixels of the viewport."""
    box = evaluate("(() => { const e = document.querySelector(%s); if (!e) return null;"
                   " const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"
                   % json.dumps(selector))
    if box is None:
        raise CdpFailure("no element matches " + selector)
    return tuple(box)


def screenshot(selector, path):
    """Writes the element's pixels as shown on the page to a PNG at `path`."""
    x, y, width, height = element_box(selector)
    # The clip is in the document's coordinates: the viewport's plus the scroll.
    scroll_x, scroll_y = evaluate("[scrollX, scrollY]")
    result = _call("Page.captureScreenshot", {"format": "png", "clip": {
        "x": x + scroll_x, "y": y + scroll_y, "width": width, "height": height, "scale": 1}})
    with open(path, "wb") as f:
        f.write(base64.b64decode(result["data"]))
    return path


def key(name, down, text=None):
    """Key press (down=True) or release of a key named in KEYS."""
    global _shift_held
    dom_key, code, virtual_key = KEYS[name]
    if name == "Shift":
        _shift_held = down
    params = {"type": "keyDown" if down else "keyUp", "key": dom_key, "code": code,
              "windowsVirtualKeyCode": virtual_key, "nativeVirtualKeyCode": virtual_key,
              "modifiers": 8 if _shift_held else 0}
    if down:
        if text is None and len(dom_key) == 1:
            text = dom_key
        if text:
            params["text"] = text
            params["unmodifiedText"] = text
        else:
            params["type"] = "rawKeyDown"
    _call("Input.dispatchKeyEvent", params)
    check_exceptions()


def tap(name):
    key(name, True)
    key(name, False)


def layout_key(dom_key, code, down):
    """A key as another keyboard layout (or an on-screen keyboard) sends it:
    KeyboardEvent.key `dom_key` at the place `code` ("" for none)."""
    params = {"type": "keyDown" if down else "keyUp", "key": dom_key, "code": code}
    if down and len(dom_key) == 1:
        params["text"] = params["unmodifiedText"] = dom_key
    elif down:
        params["type"] = "rawKeyDown"
    _call("Input.dispatchKeyEvent", params)
    check_exceptions()


_BUTTON_BITS = {"none": 0, "left": 1, "right": 2, "middle": 4}


def mouse(kind, x, y, button="none", buttons=None):
    """Mouse event at viewport (x, y): kind is "move", "press" or "release"."""
    event = {"move": "mouseMoved", "press": "mousePressed", "release": "mouseReleased"}[kind]
    if buttons is None:
        buttons = _BUTTON_BITS[button] if kind != "release" else 0
    params = {"type": event, "x": x, "y": y, "button": button, "buttons": buttons}
    if kind != "move":
        params["clickCount"] = 1
    _call("Input.dispatchMouseEvent", params)
    check_exceptions()


def touch(kind, x, y):
    """One finger at viewport (x, y): kind is "start", "move" or "end"
    (set_viewport(..., touch=True) first)."""
    event = {"start": "touchStart", "move": "touchMove", "end": "touchEnd"}[kind]
    points = [] if kind == "end" else [{"x": x, "y": y, "id": 1}]
    _call("Input.dispatchTouchEvent", {"type": event, "touchPoints": points})
    check_exceptions()


def close():
    """Ends the browser and removes its profile; safe to call more than once."""
    global _browser, _socket, _profile
    if _socket is not None:
        try:
            _socket.close()
        except Exception:
            pass
        _socket = None
    if _browser is not None:
        end_browser(_browser, 5)
        _browser = None
    if _profile is not None:
        shutil.rmtree(_profile, ignore_errors=True)
        _profile = None


def end_browser(process, wait):
    """Ends a browser started in a process group of its own: SIGTERM, then
    SIGKILL after `wait` seconds; then the rest of its group, should any of
    its processes outlive it."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(wait)
        except (OSError, subprocess.TimeoutExpired):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except OSError:
                pass
            process.wait(wait)
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except OSError:
        pass


atexit.register(close)


def _end_on_signal(number, _frame):
    close()
    sys.exit(128 + number)


signal.signal(signal.SIGTERM, _end_on_signal)


def batch(commands, timeout=30):
    """Sends several DevTools commands at once, then waits for every answer
    (in any order); returns their results in the order given. With a busy
    Runtime.evaluate first, the input events after it reach the page
    together, as the desktop tests' paused program gets them."""
    global _next_id
    ids = []
    for method, params in commands:
        _next_id += 1
        ids.append(_next_id)
        _socket.send(json.dumps({"id": _next_id, "method": method, "params": params or {}}))
    results = {}
    deadline = time.monotonic() + timeout
    while len(results) < len(ids):
        message = _receive(deadline - time.monotonic(), "waiting for a batch of %d commands" % len(ids))
        if message.get("id") in ids:
            if "error" in message:
                raise CdpFailure("a batched command failed: %s" % message["error"].get("message"))
            results[message["id"]] = message.get("result", {})
        else:
            _take_event(message)
    check_exceptions()
    return [results[i] for i in ids]


def add_script_on_new_document(source):
    """Runs `source` in every page opened from now on, before its own scripts."""
    _call("Page.addScriptToEvaluateOnNewDocument", {"source": source})


def set_viewport(width, height, scale=1, mobile=False, touch=False):
    """The page's viewport in CSS pixels, its device scale, and whether it
    is a phone's (a mobile viewport with touch input)."""
    _call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": scale,
                                                 "mobile": mobile})
    _call("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 1})


def keys_at_once(busy_milliseconds, keys):
    """Sends the key presses and releases `keys` ((name, down) pairs) while
    the page is kept busy for `busy_milliseconds`, so that all of them reach
    it together, waiting for the same pass of the program."""
    busy = "(() => { const end = performance.now() + %d; while (performance.now() < end) {} })()" % busy_milliseconds
    batch([("Runtime.evaluate", {"expression": busy})] +
          [("Input.dispatchKeyEvent", key_event(name, down)) for name, down in keys])


def key_event(name, down):
    """The Input.dispatchKeyEvent parameters of key(), for batch()."""
    dom_key, code, virtual_key = KEYS[name]
    params = {"type": "keyDown" if down else "keyUp", "key": dom_key, "code": code,
              "windowsVirtualKeyCode": virtual_key, "nativeVirtualKeyCode": virtual_key}
    if down and len(dom_key) == 1:
        params["text"] = params["unmodifiedText"] = dom_key
    elif down:
        params["type"] = "rawKeyDown"
    return params
