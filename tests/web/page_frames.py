#!/usr/bin/python3
"""A program's page against the program itself, frame for frame.

Usage: page_frames.py PAGES_DIR BINARY [--pictures DIR]

Both sides are given the same real input at the same passes of the frame
loop and show the frames of the same passes; the whole 800 x 600 client area
of each of those frames is compared pixel by pixel within the bounds below.

Native: the program runs under gdb (tests/e2e/gdb_passes_lib.sh), stopped at
each pass it is given input in or shown at: stopped at hit P + 1 of
scene_render the window shows the frame of pass P, and input sent by
xdotool while it is stopped at hit Q - 1 is taken by pass Q. The pointer
starts outside the window, so no move reaches the mirror unasked.
Browser: a script run before the page's own holds its animation frames
(requestAnimationFrame queues its callbacks), and the test releases them one
at a time, each time until the program asks for its next frame: after P
releases the canvas holds the frame of pass P, and input sent then through
the DevTools protocol is taken by pass P + 1. Each input is seen by the page
before a frame is released, so no two moves wait together (the layer would
merge them, as Windows does). The canvas is read back, and checked against a
screenshot of what the page shows.

A state is a pass and the input before it; a plan lists a program's input
and its states. A key's press takes two passes (TranslateMessage posts its
WM_CHAR, taken the pass after), so a plan's keys are a few passes apart;
moves come one a pass.
Exit code 77: skipped (no display, gdb, xdotool, ImageMagick, chromium, or
python3-websocket), a failure with CI set.
"""

import argparse
import base64
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import cdp  # noqa: E402
from frames_match import CANVAS_PIXELS, HEIGHT, WIDTH, png  # noqa: E402

# The bounds, over the whole client area of each state. The two GLs (the
# system's and the browser's over WebGL) cover the same triangles and
# interpolate the same colours but may round an edge pixel's coverage and a
# colour's last bit differently: the untextured programs' frames differ in
# a few dozen edge pixels (measured: at most 35, mean at most 0.007 levels
# but in the one depth view below). The mirror's torus is sphere-mapped
# with a detailed image: texture coordinates a hair apart there pick other
# texel blends, a few levels off, over the torus and its reflection (at
# most 297 pixels, mean at most 0.052; 1527 in the first frame, where the
# ring is seen edge on: that state has a bound of its own), while its depth
# and stencil views, which show the geometry alone, differ in at most 3
# pixels.
LEVELS = 3  # a pixel is "off" when a channel differs by more
# Per program: pixels off at most, mean channel difference at most (levels).
BOUNDS = {"depth_compare": (60, 0.06), "cutting_plane": (60, 0.06), "stencil_mirror": (400, 0.06)}
EDGE_ON_OFF_MAX = 1800
# The depth view scales its greys to the frame's nearest and farthest depth.
# The cube of the cut spans some 220 steps of its 16-bit depth, a level of
# grey each, and the two rasterisers round 1-2 % of pixels' depths to the
# next step: where the one nearest pixel is among them (the cube's corner
# at the eye, in the uncut cube's depth view) every grey of the cube moves
# by a level (measured: mean 0.082, 13 pixels off).
NEAREST_STEP_MEAN_MAX = 0.1
# Two frames of one side that must show the same view (the mirror's camera
# once round, 364 degrees against 4): the camera's degree is slightly more
# than pi / 180 of a radian, so the eye ends 0.04 degrees on (measured: 152
# pixels off natively, 273 in the page); a move lost is 4 degrees.
SAME_OFF_MAX = 400

# The depth bits each program has on the desktop for what it asks (16 for
# the depth programs; the mirror's 16 with stencil gives 24), which the
# page's frame buffer must have too: the precision of its depth test is the
# desktop's.
DEPTH_BITS = {"depth_compare": 16, "cutting_plane": 16, "stencil_mirror": 24}
# The size of the depth the page's frame buffer has, as WebGL reported it
# for the frame buffer when the browser GL made it (the canvas's
# data-depth-bits): asked at some later moment, the frame buffer bound for
# reading is whichever the last pass left.
PAGE_DEPTH_BITS = "+(document.querySelector('#canvas').dataset.depthBits || -1)"

