#!/bin/sh
# Fuzzes the BMP loader with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), in build-fuzz/:
#   1. builds the fuzz target and the seed maker (tests/fuzz);
#   2. runs every kept regression input (tests/fuzz/regressions) and every
#      seed once;
#   3. fuzzes for SECONDS (default 60), starting from the seeds, the kept
#      inputs and build-fuzz/corpus, which keeps what earlier runs found.
# A crash input is copied into tests/fuzz/regressions, to be committed with
# the fix, and the script exits non-zero.
# Usage: scripts/fuzz.sh [SECONDS]      (scripts/fuzz.sh 3600: an hour)
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$source_dir/build-fuzz
regressions=$source_dir/tests/fuzz/regressions

# clang and its runtime libraries (libFuzzer and the sanitizers), which come
# apart from the compiler in a package named after its version.
"$source_dir/scripts/deps.sh" clang cmake make || exit 1
major=$(clang --version | sed -n 's/^.*clang version \([0-9]*\).*$/\1/p' | head -n 1)
if command -v apt-cache >/dev/null 2>&1 && apt-cache show "libclang-rt-$major-dev" >/dev/null 2>&1; then
    "$source_dir/scripts/deps.sh" "libclang-rt-$major-dev" || exit 1
fi

mkdir -p "$build"
{ cmake -S "$source_dir/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ &&
    cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"; } >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; echo "fuzz: FAILED (build)"; exit 1; }
rm -rf "$build/seeds" "$build/crashes"
mkdir -p "$build/seeds" "$build/crashes" "$build/corpus"
"$build/make_fuzz_seeds" "$build/seeds" || exit 1

# Keeps the crash inputs and fails.
keep_crashes() {
    for input in "$build"/crashes/*; do
        [ -f "$input" ] || continue
        kept=$regressions/$(basename "$input")
        cp "$input" "$kept"
        echo "fuzz: the failing input is kept as $kept"
    done
    echo "fuzz: FAILED ($1)"
    exit 1
}

echo "fuzz: the kept inputs and the seeds, once each"
# shellcheck disable=SC2046
"$build/bitmap_loader_fuzz" -artifact_prefix="$build/crashes/" $(find "$regressions" "$build/seeds" -type f | sort) \
    >"$build/regressions.log" 2>&1 || { cat "$build/regressions.log"; keep_crashes "a kept input or a seed"; }
echo "fuzz: $(grep -c '^Running: ' "$build/regressions.log") inputs passed"

echo "fuzz: $seconds s of fuzzing"
"$build/bitmap_loader_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/" "$build/corpus" "$build/seeds" "$regressions" >"$build/fuzz.log" 2>&1 ||
    { tail -n 60 "$build/fuzz.log"; keep_crashes "fuzzing"; }
grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/fuzz.log" | sed 's/^/fuzz: /'
echo "fuzz: no failure"
