#!/bin/sh
# Builds the browser build's pages for tests/web/pages_test.py and its scene
# harness for tests/web/frames_match.py into the folder $1, in one configure
# and one build (scripts/web-build.sh); skipped (77, a failure in CI) without
# emscripten.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/skip.sh"
command -v emcmake >/dev/null 2>&1 || skip_test "emscripten is not installed (scripts/deps.sh --web)"
exec "$here/../../scripts/web-build.sh" "$1" depth_compare cutting_plane stencil_mirror \
    scene_frames_depth_compare scene_frames_cutting_plane scene_frames_stencil_mirror scene_frames_gl_rules
