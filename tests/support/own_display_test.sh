#!/bin/sh
# needs-display.sh gives each test an X server of its own: another server
# than the one DISPLAY names, a new one for each test, the pointer parked
# before the test starts; without Xvfb the test is skipped (77), and in CI
# that is a failure that names what is missing.
# Run in a display of its own (scripts/with-display.sh), which stands for the
# shared one the suite runs in.
set -u
here=$(cd "$(dirname "$0")" && pwd)
needs_display=$here/needs-display.sh
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [ -z "${DISPLAY:-}" ]; then
    . "$here/skip.sh"
    skip_test "no DISPLAY (run it through scripts/with-display.sh)"
fi
outer=$DISPLAY

# Two tests side by side: each its own server, neither the outer one.
first_out=$(mktemp)
"$needs_display" sh -c 'echo "$DISPLAY"; sleep 1' >"$first_out" 2>&1 &
first_pid=$!
second=$("$needs_display" sh -c 'echo "$DISPLAY"; sleep 1' 2>&1)
wait "$first_pid" || fail "the first test's display did not come up: $(cat "$first_out")"
first=$(cat "$first_out")
rm -f "$first_out"
case "$first$second" in
*"$outer"*) fail "a test ran in the shared display $outer (first: $first, second: $second)" ;;
esac
[ -n "$first" ] && [ "$first" != "$second" ] || fail "two tests side by side shared a display: '$first', '$second'"

# The pointer is parked, whatever the outer display's pointer does.
xdotool mousemove 400 300
location=$("$needs_display" xdotool getmouselocation 2>&1)
case "$location" in
"x:1270 y:1010 "*) ;;
*) fail "the pointer at the test's start: '$location', expected x:1270 y:1010" ;;
esac

# The test's exit code comes through.
"$needs_display" sh -c 'exit 3' >/dev/null 2>&1
status=$?
[ "$status" = 3 ] || fail "a test's exit code 3 came back as $status"

# Without Xvfb: skipped, and in CI a failure naming it.
bin=$(mktemp -d)
for tool in sh dirname tr openbox xdotool; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
output=$(env -u CI PATH="$bin" "$needs_display" true 2>&1)
status=$?
[ "$status" = 77 ] || fail "without Xvfb: exit code $status, expected 77 ($output)"
output=$(env CI=true PATH="$bin" "$needs_display" true 2>&1)
status=$?
case "$status:$output" in
1:*Xvfb*) ;;
*) fail "without Xvfb in CI: exit code $status, expected 1 with a word on Xvfb ($output)" ;;
esac
rm -rf "$bin"

[ "$failures" = 0 ] || exit 1
echo "every case passed"
