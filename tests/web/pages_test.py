#!/usr/bin/env python3
"""The programs' pages in headless Chromium (tests/web/cdp.py) or, with
TEST_BROWSER=firefox, in Firefox under the test's own X server
(tests/web/bidi.py), with real input through the browser, each page opened
as a local file.

Usage: pages_test.py PAGES_DIR CASE
  start_again    each page: the window title is the page's title and
                 heading; the controls table has the help's keys but not
                 the close box; Escape ends the program with 27 shown in
                 the page; "Start again" runs it again
  space_held     depth_compare and cutting_plane, paused (P): while Space is
                 held the centre alternates between the program's two
                 pictures; after the release it stays put
  space_stuck    depth_compare: Space released while the canvas has lost the
                 focus stays down for the program, as on Windows, so the
                 frames go on alternating until Space is pressed and
                 released on the canvas
  space_tap      depth_compare and cutting_plane: a tap whose press and
                 release reach the page together flips the switch twice, so
                 the cube stays in front, the cut open
  tab_views      each page: Tab goes colour -> depth -> stencil
                 (stencil_mirror only) -> colour, the title and heading
                 follow, the depth view is grey, the stencil view a few flat
                 colours, and the scene's colours come back
  mouse_orbit    stencil_mirror: mouse moves over the canvas turn the camera:
                 the picture changes, and moves back give it back
  missing_image  stencil_mirror with chess.bmp gone from its file system: its
                 message in the page's box, then plain surfaces
  full_screen    depth_compare?full-screen, refused by the headless browser:
                 the "Display mode failed" box (caption Error), Return
                 dismisses it, and the program runs in the page
  served         scripts/web.sh on the pages' folder serves them on
                 127.0.0.1 and prints the address: the index's links,
                 clicked, start each program, the mirror finds its images
                 (no box), Escape ends each with 27; Ctrl+C ends the server
  narrow         stencil_mirror in a page 480 wide: the canvas is shown
                 scaled down in its own shape, its picture stays 800 x 600,
                 and mouse moves over it give the client points they lie on
  query_options  the page's query as the desktop's options: ?help and ?h
                 print the help and end with 0, an unknown one is refused
                 with 2, all before any window is shown
  keyboard_only  each page with the keyboard alone: the canvas takes only
                 the program's control keys; Shift+Tab gives the keys back
                 and Tab then reaches every link and button, not the
                 canvas; once the program has ended the page takes no key
  layout_keys    depth_compare: Dvorak's P (key "p" at KeyR) pauses, an
                 L at P's place does not, a P with no place pauses
                 (Chromium only: another layout's keys need DevTools)
  failures       a page cut short, an error in the running program and a
                 lost WebGL context each said in the page beside "Start
                 again", the status "Stopped."; with no WebGL 2, the box
                 with the status saying that a message waits
  still_canvas   each page, 1024 and 390 wide: the canvas keeps its place
                 through the views, the stages' long titles and the end,
                 and the heading is the window's title again at the end
  touch_upright  each page on a phone upright (390 x 844 at scale 3, touch)
  touch_sideways and on its side (844 x 390): the canvas whole on the
                 screen in its shape; P, Left, Right, Tab, Space held and
                 Escape from the buttons; the mirror's camera turned by a
                 finger's drag and back, and not by a tap
  buttons        the same with the mouse on the buttons, 1024 x 768
  full_screen_button  depth_compare: the "Full screen" button starts the
                 program anew full screen, inside the click; the first
                 Escape leaves full screen, the next ends the program
  key_repeat     stencil_mirror: Tab, P, Left and E held through their
                 auto-repeats act once, as on Windows; depth_compare: Space's
                 repeats keep it down until the release
  letterbox      stencil_mirror shown in a 1000 x 500 and a 500 x 700 box
                 (the page's full-screen fit): the picture in its shape in
                 the middle, the pointer's client points, the picture's top
                 edge client y 0 (the camera near)
  hidden_page    stencil_mirror hidden (a minimised window, another tab)
                 and shown, twice: the keys sent meanwhile taken once each,
                 then keys and frames as before
  box_focus      the Display mode failed box and the missing image's, each
                 answered by Return and by its button: P then reaches the
                 program with no click
Exit code 77: skipped (the browser or python3-websocket missing), a failure
with CI set.
"""
import os
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The browser: Chromium over the DevTools protocol, or with TEST_BROWSER=firefox
# Firefox over WebDriver BiDi (bidi.py), the same calls either way.
if os.environ.get("TEST_BROWSER") == "firefox":
    import bidi as browser  # noqa: E402
else:
    import cdp as browser  # noqa: E402

pages = os.path.abspath(sys.argv[1])
case = sys.argv[2]
work = os.environ.get("TEST_WORK") or "/tmp"
titles = {
    "depth_compare": "Depth Buffer Example 1: Depth Comparison Functions",
    "cutting_plane": "Depth Buffer Example 2: Cutting Plane",
    "stencil_mirror": "Chapter 12 OpenGL Buffers Example 3: Stencil Buffer",
}


def fail(why):
    print("FAIL: %s: %s" % (case, why))
    sys.exit(1)


def note(text):
    print("%s: %s" % (case, text))


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    at, chunks, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        fail("screenshot %s is not 8-bit RGB(A)" % path)
    channels = 3 if colour == 2 else 4
    raw, stride, rows, previous = zlib.decompress(chunks), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


shot_number = 0


def canvas_picture():
    """The canvas as shown, two animation frames after the last input."""
    global shot_number
    browser.frames(2)
    shot_number += 1
    path = os.path.join(work, "web_%s_%d.png" % (case, shot_number))
    browser.screenshot("#canvas", path)
    return read_png(path)[2]


def open_program(name, query=""):
    browser.open_page("file://%s/%s.html%s" % (pages, name, query))
    return page_title()


def page_title():
    """The window's title once the program has set it (it sets the page's)."""
    browser.wait_for("document.getElementById('canvas') && !document.getElementById('canvas').hidden && "
                  "document.title == document.getElementById('title').textContent && "
                  "Module.layerEvents !== undefined", 60)
    return browser.evaluate("document.title")


def end_with_escape():
    browser.tap("Escape")
    code = browser.wait_for("document.body.dataset.exitCode", 15)
    shown = browser.evaluate("document.getElementById('ended').hidden ? '' : "
                         "document.getElementById('exit-code').textContent")
    if code != "27" or shown != "27":
        fail("Escape ended the program with %s, and the page shows %r; expected 27" % (code, shown))


