"""Drives Firefox over WebDriver BiDi for the browser tests, with the calls of
cdp.py (pages_test.py imports either as `browser`).

One browser per test process, held in this module's state:

    import bidi
    bidi.start()                     # skips (exit 77, a failure in CI) with no firefox
    bidi.open_page("file:///.../depth_compare.html")
    bidi.wait_for("window.ready === true", 20)
    bidi.key("Space", down=True); bidi.frames(2)
    bidi.screenshot("#canvas", "/tmp/a.png")
    bidi.close()                     # also run at exit, however the test ends

Firefox runs with its window in the X server DISPLAY names (it has WebGL 2
only there: Mesa's llvmpipe; headless it has none here), so the test gives
it a display of its own (tests/support/needs-display.sh). It starts with a
fresh profile whose user.js keeps it offline and quiet, and its output goes
to firefox.log in the profile, shown when it fails.

Every wait is bounded and fails with BidiFailure saying what it waited for.
Console messages and uncaught page exceptions are collected; any call after
an uncaught exception fails unless start(fail_on_exception=False).
"""

import atexit
import base64
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import _HOLD_FRAMES, end_browser, skip  # noqa: E402  the same frame hold, end and skip as the Chromium runs

try:
    import websocket  # Debian's python3-websocket
except ImportError:  # checked in start(), so that importing never fails
    websocket = None


class BidiFailure(Exception):
    pass


Failure = BidiFailure  # the name pages_test.py uses for either browser's driver


_browser = None  # the firefox process
_profile = None  # its temporary profile folder
_socket = None  # the BiDi session's socket
_context = None  # the top-level browsing context (the tab) the tests drive
_next_id = 0
_fail_on_exception = True
console_messages = []  # (type, text) in the order the page logged them
page_exceptions = []  # text of each uncaught exception

# The keys tests send, as WebDriver key values (its code points for the
# keys that type nothing); letters are typed lower case, Shift held shifts.
KEYS = {
    "Space": " ",
    "Tab": "\ue004",
    "Escape": "\ue00c",
    "Enter": "\ue006",  # Return: the main keyboard's Enter (\ue007 is the keypad's)
    "Left": "\ue012",
    "Up": "\ue013",
    "Right": "\ue014",
    "Down": "\ue015",
    "F1": "\ue031",
    "Shift": "\ue008",
}
for _letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
    KEYS[_letter] = _letter.lower()

# Offline and quiet: no first-run or welcome pages, no updates of the
# browser, its add-ons or its plug-ins, no telemetry or studies, no remote
# settings, captive portal or connectivity checks, no safe browsing lists,
# no prefetching or speculative connections; file:// pages may read their
# folder; WebGL on whatever GL the display has, blocklisted or not; no
# slow-script dialog over a busy page; no full-screen notice or transition;
# one CSS pixel to a screen pixel.
_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.firstrunSkipsHomepage": True,
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "startup.homepage_override_url": "",
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.newtabpage.activity-stream.showSponsored": False,
    "browser.newtabpage.activity-stream.showSponsoredTopSites": False,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.sessionstore.max_resumed_crashes": 0,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.uitour.enabled": False,
    "browser.messaging-system.whatsNewPanel.enabled": False,
    "browser.translations.enable": False,
    "browser.ml.enable": False,
    "browser.ml.chat.enabled": False,
    "extensions.pocket.enabled": False,
    "identity.fxaccounts.enabled": False,
    "browser.discovery.enabled": False,
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "extensions.update.enabled": False,
    "extensions.update.autoUpdateDefault": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.systemAddon.update.url": "",
    "extensions.autoDisableScopes": 0,
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-manager.url": "",
    "media.gmp-gmpopenh264.enabled": False,
    "media.gmp-widevinecdm.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "",
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "",
    "toolkit.telemetry.shutdownPingSender.enabled": False,
    "toolkit.telemetry.firstShutdownPing.enabled": False,
    "toolkit.telemetry.newProfilePing.enabled": False,
    "toolkit.telemetry.updatePing.enabled": False,
    "toolkit.telemetry.bhrPing.enabled": False,
    "browser.ping-centre.telemetry": False,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "services.settings.server": "data:,",
    "security.remote_settings.crlite_filters.enabled": False,
    "security.remote_settings.intermediates.enabled": False,
    "security.OCSP.enabled": 0,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "network.http.speculative-parallel-limit": 0,
    "browser.urlbar.speculativeConnect.enabled": False,
    "browser.urlbar.suggest.quicksuggest.sponsored": False,
    "browser.urlbar.suggest.quicksuggest.nonsponsored": False,
    "browser.places.speculativeConnect.enabled": False,
    "browser.search.update": False,
    "browser.search.geoSpecificDefaults": False,
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "geo.provider.network.url": "",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.provider.google4.updateURL": "",
    "browser.safebrowsing.provider.google4.gethashURL": "",
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "browser.safebrowsing.provider.mozilla.gethashURL": "",
    "privacy.trackingprotection.enabled": False,
    "browser.contentblocking.category": "custom",
    "security.fileuri.strict_origin_policy": False,
    "webgl.force-enabled": True,
    "webgl.disabled": False,
    "dom.max_script_run_time": 0,
    "dom.max_chrome_script_run_time": 0,
    "dom.ipc.reportProcessHangs": False,
    "layout.css.devPixelsPerPx": "1.0",
    "full-screen-api.warning.timeout": 0,
    "full-screen-api.transition-duration.enter": "0 0",
    "full-screen-api.transition-duration.leave": "0 0",
}


