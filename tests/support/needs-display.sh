#!/bin/sh
# Runs a test that opens windows; without an X display it reports the test
# as skipped (exit code 77, the tests' SKIP_RETURN_CODE) instead of failing.
# scripts/test.sh and scripts/with-display.sh give the tests a display.
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (run it through scripts/with-display.sh)"
    exit 77
fi
exec "$@"