# Input: ("key", pass, xdotool key) press and release; ("down"/"up", pass,
# key) a press or a release alone; ("move", pass, x, y) the pointer to client
# (x, y). A state: ("shot", pass, name[, its own bound of pixels off[, and
# of the mean]]). A check that two states of one side show the same view:
# ("same", name, name).
KEYS = {"Tab": "Tab", "space": "Space", "p": "P", "e": "E"}


def space_flip(first):
    """Space held while three passes poll it: the switch flips three times."""
    return [("down", first, "space"), ("up", first + 3, "space")]


def moves(first, count, x, dx, y):
    return [("move", first + n, x + n * dx, y) for n in range(count)]


PLANS = {
    # spin 0.3 a pass: 360 degrees at pass 1200
    "depth_compare": [("shot", 1, "first"), ("shot", 300, "less")] + space_flip(310) + [
        ("shot", 320, "always"), ("key", 330, "Tab"), ("shot", 340, "always_depth")] + space_flip(350) + [
        ("shot", 360, "less_depth"), ("key", 370, "Tab"), ("shot", 380, "less_again"),
        ("shot", 1201, "past_360")],
    # spin 0.5 a pass: 360 degrees at pass 720. The cut's square is one-sided
    # and faces the eye only while the spin is near a whole turn (the first
    # sixty passes, and again after 720): the switch is flipped then.
    "cutting_plane": [("shot", 1, "first")] + space_flip(10) + [
        ("shot", 20, "whole"), ("key", 25, "Tab"),
        ("shot", 30, "whole_depth", BOUNDS["cutting_plane"][0], NEAREST_STEP_MEAN_MAX)] + space_flip(35) + [
        ("shot", 45, "cut_depth"), ("key", 50, "Tab"), ("shot", 55, "cut_again"),
        # E twice: the square 0.01 outside the face, in colour and depth;
        # seven more go round to none.
        ("key", 56, "e"), ("key", 57, "e"), ("shot", 58, "cut_0.01"), ("key", 59, "Tab"),
        ("shot", 60, "cut_0.01_depth"), ("key", 61, "Tab")] + [("key", 62 + n, "e") for n in range(7)] + [
        ("shot", 300, "turned"),
        ("shot", 721, "past_360")] + space_flip(725) + [("shot", 735, "past_360_whole")],
    # spin 0.2 a pass: 360 degrees at pass 1800. The first move (x > 0)
    # turns the camera by 4 degrees; each later one by 4 more, the sign
    # that of its dx; the cursor's y (10 to 100) is the camera's distance.
    "stencil_mirror": [("shot", 1, "first", EDGE_ON_OFF_MAX)] + moves(10, 46, 300, 5, 12) + [
        ("shot", 60, "near_184")] + moves(61, 20, 520, -5, 95) + [
        ("shot", 85, "far_104"), ("key", 90, "Tab"), ("shot", 95, "far_104_depth"), ("key", 100, "Tab"),
        ("shot", 105, "far_104_stencil"), ("key", 110, "Tab"), ("shot", 115, "far_104_again")] +
    moves(120, 30, 200, 4, 55) + [
        ("shot", 155, "middle_216"), ("key", 160, "Tab"), ("shot", 165, "middle_216_depth"),
        ("key", 170, "Tab"), ("shot", 175, "middle_216_stencil"), ("key", 180, "Tab"),
        ("shot", 1801, "past_360"),
        # Paused (P), 90 moves to the right turn the camera once round.
        ("key", 1810, "p"), ("shot", 1815, "paused")] + moves(1816, 90, 400, 3, 55) + [
        ("shot", 1910, "paused_full_turn"), ("same", "paused", "paused_full_turn"),
        ("key", 1915, "p"), ("shot", 1930, "resumed")],
}


def native_hit(step):
    """The hit of scene_render the native program is stopped at for a step."""
    return step[1] - 1 if step[0] != "shot" else step[1] + 1


def page_releases(step):
    """How many frames the page has been given for a step."""
    return step[1] - 1 if step[0] != "shot" else step[1]


def ordered(plan, key):
    steps = [s for s in plan if s[0] != "same"]
    return sorted(steps, key=lambda s: (key(s), s[1]))