def centre_class(rows, kind):
    """depth_compare: cube or sphere at the centre; cutting_plane: yellow
    (the sphere seen through the cut) or not, near the centre."""
    if kind == "depth_compare":
        r, g, b = rows[300][400]
        k = (r + g + b) / 306
        if 0.15 <= k <= 1.25 and all((v - w * k) ** 2 <= 100 for v, w in ((r, 51), (g, 102), (b, 153))):
            return "cube"
        if r >= 40 and (r - g) ** 2 <= 100 and (g - b) ** 2 <= 100:
            return "sphere"
        return "other (%d, %d, %d)" % (r, g, b)
    yellow = sum(1 for y in range(200, 400, 4) for (r, g, b) in rows[y][300:500:4]
                 if r >= 100 and g >= 100 and b <= 60 and (r - g) ** 2 <= 400)
    return "cut" if yellow >= 10 else "no cut"


def samples(kind, count):
    seen = []
    for n in range(count):
        browser.frames(1 + n % 3)  # varied gaps, so that no sampling keeps in step with the flips
        seen.append(centre_class(canvas_picture(), kind))
    return seen


def case_start_again():
    for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
        title = open_program(name)
        heading = browser.evaluate("document.getElementById('title').textContent")
        expected = titles[name]
        if title != expected or heading != expected:
            fail("%s: page title %r and heading %r; expected the window title %r" % (name, title, heading, expected))
        # The controls table: the help's rows, less the close box's, which
        # the page does not have.
        keys = browser.evaluate("[...document.querySelectorAll('#controls th')].map(th => th.textContent)")
        if "Escape" not in keys or "Tab" not in keys or any("close box" in k.lower() or "F4" in k for k in keys):
            fail("%s: the controls table lists %r; expected Escape and Tab, and no close box" % (name, keys))
        end_with_escape()
        browser.evaluate("document.getElementById('again').click(), true")
        browser.wait_for("document.readyState == 'complete' && !document.body.dataset.exitCode", 15)
        if page_title() != title:
            fail("%s: after Start again the program did not run again" % name)
        end_with_escape()
        note("%s: %r, Escape shows 27, Start again runs it again" % (name, title))


def case_space_held():
    for name in ("depth_compare", "cutting_plane"):
        open_program(name)
        # Paused near the start, where cutting_plane's cut face looks at the
        # camera: only Space changes the picture.
        browser.tap("P")
        browser.key("Space", True)
        held = samples(name, 16)
        browser.key("Space", False)
        note("%s with Space held: %s" % (name, " ".join(c.split()[0] for c in held)))
        if len(set(c.split()[0] for c in held)) < 2:
            fail("%s: with Space held the centre always showed %s; expected both pictures" % (name, held[0]))
        after = samples(name, 4)
        if len(set(after)) != 1:
            fail("%s: after the release of Space the picture still changes: %s" % (name, after))
        end_with_escape()


def case_space_stuck():
    open_program("depth_compare")
    browser.tap("P")
    browser.key("Space", True)
    browser.evaluate("document.querySelector('a[href=\"index.html\"]').focus(), true")
    browser.key("Space", False)
    seen = samples("depth_compare", 16)
    note("Space released outside the canvas: %s" % " ".join(seen))
    if len(set(seen)) < 2:
        fail("the frames stopped alternating: Space was released for the program")
    browser.evaluate("document.getElementById('canvas').focus(), true")
    browser.tap("Space")
    after = samples("depth_compare", 4)
    if len(set(after)) != 1:
        fail("after Space was pressed and released on the canvas the picture still changes: %s" % after)
    end_with_escape()


def case_space_tap():
    # Two flips, so the picture the program starts with: the cube in front,
    # or the cut open.
    for name, start in (("depth_compare", "cube"), ("cutting_plane", "cut")):
        open_program(name)
        browser.tap("P")  # paused near the start, where the cut face looks at the eye
        # The page is kept busy while the press and the release arrive, so
        # that both are waiting for the same pass of the program.
        for tap in (1, 2, 3):
            browser.keys_at_once(150, [("Space", True), ("Space", False)])
            seen = samples(name, 3)
            note("%s after tap %d: %s" % (name, tap, " ".join(seen)))
            if any(c != start for c in seen):
                fail("%s: after tap %d the centre is not %s (two flips): %s" % (name, tap, start, seen))
        end_with_escape()


def colours(rows):
    """How many sampled pixels are coloured, and how many grey (not black)."""
    coloured = grey = 0
    for row in rows[::5]:
        for (r, g, b) in row[::5]:
            if max(r, g, b) - min(r, g, b) > 8:
                coloured += 1
            elif r > 8:
                grey += 1
    return coloured, grey


def case_tab_views():
    for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
        title = open_program(name)
        views = ["depth", "stencil"] if name == "stencil_mirror" else ["depth"]
        for view in views + ["colour"]:
            browser.tap("Tab")
            want = title if view == "colour" else "%s [%s]" % (title, view)
            browser.wait_for("document.title == %r && document.getElementById('title').textContent == %r"
                         % (want, want), 10)
            picture = canvas_picture()
            coloured, grey = colours(picture)
            flat = len(set(p for row in picture[::5] for p in row[::5]))
            note("%s %s view: %d coloured, %d grey samples" % (name, view, coloured, grey))
            if view == "depth" and (coloured > 0 or grey < 100):
                fail("%s: the depth view is not a grey picture (%d coloured, %d grey)" % (name, coloured, grey))
            if view == "stencil" and (flat > 3 or coloured < 100):
                fail("%s: the stencil view is not a few flat colours (%d colours, %d coloured samples)"
                     % (name, flat, coloured))
            if view == "colour" and coloured < 100:
                fail("%s: back at the colour view the picture has %d coloured samples" % (name, coloured))
        end_with_escape()