def firefox_path():
    """The browser: $FIREFOX when set, else firefox-esr or firefox on the PATH; None when not there."""
    path = os.environ.get("FIREFOX") or shutil.which("firefox-esr") or shutil.which("firefox")
    return path if path and os.access(path, os.X_OK) else None


def _write_profile(folder):
    with open(os.path.join(folder, "user.js"), "w") as f:
        for name, value in _PREFERENCES.items():
            f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    # The window filling the test's 1280 x 1024 screen, so that any viewport
    # the tests set fits in it.
    with open(os.path.join(folder, "xulstore.json"), "w") as f:
        json.dump({"chrome://browser/content/browser.xhtml": {"main-window": {
            "screenX": "0", "screenY": "0", "width": "1280", "height": "1024", "sizemode": "normal"}}}, f)


def start(width=1024, height=768, fail_on_exception=True, timeout=60):
    """Starts Firefox in DISPLAY's X server with a blank page whose viewport
    is width x height CSS pixels at scale 1."""
    global _browser, _profile, _fail_on_exception, _context
    path = firefox_path()
    if not path:
        skip("firefox not installed")
    if websocket is None:
        skip("python3-websocket not installed")
    if not os.environ.get("DISPLAY"):
        skip("no DISPLAY for firefox's window (tests/support/needs-display.sh gives one)")
    _fail_on_exception = fail_on_exception
    _profile = tempfile.mkdtemp(prefix="bidi-profile-")
    _write_profile(_profile)
    # A first page that is not about:blank: for that one Firefox gives the
    # keyboard focus to its address bar, and the pages after it would have
    # none (no full screen, no focus events).
    args = [path, "--remote-debugging-port", "0", "--no-remote", "--new-instance", "--profile", _profile,
            "data:text/html,"]
    env = {name: value for name, value in os.environ.items() if name != "MOZ_HEADLESS"}
    # A release build takes services.settings.server (user.js) only with
    # MOZ_REMOTE_SETTINGS_DEVTOOLS set: without, it asks Mozilla's server.
    env.update({"MOZ_CRASHREPORTER_DISABLE": "1", "MOZ_DISABLE_AUTO_SAFE_MODE": "1",
                "MOZ_REMOTE_SETTINGS_DEVTOOLS": "1"})
    with open(os.path.join(_profile, "firefox.log"), "w") as log:
        _browser = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                    start_new_session=True, env=env)
    deadline = time.monotonic() + timeout
    address = None
    while address is None:
        found = re.search(r"WebDriver BiDi listening on (ws://[0-9.:\[\]a-z]+)", _log_text())
        if found:
            address = found.group(1)
        elif _browser.poll() is not None:
            raise BidiFailure("firefox ended (code %d) before it opened its BiDi port: %s"
                              % (_browser.returncode, _log_tail()))
        elif time.monotonic() > deadline:
            raise BidiFailure("firefox said no BiDi address within %d s: %s" % (timeout, _log_tail()))
        else:
            time.sleep(0.05)
    _connect(address + "/session", deadline, timeout)
    _call("session.new", {"capabilities": {"alwaysMatch": {"unhandledPromptBehavior": {"default": "ignore"}}}})
    _call("session.subscribe", {"events": ["log.entryAdded"]})
    while _context is None:
        contexts = _call("browsingContext.getTree", {"maxDepth": 0}).get("contexts", [])
        if contexts:
            _context = contexts[0]["context"]
        elif time.monotonic() > deadline:
            raise BidiFailure("firefox showed no tab within %d s" % timeout)
        else:
            time.sleep(0.1)
    _call("browsingContext.activate", {"context": _context})
    set_viewport(width, height)
    try:
        wait_for("document.hasFocus()", max(deadline - time.monotonic(), 10))
    except BidiFailure as e:
        raise BidiFailure("the page never had the keyboard focus (did the window manager give firefox's window "
                          "none?): %s" % e)


