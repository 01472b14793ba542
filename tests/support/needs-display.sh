#!/bin/sh
# Runs a test that opens windows, in an X display of its own: a fresh Xvfb
# with openbox (scripts/with-display.sh), whatever DISPLAY names. Tests run
# side by side (ctest -j), and a shared server would share its pointer, its
# keyboard focus, its stacking order and its display mode between them: one
# test's window mapped, pointer moved or mode switched would reach another's
# window. Before the test starts the pointer is parked near the screen's
# bottom-right corner (1270, 1010, where the tests' own harnesses park it),
# so that no window is mapped under it.
# Without Xvfb, openbox or xdotool the test is skipped (exit code 77, the
# tests' SKIP_RETURN_CODE; in CI a failure, tests/support/skip.sh).
for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        . "$(dirname "$0")/skip.sh"
        skip_test "no $tool for a display of the test's own (scripts/deps.sh installs it)"
    fi
done
exec "$(dirname "$0")/../../scripts/with-display.sh" sh -c '
    if ! xdotool mousemove 1270 1010; then
        echo "needs-display: cannot park the pointer on $DISPLAY" >&2
        exit 1
    fi
    exec "$@"' needs-display "$@"