def native_script(program, plan, out):
    """The bash that runs the native side of a plan under gdb."""
    lines = ['set -u', '. "%s/../e2e/lib.sh"' % here, '. "%s/../e2e/gdb_passes_lib.sh"' % here,
             'e2e_setup', 'program=%s' % program, 'app_dir=$(cd "$(dirname "$1")" && pwd)',
             'out=$2', "trap 'gdb_stop; e2e_cleanup' EXIT",
             # (not in a subshell: gdb_do counts its commands)
             """printed() { gdb_do "print $1"; value=$(echo "$gdb_out" | sed -n 's/^.*\\$[0-9]* = //p'); }""",
             'xdotool mousemove 1270 1010', 'gdb_start', 'gdb_run_to 1', "wait_framed '' 30",
             'focus_window "$win"']
    for step in ordered(plan, native_hit):
        hit = native_hit(step)
        lines.append('[ "$gdb_hit" -eq %d ] || gdb_run_to %d' % (hit, hit))
        kind = step[0]
        if kind == "key":
            lines.append("xdotool key %s" % step[2])
        elif kind in ("down", "up"):
            lines.append("xdotool key%s %s" % (kind, step[2]))
        elif kind == "move":
            lines.append('xdotool mousemove --window "$win" %d %d' % (step[2], step[3]))
        else:
            name = step[2]
            lines += ['capture_settled "$win" "$out/%s.png"' % name, "printed '(float) spin_angle'",
                      'said="spin angle $value"']
            if program == "stencil_mirror":
                lines += ["printed camera_heading", 'said="$said, heading $value"']
            lines.append('echo "%s: pass %d, $said"' % (name, step[1]))
    lines.append("exit 0")
    return "\n".join(lines) + "\n"


def run_native(binary, plan, out):
    program = os.path.basename(binary)
    script = os.path.join(out, "native.sh")
    with open(script, "w") as f:
        f.write(native_script(program, plan, out))
    run = subprocess.Popen(["bash", script, binary, out], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           start_new_session=True)
    try:
        text = run.communicate(timeout=300)[0].decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGKILL)
        run.communicate()
        fail("the native %s did not go through its plan within 300 s" % program)
    if run.returncode != 0:
        fail("native %s: exit %d:\n%s" % (program, run.returncode, text[-3000:]))
    for line in text.splitlines():
        if ": pass " in line:
            print("native " + line.strip())
    return {step[2]: rgb_of(os.path.join(out, step[2] + ".png")) for step in plan if step[0] == "shot"}


def rgb_of(path):
    """The RGB bytes (top row first) of an image file."""
    run = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], stdout=subprocess.PIPE,
                         timeout=60)
    return run.stdout if run.returncode == 0 else b""


def run_page(pages, program, plan, work):
    cdp.hold_frames()
    cdp.open_page("file://%s/%s.html" % (pages, program))
    cdp.wait_for("window.heldFrames.waiting.length == 1", 30)
    left, top, width, height = cdp.element_box("#canvas")
    if (width, height) != (WIDTH, HEIGHT):
        fail("the canvas is %g x %g CSS pixels" % (width, height))
    shots, released, inputs = {}, 0, 0

    def send(params, method):
        nonlocal inputs
        cdp._call(method, params)
        inputs += 1
        cdp.wait_for("window.heldFrames.inputs >= %d" % inputs, 10)

    for step in ordered(plan, page_releases):
        wanted = page_releases(step)
        if wanted > released:
            released, waiting = cdp.evaluate("window.heldFrames.release(%d)" % (wanted - released), 120)
            if released != wanted or waiting != 1:
                fail("the page took %d frames (%d waiting) where %d were given" % (released, waiting, wanted))
        kind = step[0]
        if kind in ("key", "down"):
            send(cdp.key_event(KEYS[step[2]], True), "Input.dispatchKeyEvent")
        if kind in ("key", "up"):
            send(cdp.key_event(KEYS[step[2]], False), "Input.dispatchKeyEvent")
        if kind == "move":
            send({"type": "mouseMoved", "x": left + step[2], "y": top + step[3], "button": "none", "buttons": 0},
                 "Input.dispatchMouseEvent")
        if kind == "shot":
            rgba = base64.b64decode(cdp.evaluate(CANVAS_PIXELS, 60))
            shots[step[2]] = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
            # What the page shows is what was read.
            shown = os.path.join(work, "shown.png")
            cdp.screenshot("#canvas", shown)
            if rgb_of(shown) != shots[step[2]]:
                fail("%s: the page shows another picture than its canvas holds" % step[2])
    bits = cdp.evaluate(PAGE_DEPTH_BITS)
    print("%s page: %s bits of depth" % (program, bits))
    if bits != DEPTH_BITS[program]:
        fail("the page's depth buffer has %s bits, the program's on the desktop %d" % (bits, DEPTH_BITS[program]))
    cdp.check_exceptions()
    return shots


