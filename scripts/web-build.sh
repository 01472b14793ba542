#!/bin/sh
# Configures and builds the browser build with Debian's emscripten.
# Usage: scripts/web-build.sh [FOLDER [TARGET...]]
#   FOLDER   the build folder (default build-web)
#   TARGET   only these targets (default all)
# The configure log is FOLDER/configure.log, shown when configuring fails.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
[ $# -eq 0 ] || shift
command -v emcmake >/dev/null || { echo "web-build: emcmake not found (apt-get install emscripten)" >&2; exit 1; }
# emcc's JavaScript tools load their modules from Debian's Node.js folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$build"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    echo "web-build: configuring the browser build in $build failed (log above)" >&2
    exit 1
}
targets=""
for target in "$@"; do
    targets="$targets --target $target"
done
# shellcheck disable=SC2086 # one word a target
cmake --build "$build" -j"$(nproc)" $targets
