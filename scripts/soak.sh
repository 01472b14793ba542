#!/bin/sh
# The long soak run, on demand: builds the sanitizer build (build-sanitize/,
# or DIR) and runs a storm of random real input against each program in
# turn, each in a display of its own, SECONDS x 20 actions spread over
# SECONDS each (600 unless given), with SEED (random unless given; each
# program's seed is printed for replay, and the same seed makes the same
# actions). tests/soak/soak.sh sets the sanitizer options
# (scripts/lib/sanitizer-env.sh).
# Usage: scripts/soak.sh [--build DIR] [SECONDS [SEED]]
# Exits non-zero if any program failed.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$source_dir/build-sanitize
if [ "${1:-}" = --build ]; then
    [ $# -ge 2 ] || { echo "usage: $0 [--build DIR] [SECONDS [SEED]]" >&2; exit 2; }
    build=$2
    shift 2
fi
seconds=${1:-600}
seed=${2:-}
"$source_dir/scripts/deps.sh" || exit 1

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMOS_SANITIZE=ON >/dev/null &&
    cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target depth_compare cutting_plane stencil_mirror ||
    exit 1

failed=""
for entry in "depth_compare:Depth Buffer Example 1: Depth Comparison Functions" \
    "cutting_plane:Depth Buffer Example 2: Cutting Plane" \
    "stencil_mirror:Chapter 12 OpenGL Buffers Example 3: Stencil Buffer"; do
    program=${entry%%:*}
    title=${entry#*:}
    # shellcheck disable=SC2086
    "$source_dir/scripts/with-display.sh" bash "$source_dir/tests/soak/soak.sh" "$build/bin/$program" "$title" \
        "$seconds" $seed || failed="$failed $program"
done
if [ -n "$failed" ]; then
    echo "soak: FAILED:$failed"
    exit 1
fi
echo "soak: every program passed"
