#!/bin/sh
# Chromium with its animation frames not held to the display's rate, for
# scripts/bench-web.sh (given as $CHROMIUM to tests/web/cdp.py).
exec "${BENCH_CHROMIUM:-chromium}" "$@" --disable-gpu-vsync --disable-frame-rate-limit
