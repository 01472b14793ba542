#!/usr/bin/python3
"""The browser GL's frames against the system GL's, scene by scene.

Takes the browser harness (tests/web/scene_frames.cpp with web_gl) from the
pages' browser build (tests/web/build_pages.sh, the ctest fixture
web_pages), runs the native harness of the same source for each
program, opens each browser harness page in headless Chromium, and compares
every state's colour, depth and stencil buffers within the bounds below.
With --pictures DIR (and always for a frame out of bounds, into the
test's temporary folder, kept then) it writes native | browser | difference
pictures side by side as PNG.
"""

import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

WIDTH, HEIGHT = 800, 600
# The three programs and the fixture scene of the rules they do not reach,
# each with the depth and stencil bits it has on the desktop, which both
# sides must report (GL_DEPTH_BITS, GL_STENCIL_BITS) and the browser must
# really store: the depth programs ask for 16 bits of depth and get them, the
# mirror asks for 16 of each and gets 24 and 8.
PROGRAMS = {"depth_compare": (16, 0), "cutting_plane": (16, 0), "stencil_mirror": (24, 8), "gl_rules": (24, 8)}

# The bounds. The two rasterisers (Mesa's and the browser's) cover the same
# triangles and interpolate the same vertex colours, but may round an edge
# pixel's coverage and a colour's last bit differently.
COLOUR_LEVELS = 3        # a pixel is "off" when a channel differs by more
COLOUR_OFF_MAX = 0.002   # at most this share of pixels off (960), all on edges
COLOUR_MEAN_MAX = 0.1    # mean channel difference over the frame, in levels
# Depth: within four steps of the buffer (of 16 or 24 bits), plus, on a sloping surface,
# what a quarter of a pixel's shift of its edges (the rasterisers snap
# vertices to different subpixel grids) changes there.
DEPTH_STEPS = 4
DEPTH_SLOPE_SHARE = 0.25
DEPTH_OFF_MAX = 0.004    # share of pixels beyond the tolerance (1920, edge pixels)
STENCIL_OFF_MAX = 0.0005  # share of pixels whose stencil differs (240, edges of the floor)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def png(path, width, height, rgb_rows):
    """Writes rows (top first) of RGB bytes as a PNG."""
    raw = b"".join(b"\0" + row for row in rgb_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def side_by_side(path, native, web, to_rgb):
    """native | browser | difference (x8), bottom row of the buffers last."""
    a, b = to_rgb(native), to_rgb(web)
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        start, end = y * WIDTH * 3, (y + 1) * WIDTH * 3
        ra, rb = a[start:end], b[start:end]
        diff = bytes(min(255, abs(p - q) * 8) for p, q in zip(ra, rb))
        rows.append(ra + rb + diff)
    png(path, WIDTH * 3, HEIGHT, rows)


def rgba_to_rgb(data):
    out = bytearray(WIDTH * HEIGHT * 3)
    out[0::3], out[1::3], out[2::3] = data[0::4], data[1::4], data[2::4]
    return bytes(out)


def depth_to_rgb(data):
    values = struct.unpack("<%df" % (WIDTH * HEIGHT), data)
    near = min(values)
    span = max(1e-9, 1.0 - near)
    grey = bytes(0 if v >= 1.0 else 40 + int(215 * (1.0 - v) / span) for v in values)
    return bytes(g for g in grey for _ in range(3))


def stencil_to_rgb(data):
    return bytes(min(255, v * 120) for v in data for _ in range(3))


def depth_slope(depth, i):
    """The native depth's change per pixel at i (x plus y), 0 at the frame's
    border or beside the background."""
    x, y = i % WIDTH, i // WIDTH
    if x == 0 or y == 0 or x == WIDTH - 1 or y == HEIGHT - 1:
        return 0.0
    around = (depth[i - 1], depth[i + 1], depth[i - WIDTH], depth[i + WIDTH])
    if max(around) >= 1.0:
        return 0.0
    return (abs(around[1] - around[0]) + abs(around[3] - around[2])) / 2.0


def off_the_steps(values, bits):
    """How many depths are not a whole number of steps of a buffer of `bits`
    (k / (2^bits - 1) as a float), as a 16-bit buffer's all are and a 24-bit
    buffer's mostly are not."""
    top = float((1 << bits) - 1)
    count = len(values)
    stepped = struct.unpack("<%df" % count, struct.pack("<%df" % count, *(round(v * top) / top for v in values)))
    return sum(1 for v, w in zip(values, stepped) if v != w)


def compare(program, state, native_dir, web_files, pictures):
    """Checks one state's three buffers; returns the lines of figures."""
    def native(ext):
        with open(os.path.join(native_dir, state + ext), "rb") as f:
            return f.read()
    problems, figures = [], []
    pixels = WIDTH * HEIGHT

    a, b = native(".rgba"), web_files[state + ".rgba"]
    if len(a) != len(b):
        return ["%s %s: colour sizes differ" % (program, state)], []
    total, off, worst = 0, 0, 0
    for i in range(0, len(a), 4):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]), abs(a[i + 3] - b[i + 3]))
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
        if d > COLOUR_LEVELS:
            off += 1
        worst = max(worst, d)
    mean = total / (pixels * 3.0)
    figures.append("colour mean %.3f levels, %d pixels (%.3f %%) off by more than %d, worst %d"
                   % (mean, off, 100.0 * off / pixels, COLOUR_LEVELS, worst))
    if off > COLOUR_OFF_MAX * pixels or mean > COLOUR_MEAN_MAX:
        problems.append("colour")

    da = struct.unpack("<%df" % pixels, native(".depth"))
    db = struct.unpack("<%df" % pixels, web_files[state + ".depth"])
    depth_bits = PROGRAMS[program][0]
    tolerance = DEPTH_STEPS / float((1 << depth_bits) - 1)
    depth_off, depth_worst = 0, 0.0
    for i, (p, q) in enumerate(zip(da, db)):
        d = abs(p - q)
        if d <= tolerance:
            continue
        allowed = tolerance + DEPTH_SLOPE_SHARE * depth_slope(da, i)
        if d > allowed:
            depth_off += 1
        else:
            depth_worst = max(depth_worst, d / allowed)
    figures.append("depth %d pixels (%.3f %%) beyond the tolerance, the others within %.2f of it"
                   % (depth_off, 100.0 * depth_off / pixels, depth_worst))
    if depth_off > DEPTH_OFF_MAX * pixels:
        problems.append("depth")
    if depth_bits == 16:
        unstepped = off_the_steps(db, 16)
        figures.append("%d browser depths off the 16-bit steps" % unstepped)
        if unstepped:
            problems.append("depth not of 16 bits")

    sa, sb = native(".stencil"), web_files[state + ".stencil"]
    stencil_off = sum(1 for p, q in zip(sa, sb) if p != q)
    figures.append("stencil %d pixels differ (values %s)" % (stencil_off, sorted(set(sb))))
    if stencil_off > STENCIL_OFF_MAX * pixels:
        problems.append("stencil")

    if pictures or problems:
        folder = pictures or tempfile.mkdtemp(prefix="frames-match-")
        base = os.path.join(folder, "%s_%s" % (program, state))
        side_by_side(base + "_colour.png", a, b, rgba_to_rgb)
        side_by_side(base + "_depth.png", native(".depth"), web_files[state + ".depth"], depth_to_rgb)
        side_by_side(base + "_stencil.png", sa, sb, stencil_to_rgb)
        if problems:
            figures.append("pictures: %s_*.png" % base)
    return ["%s %s: %s out of bounds" % (program, state, ", ".join(problems))] if problems else [], figures


