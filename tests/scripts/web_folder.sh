#!/bin/sh
# scripts/web.sh with a folder: --build-only builds the pages into
# FOLDER/pages and ends; without it, it builds there too and then serves
# that folder's pages on 127.0.0.1 at the address it prints, until stopped.
# Each build is a fresh one in a folder of the test's own. Skipped (77, a
# failure in CI) without emscripten; never installs a package.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
. "$here/../support/skip.sh"
command -v emcmake >/dev/null 2>&1 || skip_test "emscripten is not installed (scripts/deps.sh --web)"

work=$(mktemp -d)
server=""
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    exit 1
}

# A missing package fails the test instead of being installed by it.
mkdir -p "$work/path"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "web_folder: would run %s $*" >&2\nexit 1\n' "$tool" >"$work/path/$tool"
    chmod +x "$work/path/$tool"
done
PATH=$work/path:$PATH
export PATH

pages="index depth_compare cutting_plane stencil_mirror"

# --build-only: the pages are in the folder given, and the script ends.
folder=$work/build-only
sh "$source_dir/scripts/web.sh" --build-only "$folder" >"$work/build-only.log" 2>&1 &
server=$!
waited=0
while kill -0 "$server" 2>/dev/null; do
    ! grep -q "serving" "$work/build-only.log" || fail "web.sh --build-only serves the pages"
    [ "$waited" -lt 600 ] || fail "web.sh --build-only still runs $waited s later"
    sleep 1
    waited=$((waited + 1))
done
wait "$server"
status=$?
server=""
[ "$status" -eq 0 ] || { cat "$work/build-only.log"; fail "web.sh --build-only: exit code $status, expected 0"; }
grep -qF "web: the pages are in $folder/pages:" "$work/build-only.log" ||
    fail "web.sh --build-only did not name $folder/pages"
for page in $pages; do
    [ -s "$folder/pages/$page.html" ] || fail "web.sh --build-only made no $folder/pages/$page.html"
done
echo "--build-only: built into $folder/pages and ended"

# Serving: built into the folder given, then that folder's pages served.
folder=$work/served
sh "$source_dir/scripts/web.sh" "$folder" >"$work/serve.log" 2>&1 &
server=$!
address=""
waited=0
while [ -z "$address" ] && [ "$waited" -lt 600 ] && kill -0 "$server" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
    address=$(sed -n 's|^web: serving at \(http://127\.0\.0\.1:[0-9]*/\)index\.html (Ctrl+C stops)$|\1|p' "$work/serve.log")
done
[ -n "$address" ] || { cat "$work/serve.log"; fail "web.sh printed no address it serves at within $waited s"; }
echo "serving at $address"
for page in $pages; do
    curl -sSf --max-time 30 -o "$work/fetched.html" "$address$page.html" || fail "no $page.html at $address"
    cmp -s "$work/fetched.html" "$folder/pages/$page.html" ||
        fail "$address$page.html is not $folder/pages/$page.html"
done
code=$(curl -s --max-time 30 -o /dev/null -w '%{http_code}' "${address}no_such_page.html")
[ "$code" = 404 ] || fail "a page that is not in $folder/pages: HTTP $code, expected 404"
kill "$server"
wait "$server" 2>/dev/null
server=""
echo "PASS: web.sh built into the folder given and served its pages"
