#!/bin/sh
# Runs a test that opens windows. Without an X display it reports the test
# as skipped (exit code 77, the tests' SKIP_RETURN_CODE) instead of failing,
# or, with DEMOS_TEST_OWN_DISPLAY=1 (the "headless" test preset), runs it in
# a display of its own through scripts/with-display.sh.
if [ -z "${DISPLAY:-}" ]; then
    if [ "${DEMOS_TEST_OWN_DISPLAY:-}" = 1 ]; then
        exec "$(dirname "$0")/../../scripts/with-display.sh" "$@"
    fi
    echo "no DISPLAY: skipped (run it through scripts/with-display.sh)"
    exit 77
fi
exec "$@"
