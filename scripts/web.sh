#!/bin/sh
# The three programs as web pages: installs what is missing (Debian's
# emscripten and binaryen; chromium and python3-websocket for the browser
# tests), builds the pages into build-web/pages, and serves them on
# 127.0.0.1 until Ctrl+C, printing the address.
# Usage: scripts/web.sh                   build and serve
#        scripts/web.sh --build-only [DIR] build only (into DIR/pages; default
#                                         build-web), for the tests
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
serve=yes
build=$root/build-web
if [ "${1:-}" = --build-only ]; then
    serve=""
    [ -z "${2:-}" ] || build=$2
fi

"$root/scripts/deps.sh" --web
"$root/scripts/web-build.sh" "$build"
pages=$build/pages
echo "web: the pages are in $pages: put that folder on any static web host, or open a page there as a local file"
[ -n "$serve" ] || exit 0

# A port that is free now; the server takes it straight after.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "web: serving at http://127.0.0.1:$port/index.html (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$pages" "$port"