def _log_text():
    try:
        with open(os.path.join(_profile, "firefox.log"), errors="replace") as f:
            return f.read()
    except (OSError, TypeError):
        return ""


def _log_tail():
    return _log_text()[-2000:] or "(no log)"


def _connect(url, deadline, timeout):
    global _socket
    while True:
        try:
            # No Origin header: Firefox refuses a connection that sends one.
            _socket = websocket.create_connection(url, timeout=10, suppress_origin=True)
            return
        except (OSError, websocket.WebSocketException) as e:
            if time.monotonic() > deadline:
                raise BidiFailure("could not connect to firefox at %s within %d s (%s): %s"
                                  % (url, timeout, e, _log_tail()))
        time.sleep(0.1)


def _take_event(message):
    method = message.get("method")
    params = message.get("params", {})
    if method == "log.entryAdded":
        if params.get("type") == "javascript":
            if params.get("level") == "error":
                page_exceptions.append(params.get("text") or "exception")
        else:
            text = params.get("text")
            if text is None:
                text = " ".join(str(_value(a)) for a in params.get("args", []))
            console_messages.append((params.get("method", params.get("level")), text))
    return method


def _receive(timeout, what):
    """Next message from the session's socket, within `timeout` seconds."""
    if _socket is None:
        raise BidiFailure("no browser: call bidi.start() first")
    _socket.settimeout(max(timeout, 0.01))
    try:
        return json.loads(_socket.recv())
    except websocket.WebSocketTimeoutException:
        raise BidiFailure("no answer from the browser within %.1f s while %s" % (timeout, what))
    except (websocket.WebSocketConnectionClosedException, OSError) as e:
        raise BidiFailure("the browser's connection closed while %s (%s): %s" % (what, e, _log_tail()))


class _CommandError(BidiFailure):
    """A command the browser answered with an error (not the page's exception)."""


def _send(method, params):
    global _next_id
    _next_id += 1
    _socket.send(json.dumps({"id": _next_id, "method": method, "params": params}))
    return _next_id


def _answers(ids, timeout, what):
    """The results of the commands `ids`, in their order, events met
    meanwhile recorded."""
    results = {}
    deadline = time.monotonic() + timeout
    while len(results) < len(ids):
        message = _receive(deadline - time.monotonic(), what)
        if message.get("id") in ids:
            if message.get("type") == "error":
                raise _CommandError("%s failed: %s: %s" % (what, message.get("error"), message.get("message")))
            results[message["id"]] = message.get("result", {})
        else:
            _take_event(message)
    return [results[i] for i in ids]


def _call(method, params=None, timeout=30):
    """Sends one BiDi command and returns its result."""
    return _answers([_send(method, params or {})], timeout, "waiting for " + method)[0]


def _value(remote):
    """A BiDi remote value as Python: arrays as lists, objects and maps as
    dicts; nodes, functions and the like as None."""
    kind, value = remote.get("type"), remote.get("value")
    if kind == "number":
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                "-Infinity": float("-inf")}.get(value, value) if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return value
    if kind == "bigint":
        return int(value)
    if kind in ("array", "set"):
        return [_value(v) for v in value or []]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else str(_value(k))): _value(v) for k, v in value or []}
    return None


def check_exceptions():
    """Fails if the page threw an uncaught exception (when start() asked to)."""
    if _fail_on_exception and page_exceptions:
        raise BidiFailure("uncaught exception in the page: " + page_exceptions[0])


def open_page(url, timeout=30):
    """Navigates to `url` and returns when its load event fired."""
    _call("browsingContext.navigate", {"context": _context, "url": url, "wait": "complete"}, timeout)
    check_exceptions()


