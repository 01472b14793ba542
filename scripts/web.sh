#!/bin/sh
# The three programs as web pages: installs what is missing (Debian's
# emscripten and binaryen; chromium and python3-websocket for the browser
# tests), builds the pages into build-web/pages, and serves them on
# 127.0.0.1 until Ctrl+C, printing the address once the server listens.
# Usage: scripts/web.sh [DIR]              build into DIR/pages (default
#                                          build-web) and serve
#        scripts/web.sh --build-only [DIR] build only, for the tests
#        scripts/web.sh --help             this text
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/web.sh [--build-only] [DIR]"
case "${1:-}" in
-h | --help)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
esac
serve=yes
if [ "${1:-}" = --build-only ]; then
    serve=""
    shift
fi
case "${1:-}" in
-*) echo "web: unknown option $1 ($usage)" >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then
    echo "web: unexpected argument \"$2\" after the folder ($usage)" >&2
    exit 2
fi
build=${1:-$root/build-web}

"$root/scripts/deps.sh" --web
"$root/scripts/web-build.sh" "$build" depth_compare cutting_plane stencil_mirror
pages=$build/pages
echo "web: the pages are in $pages: put that folder on any static web host, or open a page there as a local file"
[ -n "$serve" ] || exit 0

# A free port, taken by the server itself; the address is printed once it
# listens, so it can be opened straight away.
exec python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print("web: serving at http://127.0.0.1:%d/index.html (Ctrl+C stops)" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$pages"