READ_FILES = """(() => {
  const names = Module.FS.readFile('/frames/states.txt', {encoding: 'utf8'}).split('\\n').filter(Boolean);
  const files = {bits: btoa(Module.FS.readFile('/frames/bits.txt', {encoding: 'utf8'}))};
  for (const state of names)
    for (const ext of ['.rgba', '.depth', '.stencil']) {
      const bytes = Module.FS.readFile('/frames/' + state + ext);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[state + ext] = btoa(text);
    }
  return {states: names, files: files};
})()"""


# The canvas's pixels as the page shows them, top row first.
CANVAS_PIXELS = """(() => {
  const source = document.querySelector('#canvas');
  const copy = document.createElement('canvas');
  copy.width = source.width; copy.height = source.height;
  const context = copy.getContext('2d');
  context.drawImage(source, 0, 0);
  const bytes = context.getImageData(0, 0, copy.width, copy.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
})()"""


def same_picture(shown, frame):
    """The canvas (top row first) against a frame's colour (bottom row first), RGB."""
    if len(shown) != len(frame):
        return False
    row = WIDTH * 4
    for y in range(HEIGHT):
        a = shown[y * row:(y + 1) * row]
        b = frame[(HEIGHT - 1 - y) * row:(HEIGHT - y) * row]
        if a[0::4] != b[0::4] or a[1::4] != b[1::4] or a[2::4] != b[2::4]:
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True, help="folder of the native scene_frames_<program>")
    parser.add_argument("--web-build", required=True, help="the browser build's folder (tests/web/build_pages.sh)")
    parser.add_argument("--pictures", help="write every state's pictures here")
    args = parser.parse_args()

    if not shutil.which("emcmake"):
        cdp.skip("emscripten not installed")
    if not os.environ.get("DISPLAY"):
        cdp.skip("no display for the native frames")
    if not cdp.chromium_path():
        cdp.skip("chromium not installed")
    pages = os.path.join(os.path.abspath(args.web_build), "scene-frames")
    missing = [p for p in PROGRAMS if not os.path.isfile(os.path.join(pages, "scene_frames_%s.html" % p))]
    if missing:
        fail("the browser harness is not built in %s (tests/web/build_pages.sh %s): %s"
             % (pages, args.web_build, ", ".join(missing)))

    work = tempfile.mkdtemp(prefix="frames-match-")
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
    problems = []
    cdp.start()
    try:
        for program in PROGRAMS:
            native_dir = os.path.join(work, program)
            os.makedirs(native_dir)
            run = subprocess.run([os.path.join(os.path.abspath(args.native), "scene_frames_" + program), native_dir],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120, cwd=args.native)
            if run.returncode != 0:
                fail("native %s: exit %d: %s" % (program, run.returncode, run.stdout.decode(errors="replace")))
            cdp.open_page("file://" + os.path.join(pages, "scene_frames_%s.html" % program))
            result = cdp.wait_for("window.frames_result !== undefined ? String(window.frames_result) : ''", 120)
            if result != "0":
                fail("browser %s: result %s; console: %s" % (program, result, cdp.console_messages[-10:]))
            read = cdp.evaluate(READ_FILES, 120)
            with open(os.path.join(native_dir, "states.txt")) as f:
                native_states = f.read().split()
            if native_states != read["states"]:
                fail("%s: states differ: native %s, browser %s" % (program, native_states, read["states"]))
            files = {name: base64.b64decode(data) for name, data in read["files"].items()}
            with open(os.path.join(native_dir, "bits.txt")) as f:
                native_bits = f.read().split()
            wanted = "depth %d stencil %d" % PROGRAMS[program]
            browser_bits = files["bits"].decode().split()
            for side, bits in (("native", " ".join(native_bits)), ("browser", " ".join(browser_bits))):
                print("%s %s: %s bits" % (program, side, bits))
                if bits != wanted:
                    problems.append("%s: the %s context has %s bits, not %s" % (program, side, bits, wanted))
            for state in native_states:
                wrong, figures = compare(program, state, native_dir, files, args.pictures)
                print("%s %s: %s" % (program, state, "; ".join(figures)))
                problems += wrong
            shown = base64.b64decode(cdp.evaluate(CANVAS_PIXELS))
            last = files[native_states[-1] + ".rgba"]
            if not same_picture(shown, last):
                problems.append("%s: the canvas does not show the last frame after its swap" % program)
    finally:
        cdp.close()
        shutil.rmtree(work, ignore_errors=True)
    if problems:
        fail("; ".join(problems))
    print("PASS: every state of the scenes within the bounds")


if __name__ == "__main__":
    main()