def difference(a, b):
    return sum(1 for y in range(0, 600, 6) for x in range(0, 800, 6)
               if sum(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 48)


def case_mouse_orbit():
    open_program("stencil_mirror")
    x, y, _, _ = browser.element_box("#canvas")
    browser.tap("P")  # paused: only the camera moves the picture
    # In the top 100 pixels the height sets the camera's distance: 20 is near.
    browser.mouse("move", x + 400, y + 20)
    # The program takes one message a pass, P's and then the move: the
    # picture once the move has been taken.
    browser.frames(3)
    before = canvas_picture()
    # A move a frame: moves that wait together are merged into one, as on
    # Windows.
    for step in range(8):
        browser.mouse("move", x + 410 + step * 10, y + 20)
        browser.frames(2)
    turned = canvas_picture()
    changed = difference(before, turned)
    for step in range(8):
        browser.mouse("move", x + 400 - step * 10, y + 20)
        browser.frames(2)
    back = canvas_picture()
    note("8 moves right changed %d samples; 8 moves left left %d" % (changed, difference(before, back)))
    if changed < 200:
        fail("mouse moves over the canvas did not turn the camera (%d samples changed)" % changed)
    if difference(before, back) > 20:
        fail("moving back by as many moves did not give the first view back")
    browser.tap("P")
    end_with_escape()


def box_text(timeout=30):
    """(caption, text, buttons) of the page's message box once it is shown."""
    browser.wait_for("document.getElementById('win32-box') && document.getElementById('win32-box').open", timeout)
    return browser.evaluate("(() => { const b = document.getElementById('win32-box');"
                        " return [b.querySelector('h2').textContent, b.querySelector('.text').textContent,"
                        " [...b.querySelectorAll('button')].map(e => e.textContent)]; })()")


def case_missing_image():
    # Before the program starts, as a page opener may: the image is removed
    # from the page's file system.
    browser.add_script_on_new_document("window.Module = {preRun: [m => m.FS.unlink('/demos/chess.bmp')]};")
    browser.open_page("file://%s/stencil_mirror.html" % pages)
    caption, text, buttons = box_text()
    note("box %r: %r %s" % (caption, text, buttons))
    if "chess.bmp" not in text or buttons != ["OK"]:
        fail("the box does not name the missing chess.bmp with an OK button: %r %s" % (text, buttons))
    browser.key("Enter", True)
    browser.key("Enter", False)
    browser.wait_for("!document.getElementById('win32-box')", 10)
    page_title()
    first = canvas_picture()
    later = canvas_picture()
    if colours(first)[0] + colours(first)[1] < 100 or difference(first, later) == 0:
        fail("after the box the program does not go on drawing")
    end_with_escape()


def case_full_screen():
    browser.open_page("file://%s/depth_compare.html?full-screen" % pages)
    caption, text, buttons = box_text()
    note("box %r: %r %s" % (caption, text, buttons))
    if (caption, text, buttons) != ("Error", "Display mode failed", ["OK"]):
        fail("expected the box 'Error': 'Display mode failed' [OK], got %r %r %s" % (caption, text, buttons))
    if not browser.evaluate("document.getElementById('canvas').hidden"):
        fail("the program's window is shown while the box is")
    output = browser.evaluate("document.getElementById('output').textContent")
    if "display mode failed" not in output or "after a click" not in output or '"Full screen" button' not in output:
        fail("the page shows no display mode message that says a click and the Full screen button do it: %r" % output)
    browser.key("Enter", True)
    browser.key("Enter", False)
    page_title()
    if browser.evaluate("document.fullscreenElement !== null"):
        fail("the canvas is full screen although the browser refused")
    if centre_class(canvas_picture(), "depth_compare") != "cube":
        fail("after the box the program does not show its picture")
    end_with_escape()


def case_served():
    # scripts/web.sh, the README's command, on the folder the pages are in:
    # it finds them built, serves them and prints the address.
    import queue
    import signal
    import subprocess
    import threading
    command = [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web.sh"),
               os.path.dirname(pages)]
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              start_new_session=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in server.stdout] + [lines.put("")],
                     daemon=True).start()
    try:
        index, said, deadline = None, [], time.monotonic() + 240
        while index is None:
            try:
                line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                line = ""
            if not line:
                fail("scripts/web.sh printed no address within 240 s (exit %s): %s"
                     % (server.poll(), " | ".join(said[-5:])))
            said.append(line.strip())
            if line.startswith("web: serving at "):
                index = line.split()[3]
        for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
            browser.open_page(index)
            x, y, width, height = browser.element_box("a[href='%s.html']" % name)
            browser.mouse("move", x + width / 2, y + height / 2)
            browser.mouse("press", x + width / 2, y + height / 2, "left")
            browser.mouse("release", x + width / 2, y + height / 2, "left")
            browser.wait_for("location.pathname == '/%s.html' && document.readyState == 'complete'" % name, 15)
            title = page_title()
            if title != titles[name]:
                fail("%s from the server: the title is %r" % (name, title))
            browser.frames(10)
            if browser.evaluate("!!document.getElementById('win32-box')"):
                fail("%s from the server shows a box: %r" % (name, box_text(5)))
            coloured, _ = colours(canvas_picture())
            note("%s: %r from %s, %d coloured samples" % (name, title, index, coloured))
            if coloured < 100:
                fail("%s from the server draws no scene (%d coloured samples)" % (name, coloured))
            end_with_escape()
        # Every request found what it asked for (the pages ask for no
        # favicon.ico, which no page has).
        while not lines.empty():
            said.append(lines.get().strip())
        missed = [line for line in said if '" 404 ' in line or "favicon" in line]
        if missed:
            fail("the server was asked for what it does not have: %s" % missed)
        # Ctrl+C ends the server.
        os.killpg(server.pid, signal.SIGINT)
        try:
            code = server.wait(10)
        except subprocess.TimeoutExpired:
            fail("scripts/web.sh did not end within 10 s of Ctrl+C")
        if code != 0:
            fail("scripts/web.sh ended with %d after Ctrl+C" % code)
    finally:
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()


def case_narrow():
    # The page's own frames held (the program waits for its first), so that
    # the mouse moves stay in the layer's queue to be read.
    browser.hold_frames()
    open_program("stencil_mirror")
    browser.wait_for("window.heldFrames.waiting.length == 1", 30)
    wide = browser.element_box("#canvas")
    if wide[2:] != (800, 600):
        fail("in a page wide enough the canvas shows at %gx%g, not 800x600" % wide[2:])
    browser.set_viewport(480, 800)
    x, y, width, height = browser.element_box("#canvas")
    size = browser.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    note("in a page 480 wide the canvas shows at %gx%g, its picture %dx%d" % (width, height, size[0], size[1]))
    if not (300 <= width <= 480 - x and abs(height - width * 3 / 4) <= 1) or size != [800, 600]:
        fail("the canvas does not fit a page 480 wide in its own shape (%gx%g at x %g, picture %s)"
             % (width, height, x, size))
    # The last near the top, where the camera comes close. The corners a
    # pixel inside: Firefox puts the pointer on whole pixels, and the scaled
    # canvas's edges may lie between two.
    for fx, fy in ((0.002, 0.002), (0.997, 0.997), (0.25, 0.9), (0.5, 0.5), (0.6, 0.03)):
        browser.mouse("move", x + fx * width, y + fy * height)
        got = browser.evaluate("(q => q.length ? [q[q.length - 1].x, q[q.length - 1].y] : null)(Module.layerEvents)")
        want = [int(fx * 800), int(fy * 600)]
        if got is None or abs(got[0] - want[0]) > 2 or abs(got[1] - want[1]) > 2:
            fail("a move at %g, %g of the shown canvas gave the client point %s; expected about %s"
                 % (fx, fy, got, want))
    browser.evaluate("window.heldFrames.free()")
    coloured, _ = colours(canvas_picture())
    if coloured < 50:
        fail("the scaled canvas shows no scene (%d coloured samples)" % coloured)
    end_with_escape()