def _evaluate_params(expression):
    return {"expression": expression, "target": {"context": _context}, "awaitPromise": True,
            "resultOwnership": "none", "serializationOptions": {"maxObjectDepth": 20, "maxDomDepth": 0}}


def _result(expression, result):
    if result.get("type") == "exception":
        details = result.get("exceptionDetails", {})
        raise BidiFailure("%s threw: %s" % (expression, details.get("text")))
    return _value(result.get("result", {}))


def evaluate(expression, timeout=30):
    """Value of a JS expression in the page (a promise is awaited)."""
    value = _result(expression, _call("script.evaluate", _evaluate_params(expression), timeout))
    check_exceptions()
    return value


def wait_for(condition, timeout, poll=0.05):
    """Waits until the JS expression `condition` is truthy; fails after
    `timeout` seconds. An evaluation the browser refuses while the page is
    being replaced (its realm gone) is tried again."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = evaluate(condition, max(deadline - time.monotonic(), 1))
        except _CommandError as e:
            if time.monotonic() > deadline:
                raise BidiFailure("waited %s s for %s; the last try failed: %s" % (timeout, condition, e))
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            tail = "; ".join(str(text) for _, text in console_messages[-5:])
            raise BidiFailure("waited %s s for %s; last console lines: %s" % (timeout, condition, tail or "none"))
        time.sleep(poll)


def add_script_on_new_document(source):
    """Runs `source` in every page opened from now on in the tab, before its own scripts."""
    _call("script.addPreloadScript", {"functionDeclaration": "() => {\n%s\n}" % source, "contexts": [_context]})


def hold_frames():
    """From the next page opened on, holds its animation frames (cdp.py's
    _HOLD_FRAMES): window.heldFrames.release(n) lets n through,
    window.heldFrames.free() lets them all run again."""
    add_script_on_new_document(_HOLD_FRAMES)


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
        raise BidiFailure("no element matches " + selector)
    return tuple(box)


def _rgb_png(data):
    """`data` when it is a PNG that pages_test.py reads, 8-bit RGB or RGBA
    without interlace (Firefox writes 8-bit RGBA); other kinds are refused."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise BidiFailure("the screenshot is not a PNG")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    if depth != 8 or colour not in (2, 6) or interlace:
        raise BidiFailure("the screenshot is a PNG of depth %d, colour type %d, interlace %d; expected 8-bit "
                          "RGB(A)" % (depth, colour, interlace))
    return data


def screenshot(selector, path):
    """Writes the element's pixels as shown on the page to a PNG at `path`."""
    x, y, width, height = element_box(selector)
    scroll_x, scroll_y = evaluate("[scrollX, scrollY]")
    # From the document, so that an element reaching below the viewport is
    # taken whole.
    result = _call("browsingContext.captureScreenshot", {
        "context": _context, "origin": "document", "format": {"type": "image/png"},
        "clip": {"type": "box", "x": x + scroll_x, "y": y + scroll_y, "width": width, "height": height}})
    with open(path, "wb") as f:
        f.write(_rgb_png(base64.b64decode(result["data"])))
    return path


def _actions(sources, timeout=30):
    _call("input.performActions", {"context": _context, "actions": sources}, timeout)
    check_exceptions()


def _key_source(keys):
    return {"type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown" if down else "keyUp", "value": KEYS[name]} for name, down in keys]}


def key(name, down, text=None):
    """Key press (down=True) or release of a key named in KEYS. The browser
    keeps which keys are down: with Shift down the keys after it come
    shifted."""
    if text is not None and text != KEYS[name]:
        raise BidiFailure("WebDriver sends a key's own text only, not %r" % text)
    _actions([_key_source([(name, down)])])


def tap(name):
    _actions([_key_source([(name, True), (name, False)])])


_BUTTONS = {"left": 0, "middle": 1, "right": 2}
_mouse_down = set()  # the buttons the browser has down


def _point(x, y):
    return {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}


