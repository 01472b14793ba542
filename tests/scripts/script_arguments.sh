#!/bin/sh
# The user scripts' command lines: help, and arguments they cannot take,
# refused with exit code 2 and a word naming them before anything is
# installed or built. No build, no display.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
rows=0

# row EXPECTED_CODE EXPECTED_TEXT SCRIPT ARG...: the script's exit code, and
# a text its output holds.
row() {
    code=$1
    text=$2
    script=$3
    shift 3
    rows=$((rows + 1))
    output=$(sh "$source_dir/scripts/$script" "$@" </dev/null 2>&1)
    status=$?
    if [ "$status" != "$code" ]; then
        echo "FAIL: scripts/$script $*: exit code $status, expected $code; it said: $output"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$output" | grep -qF -- "$text"; then
        echo "FAIL: scripts/$script $*: no \"$text\" in what it said: $output"
        failures=$((failures + 1))
    fi
}

row 0 "Usage: scripts/run.sh" run.sh --help
row 0 "Usage: scripts/run.sh" run.sh -h
row 2 "usage:" run.sh no_such_program
row 2 '"extra"' run.sh depth_compare extra
row 0 "Usage: scripts/web.sh" web.sh --help
row 0 "Usage: scripts/web.sh" web.sh -h
row 2 "unknown option --bogus" web.sh --bogus
row 2 "unknown option --bogus" web.sh --build-only --bogus
row 2 '"second"' web.sh first second
row 2 '"second"' web.sh --build-only first second

[ "$failures" = 0 ] || exit 1
echo "$rows command lines, each as expected"