def case_query_options():
    table = [("?help", 0, "Usage: depth_compare [--full-screen] [--help]"),
             ("?h", 0, "Usage: depth_compare [--full-screen] [--help]"),
             ("?full-screen&help", 0, "Controls:"),
             ("?two%20words", 2, 'unknown argument "--two words"'),
             ("?x=1", 2, 'unknown argument "-x=1"'),
             # An escape that does not decode is its own text, as a shell
             # would pass it; one that does, whole characters.
             ("?%", 2, 'unknown argument "-%"'),
             ("?%zz", 2, 'unknown argument "--%zz"'),
             ("?a%e9&f", 2, 'unknown argument "--a%e9"'),
             ("?%C3%A9t%C3%A9", 2, 'unknown argument "--été"'),
             ("?%C3%A9%ZZ%C3", 2, 'unknown argument "--é%ZZ%C3"'),
             # Long arguments arrive whole, multi-byte characters and all.
             ("?" + "%C3%A9" * 300, 2, 'unknown argument "--%s"' % ("é" * 300)),
             ("?" + "x" * 1000 + "&f", 2, 'unknown argument "--%s"' % ("x" * 1000)),
             ("?f&" + "x" * 1000, 2, 'unknown argument "--%s"' % ("x" * 1000)),
             # Past what a Windows command line holds: refused, saying so.
             ("?" + "x" * 40000, 2, "too long"),
             ("?nope", 2, 'Try "?help" at the end of the page\'s address')]
    for query, code, text in table:
        browser.open_page("file://%s/depth_compare.html%s" % (pages, query))
        ended = browser.wait_for("document.body.dataset.exitCode", 15)
        output = browser.evaluate("document.getElementById('output').textContent")
        shown = browser.evaluate("!document.getElementById('canvas').hidden")
        said = query if len(query) <= 40 else "%s… (%d characters)" % (query[:30], len(query))
        note("%s: exit code %s, %d characters of output" % (said, ended, len(output)))
        if ended != str(code) or text not in output or shown:
            fail("%s: exit code %s (expected %d), window shown: %s, output: %r"
                 % (said, ended, code, shown, output if len(output) < 2000 else output[:2000] + "…"))
        # A page has no close box, and the browser keeps Alt+F4.
        if code == 0 and ("Close box" in output or "Alt+F4" in output or "Escape" not in output):
            fail("%s: the help's controls should list Escape and no close box: %r" % (query, output))