def mouse(kind, x, y, button="none", buttons=None):
    """Mouse event at viewport (x, y): kind is "move", "press" or "release".
    The browser keeps which buttons are down, so `buttons`, when given, must
    be what the presses before gave."""
    if buttons is not None:
        held = sum({"left": 1, "right": 2, "middle": 4}[b] for b in _mouse_down)
        if buttons != held:
            raise BidiFailure("WebDriver cannot move the mouse with buttons %d while %d are down" % (buttons, held))
    steps = [_point(x, y)]
    if kind == "press":
        steps.append({"type": "pointerDown", "button": _BUTTONS[button]})
        _mouse_down.add(button)
    elif kind == "release":
        steps.append({"type": "pointerUp", "button": _BUTTONS[button]})
        _mouse_down.discard(button)
    elif kind != "move":
        raise BidiFailure("no mouse event %r" % kind)
    _actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": steps}])


def touch(kind, x, y):
    """One finger at viewport (x, y): kind is "start", "move" or "end"."""
    steps = [_point(x, y)]
    if kind == "start":
        steps.append({"type": "pointerDown", "button": 0})
    elif kind == "end":
        steps.append({"type": "pointerUp", "button": 0})
    elif kind != "move":
        raise BidiFailure("no touch event %r" % kind)
    _actions([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}, "actions": steps}])


# keys_at_once's hold on the page's animation frames, for `count` key
# events: the pass already asked for runs, then the program's next pass
# waits until the last of the keys has reached the page, or release() (and
# nothing is held when the frames are held already, as hold_frames holds
# them).
_HOLD_FOR_KEYS = r"""(async count => {
  const asked = window.requestAnimationFrame, real = asked.bind(window), waiting = [];
  window.keysAtOnce = {release: () => true};
  if (!/\[native code\]/.test(Function.prototype.toString.call(asked))) return true;  // held already
  const take = () => { if (--count <= 0) window.keysAtOnce.release(); };
  window.keysAtOnce.release = () => {
    removeEventListener('keydown', take, true);
    removeEventListener('keyup', take, true);
    window.keysAtOnce.release = () => true;
    window.requestAnimationFrame = asked;
    waiting.splice(0).forEach(real);
    return true;
  };
  window.requestAnimationFrame = callback => { waiting.push(callback); return 0; };
  await new Promise(done => real(() => real(done)));
  addEventListener('keydown', take, true);
  addEventListener('keyup', take, true);
  return true;
})(%d)"""


def keys_at_once(busy_milliseconds, keys):
    """Sends the key presses and releases `keys` ((name, down) pairs) while
    the page is kept busy for `busy_milliseconds`, so that all of them reach
    it together, waiting for the same pass of the program. WebDriver lets
    an animation frame go by after each key, so the page's own frames are
    held until the last key is in (_HOLD_FOR_KEYS); the busy script and the
    keys are sent before either is answered, so the first keys arrive while
    the page is busy."""
    busy = "(() => { const end = performance.now() + %d; while (performance.now() < end) {} })()" % busy_milliseconds
    evaluate(_HOLD_FOR_KEYS % len(keys))
    try:
        ids = [_send("script.evaluate", _evaluate_params(busy)),
               _send("input.performActions", {"context": _context, "actions": [_key_source(keys)]})]
        _result(busy, _answers(ids, 30, "waiting for %d keys sent while the page was busy" % len(keys))[0])
    finally:
        evaluate("window.keysAtOnce.release()")
    check_exceptions()


def set_viewport(width, height, scale=1, mobile=False, touch=False):
    """The page's viewport in CSS pixels and its device scale. WebDriver BiDi
    has no phone's viewport; touch=True makes the page see a touch screen
    (emulation.setTouchOverride)."""
    if mobile:
        raise BidiFailure("WebDriver BiDi cannot make the viewport a phone's")
    _call("browsingContext.setViewport", {"context": _context, "viewport": {"width": width, "height": height},
                                          "devicePixelRatio": scale})
    if touch:
        _call("emulation.setTouchOverride", {"maxTouchPoints": 1, "contexts": [_context]})


def close():
    """Ends the browser and removes its profile; safe to call more than once."""
    global _browser, _socket, _profile, _context
    if _socket is not None:
        try:
            _socket.close()
        except Exception:
            pass
        _socket = None
    _context = None
    if _browser is not None:
        end_browser(_browser, 10)
        _browser = None
    if _profile is not None:
        shutil.rmtree(_profile, ignore_errors=True)
        _profile = None


atexit.register(close)


def _end_on_signal(number, _frame):
    close()
    sys.exit(128 + number)


signal.signal(signal.SIGTERM, _end_on_signal)
