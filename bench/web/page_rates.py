#!/usr/bin/python3
"""Frame rates and first frames of pages in headless Chromium, for
scripts/bench-web.sh. One browser for every round; each round opens every
page afresh, in the order given, and prints a line per page:

    ROUND NAME fps=F first_frame_ms=T ticks_per_s=R frames=N page_bytes=B wasm_bytes=W

fps counts frames presented: animation-frame ticks before which the page had
put a new picture on the canvas (a blit into the canvas's own frame buffer,
which is how the browser GL presents). first_frame_ms is the time from the
navigation's start to the tick after the first such blit; ticks_per_s is the
browser's own animation-frame rate meanwhile, the cap on fps. A figure that
could not be taken is printed as "failed=WHY" instead.

Usage: page_rates.py [--rounds N] [--seconds S] [--warm-up S] PAGE.html...
"""
import argparse
import base64
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import cdp  # noqa: E402

# Runs in each page before its own scripts.
COUNTER = r"""
(function() {
  var b = window.benchFrames = {presents: 0, frames: 0, ticks: 0, firstFrame: null, fresh: false};
  var proto = WebGL2RenderingContext.prototype, bind = proto.bindFramebuffer, blit = proto.blitFramebuffer;
  proto.bindFramebuffer = function(target, framebuffer) {
    if (target == this.DRAW_FRAMEBUFFER || target == this.FRAMEBUFFER)
      this.benchToCanvas = framebuffer === null;
    return bind.call(this, target, framebuffer);
  };
  proto.blitFramebuffer = function() {
    blit.apply(this, arguments);
    if (this.benchToCanvas) {
      b.presents++;
      b.fresh = true;
    }
  };
  // A measuring window (see MEASURE) opens and closes on ticks, so that its
  // length is not that of a timer, which a busy page runs late.
  function tick() {
    var now = performance.now(), w = b.window;
    b.ticks++;
    if (b.fresh) {
      b.fresh = false;
      b.frames++;
      if (b.firstFrame === null)
        b.firstFrame = now;
    }
    if (w && w.start === undefined) {
      w.start = now; w.frames = b.frames; w.ticks = b.ticks;
    } else if (w && now - w.start >= w.length) {
      b.window = null;
      var seconds = (now - w.start) / 1000;
      w.done([(b.frames - w.frames) / seconds, (b.ticks - w.ticks) / seconds, b.frames - w.frames]);
    }
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
})();
"""

# Frames and ticks a second over a window of `seconds`, taken inside the page.
MEASURE = "new Promise(done => { window.benchFrames.window = {length: %d, done: done}; })"


def wasm_bytes(page):
    """Size of the wasm module that the single-file page holds as base64."""
    text = open(page, encoding="utf-8", errors="replace").read()
    for match in re.finditer(r"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)", text):
        data = base64.b64decode(match.group(1))
        if data.startswith(b"\0asm"):
            return len(data)
    return 0


def measure(page, seconds, warm_up):
    # From a blank page, so that the last page's loop does not run into
    # this one's start.
    cdp.open_page("about:blank")
    cdp.open_page("file://" + os.path.abspath(page), timeout=60)
    cdp.wait_for("window.benchFrames && window.benchFrames.firstFrame !== null", 60)
    first = cdp.evaluate("window.benchFrames.firstFrame")
    cdp.evaluate(MEASURE % int(warm_up * 1000), warm_up + 30)
    fps, ticks, frames = cdp.evaluate(MEASURE % int(seconds * 1000), seconds + 30)
    if frames <= 0:
        raise cdp.CdpFailure("no frame presented in %s s" % seconds)
    return "fps=%.1f first_frame_ms=%.0f ticks_per_s=%.1f frames=%d" % (fps, first, ticks, frames)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=2)
    parser.add_argument("--warm-up", type=float, default=1)
    parser.add_argument("pages", nargs="+")
    options = parser.parse_args()
    sizes = {}
    for page in options.pages:
        if not os.path.isfile(page):
            print("page_rates: no page %s" % page, file=sys.stderr)
            return 1
        sizes[page] = "page_bytes=%d wasm_bytes=%d" % (os.path.getsize(page), wasm_bytes(page))
    cdp.start(width=1024, height=900)
    cdp._call("Page.addScriptToEvaluateOnNewDocument", {"source": COUNTER})
    for round_number in range(1, options.rounds + 1):
        for page in options.pages:
            name = os.path.splitext(os.path.basename(page))[0]
            try:
                figures = measure(page, options.seconds, options.warm_up)
            except cdp.CdpFailure as failure:
                figures = "failed=" + str(failure).replace("\n", " ")
                del cdp.page_exceptions[:]
            print("%d %s %s %s" % (round_number, name, figures, sizes[page]), flush=True)
    cdp.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