def as_800x600(rows):
    """A picture of the canvas shown at another size, sampled back to the
    canvas's own pixels; its outermost device pixels, where the focus ring
    may show at a fractional size, are left out."""
    height, width = len(rows), len(rows[0])
    if (width, height) == (800, 600):
        return rows
    return [[rows[1 + y * (height - 2) // 600][1 + x * (width - 2) // 800] for x in range(800)] for y in range(600)]


def press_button(selector, hold=None, finger=True):
    """A finger (or the mouse's left button) on the element's middle and off
    again; `hold()`, when given, runs while it is down."""
    x, y, width, height = browser.element_box(selector)
    view = browser.evaluate("[innerWidth, innerHeight]")
    if x < 0 or y < 0 or x + width > view[0] or y + height > view[1]:
        fail("%s is off the screen, at %s in a viewport of %s" % (selector, (x, y, width, height), view))
    x, y = x + width / 2, y + height / 2
    if finger:
        browser.touch("start", x, y)
    else:
        browser.mouse("move", x, y)
        browser.mouse("press", x, y, "left")
    result = hold() if hold else None
    if finger:
        browser.touch("end", x, y)
    else:
        browser.mouse("release", x, y, "left")
    return result


def wait_title(test, timeout=10):
    """Waits until the JS test on `t` (the page's title) holds."""
    browser.wait_for("(t => %s)(document.title)" % test, timeout)
    return browser.evaluate("document.title")


def case_touch_upright():
    on_a_phone(390, 844)


def case_touch_sideways():
    on_a_phone(844, 390)


def case_buttons():
    # The same with the mouse, in a wide page: what a browser without touch
    # input can check of the buttons.
    from_the_buttons(1024, 768, finger=False)


def on_a_phone(width, height):
    browser.set_viewport(width, height, 3, mobile=True, touch=True)
    from_the_buttons(width, height, finger=True)


def from_the_buttons(width, height, finger):
    """Each page in a viewport of width x height: the canvas whole on it,
    and every control from the buttons under the canvas (and, with a finger,
    the mirror's camera by a drag)."""
    def press(code, hold=None):
        return press_button("#keys [data-code=%s]" % code, hold, finger)

    for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
        title = open_program(name)
        # Paused first, near the start, where cutting_plane's cut face looks
        # at the eye: only Space changes its picture then.
        press("KeyP")
        paused = wait_title("t.includes('[stage')")
        x, y, shown_width, shown_height = browser.element_box("#canvas")
        view = browser.evaluate("[innerWidth, innerHeight]")
        if x < 0 or y < -0.5 or x + shown_width > view[0] + 0.5 or y + shown_height > view[1] + 0.5 or \
                abs(shown_width * 3 - shown_height * 4) > 4:
            fail("%s at %dx%d: the canvas is at %s in a viewport of %s" % (name, width, height,
                                                                          (x, y, shown_width, shown_height), view))
        picture = as_800x600(canvas_picture())
        coloured, grey = colours(picture)
        if coloured < 100:
            fail("%s at %dx%d: the canvas shows no scene (%d coloured samples)" % (name, width, height, coloured))
        # Paused at the frame's last stage: back one, and on again.
        press("ArrowLeft")
        earlier = wait_title("t != %r" % paused)
        press("ArrowRight")
        wait_title("t == %r" % paused)
        press("Tab")
        wait_title("t.includes('[depth]')")
        depth = as_800x600(canvas_picture())
        if colours(depth)[0] > 0 or colours(depth)[1] < 100:
            fail("%s: the Tab button did not show the depth buffer (%d coloured, %d grey samples)" % ((name,) + colours(depth)))
        for _ in range(2 if name == "stencil_mirror" else 1):
            press("Tab")
        wait_title("t == %r" % paused)
        if name != "stencil_mirror":
            # Paused: only Space changes the picture, on every frame while
            # the button is held.
            held = press("Space", lambda: [centre_class(as_800x600(canvas_picture()), name) for _ in range(12)])
            after = [centre_class(as_800x600(canvas_picture()), name) for _ in range(3)]
            if len(set(c.split()[0] for c in held)) < 2 or len(set(after)) != 1:
                fail("%s: the Space button held gave %s, released %s" % (name, held, after))
            extra = "Space held: %s" % " ".join(c.split()[0] for c in held)
        elif finger:
            extra = orbit_by_finger()
        else:
            extra = "no finger"
        press("KeyP")
        wait_title("t == %r" % title)
        # The experiment buttons: E to the first, Shift+E back to none.
        press_button("#keys [data-code=KeyE]:not([data-shift])", None, finger)
        wait_title("t.startsWith(%r)" % (title + " [try: "))
        press_button("#keys [data-code=KeyE][data-shift]", None, finger)
        wait_title("t == %r" % title)
        press("Escape")
        code = browser.wait_for("document.body.dataset.exitCode", 15)
        if code != "27":
            fail("%s: the Escape button ended the program with %s" % (name, code))
        note("%s at %dx%d: canvas %gx%g at %g, %g; P, Left (%r), Right, Tab, %s; Escape 27"
             % (name, width, height, shown_width, shown_height, x, y, earlier, extra))


def orbit_by_finger():
    """stencil_mirror, paused: a finger dragged over the canvas turns the
    camera by the moves it makes, and a tap does not move it."""
    x, y, width, height = browser.element_box("#canvas")
    scale = width / 800
    near = y + 20 * scale  # canvas row 20: the camera near
    browser.touch("start", x + width / 2, near)
    browser.touch("move", x + width / 2 + 1, near)
    browser.touch("end", x + width / 2 + 1, near)
    before = as_800x600(canvas_picture())
    browser.touch("start", x + width / 4, near)
    browser.touch("end", x + width / 4, near)
    tapped = as_800x600(canvas_picture())
    at = x + width / 2 + 1
    browser.touch("start", at, near)
    for step in range(8):
        at += 4
        browser.touch("move", at, near)
        browser.frames(2)
    browser.touch("end", at, near)
    turned = as_800x600(canvas_picture())
    browser.touch("start", at, near)
    for step in range(8):
        at -= 4
        browser.touch("move", at, near)
        browser.frames(2)
    browser.touch("end", at, near)
    back = as_800x600(canvas_picture())
    changed, tap_changed, left = difference(before, turned), difference(before, tapped), difference(before, back)
    if changed < 200 or tap_changed > 20 or left > 20:
        fail("stencil_mirror: 8 finger moves right changed %d samples, a tap %d, 8 moves back left %d"
             % (changed, tap_changed, left))
    return "a drag of 8 moves changed %d samples, 8 back left %d, a tap %d" % (changed, left, tap_changed)


def case_full_screen_button():
    # The page's button starts the program anew with -f inside the click,
    # which the browser takes as the gesture that full screen needs.
    open_program("depth_compare")
    browser.tap("P")  # the first program, paused: it must not be the one that draws after the click
    x, y, width, height = browser.element_box("#full-screen")
    browser.mouse("move", x + width / 2, y + height / 2)
    browser.mouse("press", x + width / 2, y + height / 2, "left")
    browser.mouse("release", x + width / 2, y + height / 2, "left")
    browser.wait_for("document.fullscreenElement && document.fullscreenElement.id == 'canvas'", 20)
    note("the canvas is full screen; waiting for the program started anew")
    title = page_title()
    box = browser.evaluate("!!document.getElementById('win32-box')")
    canvases = browser.evaluate("document.querySelectorAll('canvas').length")
    search = browser.evaluate("location.search")
    note("after the click: full screen, title %r, address %r, %d canvas, box shown: %s" % (title, search, canvases, box))
    if box or canvases != 1 or search != "?full-screen" or title != titles["depth_compare"]:
        fail("the Full screen button gave: box %s, %d canvases, address %r, title %r" % (box, canvases, search, title))
    first, later = canvas_picture(), canvas_picture()
    if difference(first, later) == 0:
        fail("the program started full screen does not animate")
    # The browser keeps Escape for leaving full screen: the first leaves it,
    # the program running on in the page; the next one ends the program.
    browser.tap("Escape")
    browser.wait_for("document.fullscreenElement === null", 10)
    browser.frames(5)
    if browser.evaluate("document.body.dataset.exitCode !== undefined"):
        fail("the Escape that left full screen ended the program")
    end_with_escape()


# What the focus is on, in words: an element's id, tag, and link or text.
DESCRIBE_FOCUS = ("(e => !e || e == document.body ? 'none' : (e.id ? '#' + e.id + ' ' : '') + e.tagName.toLowerCase()"
                  " + ' ' + (e.getAttribute('href') || e.textContent.trim()))")


def tab_stops():
    """The page's links and buttons that are shown and enabled, in words."""
    return browser.evaluate("[...document.querySelectorAll('a[href], button')]"
                            ".filter(e => e.offsetParent !== null && !e.disabled)"
                            ".map(%s)" % DESCRIBE_FOCUS)


def tab_round(count):
    """Where Tab takes the focus, press by press."""
    seen = []
    for _ in range(count):
        browser.tap("Tab")
        seen.append(browser.evaluate("%s(document.activeElement)" % DESCRIBE_FOCUS))
    return seen


def case_keyboard_only():
    for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
        title = open_program(name)
        if browser.evaluate("document.activeElement.id") != "canvas":
            fail("%s: the canvas does not have the keys at the start" % name)
        # Whether the page took each key from the browser, as seen after
        # every listener of the page has had it.
        browser.evaluate("addEventListener('keydown', e => { window.lastKey = [e.key, e.defaultPrevented]; }), true")
        paused = False
        for key, taken in (("A", False), ("P", True), ("P", True)):
            browser.tap(key)
            got = browser.evaluate("window.lastKey")
            if got != [key.lower(), taken]:
                fail("%s: %s on the canvas: the page %s it from the browser (%s)"
                     % (name, key, "took" if got[1] else "left", got))
            if key == "P":
                # The program takes a message a pass: the pause, or the run
                # on, once it has taken this P.
                paused = not paused
                browser.wait_for("document.title %s %r" % ("!=" if paused else "==", title), 10)
        # The way out: Shift+Tab, then Tab goes round the page and not into
        # the canvas.
        browser.key("Shift", True)
        browser.tap("Tab")
        browser.key("Shift", False)
        stops = tab_stops()
        seen = tab_round(len(stops) + 3)
        if browser.evaluate("document.title") != title:
            fail("%s: a Tab on the way round reached the program: the title is %r" % (name, browser.evaluate("document.title")))
        missing = [stop for stop in stops if stop not in seen]
        if missing or any(stop.startswith("#canvas") for stop in seen):
            fail("%s: after Shift+Tab, Tab went %s; it missed %s" % (name, seen, missing))
        note("%s running: Shift+Tab, then Tab reaches all %d links and buttons" % (name, len(stops)))
        # A click gives the canvas the keys again; once the program has
        # ended the page takes none.
        x, y, width, height = browser.element_box("#canvas")
        browser.mouse("press", x + width / 2, y + height - 5, "left")
        browser.mouse("release", x + width / 2, y + height - 5, "left")
        end_with_escape()
        stops = tab_stops()
        seen = tab_round(len(stops) + 3)
        missing = [stop for stop in stops if stop not in seen]
        if missing or browser.evaluate("window.lastKey") != ["Tab", False]:
            fail("%s ended: Tab went %s, missed %s, the last Tab %s" % (name, seen, missing, browser.evaluate("window.lastKey")))
        note("%s ended: Tab reaches all %d links and buttons, and the page takes no key" % (name, len(stops)))


def case_layout_keys():
    # Letters by what the key says, as Windows' virtual keys go: Dvorak's P
    # sits where QWERTY has R; an on-screen keyboard may send no place.
    if not hasattr(browser, "layout_key"):
        note("this browser's driver cannot send another layout's keys")
        return
    title = open_program("depth_compare")
    paused = "document.title.includes('[stage')"
    for key, code, pauses in (("p", "KeyR", True), ("l", "KeyP", False), ("p", "", True), ("P", "KeyR", True)):
        browser.layout_key(key, code, True)
        browser.layout_key(key, code, False)
        if not pauses:
            # Keys are taken in order: had this one paused, the P after it
            # would go on again, and no stage would show.
            browser.layout_key("p", "KeyR", True)
            browser.layout_key("p", "KeyR", False)
        try:
            browser.wait_for(paused, 10)
        except Exception:
            fail("key %r at place %r %s the program (title %r)"
                 % (key, code, "did not pause" if pauses else "paused", browser.evaluate("document.title")))
        note("key %r at %r: %r" % (key, code, browser.evaluate("document.title")))
        browser.tap("P")
        browser.wait_for("document.title == %r" % title, 10)
    end_with_escape()


def case_experiments():
    # E from the keyboard goes through each program's experiments, named in
    # the title, Shift+E back; the page's GL draws what the change makes:
    # depth_compare's glDepthFunc(GL_NEVER) draws nothing at all.
    for name, first, second in (("depth_compare", "glDepthFunc(GL_NEVER)", "glDepthFunc(GL_EQUAL)"),
                                ("cutting_plane", "the square 0.05 outside the face",
                                 "the square 0.01 outside the face"),
                                ("stencil_mirror", "glStencilFunc(GL_ALWAYS, 1, 1) for the reflection",
                                 "glCullFace(GL_BACK) for the reflection")):
        title = open_program(name)
        for keys, wanted in ((["E"], first), (["E"], second), (["Shift", "E"], first), (["Shift", "E"], None)):
            if keys[0] == "Shift":
                browser.key("Shift", True)
            browser.tap("E")
            if keys[0] == "Shift":
                browser.key("Shift", False)
            expected = title if wanted is None else "%s [try: %s]" % (title, wanted)
            wait_title("t == %r" % expected)
            if name == "depth_compare" and wanted == first:
                browser.frames(3)
                coloured, _ = colours(canvas_picture())
                if coloured > 0:
                    fail("glDepthFunc(GL_NEVER) left %d coloured samples on the canvas" % coloured)
        note("%s: E, E, Shift+E, Shift+E gave the titles in turn" % name)
        end_with_escape()


def half_page_server(page):
    """A server on 127.0.0.1 that sends half of the page and closes, in a
    thread of its own until the test ends. It gives no length, as a server
    that streams the page and fails midway: a browser told the length runs
    none of a page that falls short of it."""
    import http.server
    import threading

    class Half(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.end_headers()
            self.wfile.write(page[:len(page) // 2])
            self.wfile.flush()
            self.close_connection = True

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Half)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def case_failures():
    # Each way the program cannot go on: what the page then says.
    whole = open(os.path.join(pages, "depth_compare.html"), "rb").read()
    cut = os.path.join(work, "web_cut_short.html")
    with open(cut, "wb") as f:
        f.write(whole[:len(whole) // 2])
    server = half_page_server(whole)
    table = [
        ("a page cut short in its transfer", "file://" + cut, None, "did not load whole"),
        ("a page whose server closed half-way", "http://127.0.0.1:%d/depth_compare.html" % server.server_address[1],
         None, "did not load whole"),
        ("an error in the running program", "file://%s/depth_compare.html" % pages,
         "Module.layerEvents.shift = () => { throw new Error('a fault made by the test'); },"
         " Module.layerEvents.push({kind: 3})",
         "stopped on an error: a fault made by the test"),
        ("a lost WebGL context", "file://%s/depth_compare.html" % pages,
         "document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext()",
         "took away the picture's WebGL context"),
    ]
    for what, url, fault, said in table:
        browser.open_page(url)
        if fault is not None:
            page_title()
            browser.evaluate("%s, true" % fault)
        browser.wait_for("!document.getElementById('failure').hidden", 20)
        status, text, again = browser.evaluate(
            "[document.getElementById('status').textContent, document.getElementById('failure').textContent,"
            " !document.getElementById('again').hidden]")
        note("%s: %r, %r" % (what, status, text))
        if said not in text or status in ("Running.", "") or status.startswith("Starting") or not again:
            fail("%s: the page says %r (status %r, Start again shown: %s); expected %r"
                 % (what, text, status, again, said))
        if "WebGL" in said:
            # The program has stopped (after the pass it was in): what
            # reaches the queue stays there.
            browser.frames(3)
            browser.evaluate("Module.layerEvents.length = 0, Module.layerEvents.push({kind: 3}), true")
            browser.frames(5)
            if browser.evaluate("Module.layerEvents.length") != 1:
                fail("%s: the program goes on after the page said it stopped" % what)
    # No WebGL 2 at all: the program's box, and the status says it waits.
    browser.add_script_on_new_document("HTMLCanvasElement.prototype.getContext = function() { return null; };")
    browser.open_page("file://%s/depth_compare.html" % pages)
    caption, text, buttons = box_text()
    status = browser.evaluate("document.getElementById('status').textContent")
    note("no WebGL 2: box %r %r, status %r" % (caption, text, status))
    if "WebGL 2" not in text and "WebGL 2" not in browser.evaluate("document.getElementById('output').textContent"):
        fail("with no WebGL 2 neither the box nor the output says so: %r" % text)
    if not status.startswith("Showing a message"):
        fail("while the box waits the status says %r" % status)
    browser.key("Enter", True)
    browser.key("Enter", False)
    code = browser.wait_for("document.body.dataset.exitCode", 15)
    note("no WebGL 2: exit code %s once the box is answered" % code)


def case_still_canvas():
    # The canvas keeps its place whatever the title says: the views, the
    # stages (long titles), the end; in a wide page and a phone's.
    for width, height in ((1024, 768), (390, 844)):
        browser.set_viewport(width, height)
        for name in ("depth_compare", "cutting_plane", "stencil_mirror"):
            open_program(name)
            place = browser.element_box("#canvas")
            steps = ["Tab", "Tab", "P", "Right", "Right", "Right", "Left", "Tab", "P"]
            if name == "stencil_mirror":
                steps.append("Tab")
            titles_seen = set()
            for step in steps:
                browser.tap(step)
                browser.frames(2)
                titles_seen.add(browser.evaluate("document.getElementById('title').textContent"))
                if browser.element_box("#canvas") != place:
                    fail("%s at %d wide: after %s (title %r) the canvas moved from %s to %s"
                         % (name, width, step, browser.evaluate("document.title"), place, browser.element_box("#canvas")))
            end_with_escape()
            heading = browser.evaluate("document.getElementById('title').textContent")
            if browser.element_box("#canvas") != place or heading != titles[name]:
                fail("%s: after the end the canvas is at %s (was %s), the heading %r"
                     % (name, browser.element_box("#canvas"), place, heading))
            note("%s at %d wide: the canvas stays at %s through %d titles; the heading is the window's again"
                 % (name, width, place[:2], len(titles_seen)))


def key_repeat(name):
    """An auto-repeat of the key `name`, held down: the press again with
    KeyboardEvent.repeat set, as a held key gives."""
    if browser.__name__ == "bidi":
        browser.key(name, True)  # WebDriver marks a press of a key already down as a repeat
    else:
        browser.batch([("Input.dispatchKeyEvent", dict(browser.key_event(name, True), autoRepeat=True))])


def hold_with_repeats(name, repeats, between=None):
    """`name` held down through `repeats` auto-repeats, then released;
    `between()`, when given, runs after the press and after each repeat.
    Returns what `between` gave."""
    browser.key(name, True)
    seen = [between()] if between else []
    for _ in range(repeats):
        key_repeat(name)
        if between:
            seen.append(between())
    browser.key(name, False)
    return seen


def case_key_repeat():
    # As on Windows, the auto-repeats of Tab, P, Left and E do nothing: a
    # held key acts once. Each held key is followed by a tap of another,
    # whose effect shows only once the program has taken every message
    # before it; the title it waits for is reached only if the held key
    # acted once (repeats that acted go on past it).
    title = open_program("stencil_mirror")
    browser.evaluate("window.repeats = 0; addEventListener('keydown', e => { if (e.repeat) ++repeats; }, true), true")
    paused = "t.includes('[stage')"
    colour = "!t.includes('[depth]') && !t.includes('[stencil]')"
    first = "[try: glStencilFunc(GL_ALWAYS, 1, 1) for the reflection]"
    steps = [("Tab", 4, "P", "%s && t.endsWith('[depth]')" % paused),
             ("P", 3, "Tab", "!%s && t.endsWith('[stencil]')" % paused),
             # Paused at the last of 4 stages (after the tap of P first).
             ("Left", 3, "Tab", "t.includes('[stage 3/4') && %s" % colour),
             ("E", 3, "P", "t.includes(%r) && !%s" % (first, paused))]
    sent = 0
    for name, repeats, after, want in steps:
        if name == "Left":
            browser.tap("P")
            wait_title("t.includes('[stage 4/4')")
        hold_with_repeats(name, repeats)
        sent += repeats
        browser.tap(after)
        try:
            got = wait_title(want)
        except browser.Failure:
            fail("%s held through %d repeats, then %s: the title is %r; expected %s"
                 % (name, repeats, after, browser.evaluate("document.title"), want))
        note("%s held through %d repeats, then %s: %r" % (name, repeats, after, got[len(title):]))
    if browser.evaluate("window.repeats") != sent:
        fail("the page saw %s of the %d repeats sent as repeats" % (browser.evaluate("window.repeats"), sent))
    end_with_escape()
    # Space's repeats keep it down: paused, the centre switches on every
    # frame until the release, the repeats' last pictures too, and stays
    # put after it.
    open_program("depth_compare")
    browser.tap("P")
    gaps = iter(range(100))
    # Varied gaps, so that no sampling keeps in step with the flips.
    held = hold_with_repeats("Space", 20, lambda: browser.frames(1 + next(gaps) % 3) or
                             centre_class(canvas_picture(), "depth_compare"))
    after = samples("depth_compare", 4)
    note("Space held through 20 repeats: %s; released: %s" % (" ".join(held), " ".join(after)))
    if len(set(held[8:])) < 2 or len(set(after)) != 1:
        fail("Space held through its repeats gave %s, released %s; expected both pictures to the last repeats, "
             "then one" % (held, after))
    end_with_escape()


def case_letterbox():
    # The canvas in a box of another shape, as full screen shows it (the
    # page's own full-screen rule, object-fit and all): the picture keeps
    # its shape in the middle, the bars show the box's background, and
    # the pointer gives the client points of the picture under it.
    open_program("stencil_mirror")
    fit = browser.evaluate("[...document.styleSheets].flatMap(s => [...s.cssRules])"
                           ".filter(r => r.selectorText == '#canvas:fullscreen').map(r => r.style.objectFit)[0]")
    if fit is None:
        fail("the page has no #canvas:fullscreen rule to show the canvas full screen by")
    browser.tap("P")  # paused: only the camera moves the picture
    browser.evaluate("window.lastMove = null; Module.layerEvents.push = function(e) {"
                     " if (e.kind == 3) lastMove = [e.x, e.y]; return Array.prototype.push.apply(this, arguments); },"
                     " true")
    left, top = 12, 40  # both boxes inside the 1024 x 768 viewport, (5, 5) outside them

    def boxed(size):
        """The canvas in a width x height box (None: where the page puts it)."""
        # The pointer first off both places, so that no move reaches the
        # canvas as its box changes under the pointer.
        browser.mouse("move", 5, 5)
        browser.evaluate("document.getElementById('test-box') && document.getElementById('test-box').remove(), true")
        if size:
            browser.evaluate("(s => { s.id = 'test-box'; s.textContent = '#canvas { position: fixed; left: %dpx;"
                             " top: %dpx; width: %dpx !important; height: %dpx !important; object-fit: %s;"
                             " background: #f0f !important; }'; document.head.append(s); })"
                             "(document.createElement('style')), true" % (left, top, size[0], size[1], fit))
        browser.frames(2)
        return browser.element_box("#canvas")

    def move_to(box, fx, fy):
        """The pointer over the point (fx, fy) of the picture, in the box's
        middle at the canvas's shape; the client point it gave."""
        x, y, width, height = box
        scale = min(width / 800, height / 600)
        px, py = x + (width - 800 * scale) / 2, y + (height - 600 * scale) / 2
        # Whole pixels a little inside the picture's edges: Firefox puts the
        # pointer on whole pixels.
        at_x = px + max(0.6, min(fx * 800 * scale, 800 * scale - 0.6))
        at_y = py + max(0.6, min(fy * 600 * scale, 600 * scale - 0.6))
        browser.mouse("move", at_x, at_y)
        return browser.evaluate("lastMove")

    # The camera's distance follows the cursor's height in the top 100
    # client pixels: near (y 10 and above) the scene fills much of the
    # picture, far (y 100 and below) little of it, whichever way the eye
    # has turned (each move turns it 4 degrees).
    box = boxed(None)
    scene = {}
    for cy, what in ((5, "near"), (150, "far")):
        move_to(box, 0.5, cy / 600)
        scene[what] = colours(canvas_picture())[0]
    if scene["near"] < 4 * scene["far"] + 100:
        fail("the camera near and far show much the same (%(near)d and %(far)d coloured samples)" % scene)
    middle = (scene["near"] + scene["far"]) / 2
    note("in the page's own box the camera near shows %(near)d coloured samples, far %(far)d" % scene)
    for size in ((1000, 500), (500, 700)):
        box = boxed(size)
        rows = read_png(browser.screenshot("#canvas", os.path.join(work, "web_letterbox_%dx%d.png" % size)))[2]
        magenta = [[r >= 200 and g <= 40 and b >= 200 for (r, g, b) in row] for row in rows]
        columns = [x for x in range(len(rows[0])) if not all(magenta[y][x] for y in range(0, len(rows), 4))]
        lines = [y for y in range(len(rows)) if not all(magenta[y][x] for x in range(0, len(rows[0]), 4))]
        scale = min(size[0] / 800, size[1] / 600)
        want = ((size[0] - 800 * scale) / 2, (size[1] - 600 * scale) / 2, 800 * scale, 600 * scale)
        got = (columns[0], lines[0], columns[-1] + 1 - columns[0], lines[-1] + 1 - lines[0]) if columns else None
        note("in a %dx%d box the picture is %s (expected %s)" % (size + (got, tuple(round(v, 1) for v in want))))
        if got is None or any(abs(g - w) > 2 for g, w in zip(got, want)):
            fail("in a %dx%d box the picture shows at %s (x, y, width, height); expected %s"
                 % (size + (got, tuple(round(v, 1) for v in want))))
        for fx, fy in ((0.5, 0.0), (0.0, 0.5), (1.0, 1.0), (0.25, 0.9), (0.6, 0.03)):
            got = move_to(box, fx, fy)
            expected = [min(int(fx * 800), 799), min(int(fy * 600), 599)]
            if got is None or abs(got[0] - expected[0]) > 2 or abs(got[1] - expected[1]) > 2:
                fail("in a %dx%d box a move at %g, %g of the picture gave the client point %s; expected about %s"
                     % (size + (fx, fy, got, expected)))
        # At the picture's top edge, client y 0: the camera near; at y 150
        # far again.
        for cy, what in ((0, "near"), (150, "far"), (0, "near")):
            move_to(box, 0.7, cy / 600)
            boxed(None)
            coloured = colours(canvas_picture())[0]
            if (coloured > middle) != (what == "near"):
                fail("in a %dx%d box a move to client y %d did not bring the camera %s: %d coloured samples, "
                     "near %d, far %d" % (size + (cy, what, coloured, scene["near"], scene["far"])))
            box = boxed(size)
        note("in a %dx%d box the picture's top edge brings the camera near, client y 150 far" % size)
    boxed(None)
    end_with_escape()


hidden_tab = {}  # set_hidden's tab in front, in Firefox


def set_hidden(hidden):
    """Hides the page as the browser does for a minimised window or another
    tab, or shows it again; returns once the page says so."""
    if browser.__name__ == "bidi":
        # Firefox: another tab in front, and then this one again.
        if hidden:
            hidden_tab["tab"] = browser._call("browsingContext.create", {"type": "tab"})["context"]
        else:
            browser._call("browsingContext.activate", {"context": browser._context})
            browser._call("browsingContext.close", {"context": hidden_tab.pop("tab")})
    else:
        # Chromium: its window minimised, and then as it was.
        window = browser.batch([("Browser.getWindowForTarget", {})])[0]["windowId"]
        browser.batch([("Browser.setWindowBounds", {"windowId": window, "bounds": {
            "windowState": "minimized" if hidden else "normal"}})])
    browser.wait_for("document.hidden == %s" % ("true" if hidden else "false"), 15)


def case_hidden_page():
    # A hidden page gets no frames; the keys that reach it meanwhile wait,
    # and once it is shown again the program takes each of them once, and
    # draws and animates as before. Twice, since the second time goes
    # through what the first left.
    title = open_program("stencil_mirror")
    for round in (1, 2):
        set_hidden(True)
        browser.tap("Tab")  # colour -> depth
        browser.tap("P")
        set_hidden(False)
        # One Tab and one P: paused in the depth view. A lost key, or one
        # taken twice, leaves another title; the P after them goes on, and
        # the title shows once both have been taken.
        try:
            wait_title("t.includes('[stage') && t.endsWith('[depth]')", 15)
        except browser.Failure:
            fail("round %d: after Tab and P while hidden the title is %r; expected paused, depth view"
                 % (round, browser.evaluate("document.title")))
        browser.tap("P")
        got = wait_title("!t.includes('[stage')")
        if got != title + " [depth]":
            fail("round %d: Tab and P while hidden, then P: the title is %r" % (round, got))
        for want in ("[stencil]", ""):
            browser.tap("Tab")
            wait_title("t == %r" % (title + (" " + want if want else "")))
        first, later = canvas_picture(), canvas_picture()
        coloured, _ = colours(first)
        note("round %d: shown again, the keys taken once each; %d coloured samples, %d changed between two pictures"
             % (round, coloured, difference(first, later)))
        if coloured < 100 or difference(first, later) == 0:
            fail("round %d: shown again, the program draws %d coloured samples and %s"
                 % (round, coloured, "animates" if difference(first, later) else "does not animate"))
    end_with_escape()


def case_box_focus():
    # Once a message box is answered, by Return or its button, the program's
    # keys reach it with no click: P pauses and goes on again.
    full_screen = ("?full-screen", "depth_compare", "Display mode failed")
    missing = ("a missing image", "stencil_mirror", "chess.bmp")
    for (what, name, said), answer in ((full_screen, "Return"), (full_screen, "button"), (missing, "Return"),
                                       (missing, "button")):
        if what == "a missing image" and answer == "Return":
            # From here on every page opened finds no chess.bmp.
            browser.add_script_on_new_document("window.Module = {preRun: [m => m.FS.unlink('/demos/chess.bmp')]};")
        browser.open_page("file://%s/%s.html%s" % (pages, name, what if what.startswith("?") else ""))
        caption, text, buttons = box_text()
        if said not in text:
            fail("%s: the box says %r; expected %r" % (what, text, said))
        if answer == "Return":
            browser.key("Enter", True)
            browser.key("Enter", False)
        else:
            press_button("#win32-box button", finger=False)
        browser.wait_for("!document.getElementById('win32-box')", 10)
        title = page_title()
        browser.frames(3)
        browser.tap("P")
        try:
            wait_title("t.includes('[stage')")
        except browser.Failure:
            fail("%s, the box answered by %s: P did not reach the program (the focus is on %s)"
                 % (what, answer, browser.evaluate("%s(document.activeElement)" % DESCRIBE_FOCUS)))
        browser.tap("P")
        wait_title("t == %r" % title)
        note("%s, the box answered by %s: P pauses and goes on, with no click" % (what, answer))
        end_with_escape()


cases = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}
if case not in cases:
    fail("no such case (%s)" % " ".join(cases))
if not os.path.exists(os.path.join(pages, "depth_compare.html")):
    browser.skip("the pages are not built in %s (scripts/web.sh --build-only)" % pages)
# The failures case makes the page throw.
browser.start(fail_on_exception=case != "failures")
try:
    cases[case]()
except browser.Failure as e:
    fail(str(e))
print("PASS: %s" % case)
