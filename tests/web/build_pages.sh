#!/bin/sh
# Builds the pages for tests/web/pages_test.py into the folder $1
# (scripts/web-build.sh); skipped (77, a failure in CI) without emscripten.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/skip.sh"
command -v emcmake >/dev/null 2>&1 || skip_test "emscripten is not installed (scripts/deps.sh --web)"
exec "$here/../../scripts/web-build.sh" "$1" depth_compare cutting_plane stencil_mirror
