#!/bin/sh
# The long soak run, on demand: builds the sanitizer build (build-sanitize/)
# and runs a storm of random real input against each program in turn, each
# in a display of its own, for SECONDS each (600 unless given), with SEED
# (random unless given; each program's seed is printed for replay).
# Usage: scripts/soak.sh [SECONDS [SEED]]
# Exits non-zero if any program failed.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
seed=${2:-}
"$source_dir/scripts/deps.sh" || exit 1

build=$source_dir/build-sanitize
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMOS_SANITIZE=ON >/dev/null &&
    cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target depth_compare cutting_plane stencil_mirror ||
    exit 1

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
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
