#!/bin/sh
# Runs a test that opens windows. Without an X display it reports the test
# as skipped (exit code 77, the tests' SKIP_RETURN_CODE; in CI a failure,
# tests/support/skip.sh) instead of failing, or, with
# DEMOS_TEST_OWN_DISPLAY=1 (the "headless" test preset), runs it in a
# display of its own through scripts/with-display.sh.
if [ -z "${DISPLAY:-}" ]; then
    if [ "${DEMOS_TEST_OWN_DISPLAY:-}" = 1 ]; then
        exec "$(dirname "$0")/../../scripts/with-display.sh" "$@"
    fi
    . "$(dirname "$0")/skip.sh"
    skip_test "no DISPLAY (run it through scripts/with-display.sh)"
fi
exec "$@"