def difference(a, b):
    """(pixels off by more than LEVELS, mean channel difference, worst)."""
    off, total, worst = 0, 0, 0
    for i in range(0, len(a), 3):
        d = (abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += d[0] + d[1] + d[2]
        m = max(d)
        if m > LEVELS:
            off += 1
        worst = max(worst, m)
    return off, total / (WIDTH * HEIGHT * 3.0), worst


def keep_pictures(folder, name, a, b):
    """native | page | difference (x8) as one PNG."""
    row = WIDTH * 3
    rows = []
    for y in range(HEIGHT):
        ra, rb = a[y * row:(y + 1) * row], b[y * row:(y + 1) * row]
        rows.append(ra + rb + bytes(min(255, abs(p - q) * 8) for p, q in zip(ra, rb)))
    path = os.path.join(folder, name + ".png")
    png(path, WIDTH * 3, HEIGHT, rows)
    return path


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pages", help="the pages' folder (tests/web/build_pages.sh DIR makes DIR/pages)")
    parser.add_argument("binary", help="the native program")
    parser.add_argument("--pictures", help="write every state's pictures here")
    args = parser.parse_args()
    program = os.path.basename(args.binary)
    plan = PLANS.get(program)
    off_max, mean_max = BOUNDS.get(program, (0, 0.0))
    if plan is None:
        fail("no plan for %s" % program)
    if not os.environ.get("DISPLAY"):
        cdp.skip("no display for the native program")
    for tool in ("gdb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            cdp.skip("%s is not installed (scripts/deps.sh)" % tool)
    if not cdp.chromium_path() or cdp.websocket is None:
        cdp.skip("chromium or python3-websocket is not installed")
    page = os.path.join(os.path.abspath(args.pages), program + ".html")
    if not os.path.isfile(page):
        fail("the page is not built: %s (tests/web/build_pages.sh)" % page)

    work = tempfile.mkdtemp(prefix="page-frames-")
    keep = False
    try:
        native = run_native(os.path.abspath(args.binary), plan, work)
        cdp.start()
        web = run_page(os.path.abspath(args.pages), program, plan, work)
        cdp.close()
        problems = []
        for step in plan:
            if step[0] == "shot":
                name, a, b = step[2], native[step[2]], web[step[2]]
                off, mean, worst = difference(a, b)
                state_off_max = step[3] if len(step) > 3 else off_max
                state_mean_max = step[4] if len(step) > 4 else mean_max
                wrong = off > state_off_max or mean > state_mean_max
                print("%s %s (pass %d): %d pixels off by more than %d, mean %.3f levels, worst %d%s"
                      % (program, name, step[1], off, LEVELS, mean, worst, " OUT OF BOUNDS" if wrong else ""))
                if wrong or args.pictures:
                    folder = args.pictures or work
                    os.makedirs(folder, exist_ok=True)
                    path = keep_pictures(folder, "%s_%s" % (program, name), a, b)
                    if wrong:
                        problems.append("%s: %s" % (name, path))
                        keep = not args.pictures
            elif step[0] == "same":
                for side, shots in (("native", native), ("page", web)):
                    off, mean, worst = difference(shots[step[1]], shots[step[2]])
                    print("%s %s: %s against %s: %d pixels off, mean %.3f levels"
                          % (program, side, step[2], step[1], off, mean))
                    if off > SAME_OFF_MAX:
                        problems.append("%s: %s is not %s" % (side, step[2], step[1]))
        if problems:
            fail("%s: out of bounds: %s" % (program, "; ".join(problems)))
    except cdp.CdpFailure as e:
        fail(str(e))
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
    print("PASS: %s: every state of the page within the bounds of the program's" % program)


if __name__ == "__main__":
    main()
