#!/bin/sh
# Builds everything and runs the whole test suite headless, in a display of
# its own (Xvfb + openbox, scripts/with-display.sh):
#   1. build/ with warnings as errors;
#   2. build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the BMP loader's libFuzzer target (scripts/fuzz.sh), for a minute;
#   4. the Windows cross build under Wine, where its test script exists;
#   5. the .deb and the .zip packages (scripts/check-packages.sh).
# In each build the in-process tests run in parallel first, each that opens
# a window in an X display of its own (tests/support/needs-display.sh), then
# the end-to-end tests (label e2e), one at a time in this display: they drive
# real windows with real key presses and must not share the display's focus
# with other windows.
# Exits non-zero if anything failed. A test that cannot run here is
# skipped, and the summary names it (in CI it fails instead:
# tests/support/skip.sh).
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

"$source_dir/scripts/deps.sh" || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
test_jobs=$jobs
[ "$test_jobs" -gt 4 ] && test_jobs=4

failed=""

# run_suite DIR [E2E_ASAN_OPTIONS]: the tests of one build directory, in one
# display; ctest's logs go to DIR/ctest-*.log for the summary at the end.
run_suite() {
    "$source_dir/scripts/with-display.sh" sh -c '
        status=0
        ctest --test-dir "$1" --output-on-failure -j"$2" -LE e2e -O "$1/ctest-in-process.log" || status=1
        [ -n "$3" ] && export ASAN_OPTIONS="$3"
        ctest --test-dir "$1" --output-on-failure -L e2e -O "$1/ctest-e2e.log" || status=1
        exit $status' run_suite "$1" "$test_jobs" "${2:-}"
}

# build_and_test NAME DIR E2E_ASAN_OPTIONS CMAKE_ARG...
build_and_test() {
    name=$1
    dir=$2
    e2e_asan=$3
    shift 3
    rm -f "$dir/ctest-in-process.log" "$dir/ctest-e2e.log"
    logs="$logs $dir/ctest-in-process.log $dir/ctest-e2e.log"
    echo "=== $name: configure and build in $dir"
    if ! cmake -S "$source_dir" -B "$dir" "$@" || ! cmake --build "$dir" -j"$jobs"; then
        failed="$failed $name(build)"
        return
    fi
    echo "=== $name: tests"
    run_suite "$dir" "$e2e_asan" || failed="$failed $name(tests)"
}

logs=""
build_and_test "build" "$source_dir/build" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMOS_WERROR=ON

# The benchmark, briefly: it must complete and print every figure; no figure
# is judged.
echo "=== benchmark smoke run"
"$source_dir/scripts/bench.sh" --rounds 1 --seconds 0.3 --build "$source_dir/build" || failed="$failed bench"
echo "=== browser benchmark smoke run"
"$source_dir/scripts/bench-web.sh" --rounds 1 --seconds 0.3 || failed="$failed bench-web"

# The sanitizers' options (and why each): scripts/lib/sanitizer-env.sh.
. "$source_dir/scripts/lib/sanitizer-env.sh"
sanitizer_env "$source_dir"
build_and_test "build-sanitize" "$source_dir/build-sanitize" "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDEMOS_WERROR=ON -DDEMOS_SANITIZE=ON
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# The BMP loader's fuzz target: its kept inputs, then a minute of fuzzing.
echo "=== fuzz: scripts/fuzz.sh 60"
"$source_dir/scripts/fuzz.sh" 60 || failed="$failed fuzz"

# The Windows build and its tests under Wine, once they exist.
windows_test=""
for candidate in scripts/windows-test.sh tests/wine/run.sh; do
    if [ -f "$source_dir/$candidate" ]; then
        windows_test=$source_dir/$candidate
        break
    fi
done
if [ -n "$windows_test" ]; then
    echo "=== windows: $windows_test"
    if [ -x "$source_dir/scripts/windows-deps.sh" ]; then
        "$source_dir/scripts/windows-deps.sh" test || failed="$failed windows(deps)"
    fi
    mkdir -p "$source_dir/build"
    windows_log=$source_dir/build/windows-tests.log
    # Its last line is "N passed, N failed"; the counts join the summary.
    { bash "$windows_test" 2>&1; echo $? >"$windows_log.status"; } | tee "$windows_log"
    [ "$(cat "$windows_log.status" 2>/dev/null)" = 0 ] || failed="$failed windows"
    windows_counts=$(tail -n 1 "$windows_log" | sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p')
fi

# The .deb and the .zip, made with CPack and tried as a user would.
echo "=== packages: scripts/check-packages.sh"
bash "$source_dir/scripts/check-packages.sh" "$source_dir/build" "$source_dir/build-windows" || failed="$failed packages"

# One summary over every ctest run, in ctest's own words, as the last line.
# A skipped test (exit code 77: no display, no gdb; in CI a failure instead,
# tests/support/skip.sh) is named and not counted as passed: ctest lists it
# under "The following tests did not run" in its log, run.sh in a note.
# shellcheck disable=SC2086
totals=$(cat $logs 2>/dev/null | sed -n 's/^.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*$/\1 \2/p' |
    awk '{ f += $1; t += $2 } END { print f + 0, t + 0 }')
failed_tests=${totals% *}
total_tests=${totals#* }
skipped=$(for log in $logs; do
    [ -f "$log" ] && sed -n "s#^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Disabled\))\$#    $(basename "$(dirname "$log")"): \1#p" "$log"
done)
if [ -n "${windows_counts:-}" ]; then
    failed_tests=$((failed_tests + ${windows_counts#* }))
    total_tests=$((total_tests + ${windows_counts% *} + ${windows_counts#* }))
    windows_skipped=$(sed -n 's/^note  \(.*skipped.*\)$/    windows: \1/p' "$windows_log")
    if [ -n "$windows_skipped" ]; then
        total_tests=$((total_tests + $(echo "$windows_skipped" | wc -l)))
        skipped=$(printf '%s\n%s' "$skipped" "$windows_skipped" | grep .)
    fi
fi
skipped_tests=0
[ -n "$skipped" ] && skipped_tests=$(echo "$skipped" | wc -l)
if [ -n "$failed" ]; then
    echo "test.sh: FAILED:$failed"
    [ "$failed_tests" -eq 0 ] && failed_tests=1 && total_tests=$((total_tests + 1))
    status=1
elif [ "$skipped_tests" -gt 0 ]; then
    echo "test.sh: every build and every test that ran passed"
    status=0
else
    echo "test.sh: every build and every test passed"
    status=0
fi
if [ "$skipped_tests" -gt 0 ]; then
    echo "test.sh: $skipped_tests tests skipped, not counted as passed:"
    echo "$skipped"
fi
passed=$((total_tests - failed_tests - skipped_tests))
percent=0
[ "$total_tests" -gt 0 ] && percent=$((100 * passed / total_tests))
echo "$percent% tests passed, $failed_tests tests failed out of $total_tests"
exit $status
