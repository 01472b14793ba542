#!/bin/sh
# The user scripts' command lines: help, and arguments they cannot take,
# refused with exit code 2 and a message naming them before anything is
# installed or built; and the benchmarks' options reaching what they set,
# seen through stand-ins for the built programs and the browser. No build,
# no display.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
rows=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# row EXPECTED_CODE EXPECTED_TEXT SCRIPT ARG...: the exit code of SCRIPT (a
# path in the source tree, run by the interpreter its first line names) run
# with the environment $row_env, no DISPLAY and no browser of the caller's,
# and a text its output holds. What a stand-in writes on descriptor 3 is
# part of that output.
row_env=""
row() {
    code=$1
    text=$2
    script=$3
    shift 3
    rows=$((rows + 1))
    interpreter=$(sed -n '1s/^#! *//p' "$source_dir/$script")
    # shellcheck disable=SC2086 # one word a setting
    output=$(env -u DISPLAY -u CHROMIUM $row_env $interpreter "$source_dir/$script" "$@" </dev/null 2>&1 3>&1)
    status=$?
    if [ "$status" != "$code" ]; then
        echo "FAIL: $script $*: exit code $status, expected $code; it said: $output"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$output" | grep -qF -- "$text"; then
        echo "FAIL: $script $*: no \"$text\" in what it said: $output"
        failures=$((failures + 1))
    fi
}

# stand_in FILE LINE...: an executable shell script of those lines.
stand_in() {
    file=$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '#!/bin/sh\n' >"$file"
    printf '%s\n' "$@" >>"$file"
    chmod +x "$file"
}

row 0 "Usage: scripts/run.sh" scripts/run.sh --help
row 0 "Usage: scripts/run.sh" scripts/run.sh -h
row 2 "usage:" scripts/run.sh no_such_program
row 2 '"extra"' scripts/run.sh depth_compare extra
row 0 "Usage: scripts/web.sh" scripts/web.sh --help
row 0 "Usage: scripts/web.sh" scripts/web.sh -h
row 2 "unknown option --bogus" scripts/web.sh --bogus
row 2 "unknown option --bogus" scripts/web.sh --build-only --bogus
row 2 '"second"' scripts/web.sh first second
row 2 '"second"' scripts/web.sh --build-only first second

# The benchmarks refuse what they cannot take, naming it, before they build
# or start a display.
empty=$work/empty
mkdir -p "$empty"
for script in scripts/bench.sh scripts/bench-web.sh; do
    row 2 "--rounds needs a value" "$script" --rounds
    row 2 "--seconds needs a value" "$script" --seconds
    row 2 "--build needs a value" "$script" --build
    row 2 "--rounds needs a value" "$script" --rounds --seconds 3
    row 2 "--seconds needs a value" "$script" --seconds --build "$empty"
    row 2 "--build needs a value" "$script" --build --rounds 3
    row 2 '--rounds takes a number of rounds, 1 or more, not "0"' "$script" --rounds 0
    row 2 '--rounds takes a number of rounds, 1 or more, not "two"' "$script" --rounds two
    row 2 '--rounds takes a number of rounds, 1 or more, not "1.5"' "$script" --rounds 1.5
    row 2 '--seconds takes a time in seconds above 0, not "0"' "$script" --seconds 0
    row 2 '--seconds takes a time in seconds above 0, not "1s"' "$script" --seconds 1s
    row 2 "no build folder \"$work/none\"" "$script" --build "$work/none"
    row 2 "no build folder \"$work/none\"" "$script" --rounds 3 --build "$work/none"
    row 2 'unknown option "--bogus"' "$script" --bogus
    row 2 'unknown option "--bogus"' "$script" --rounds 3 --bogus
    row 2 'unexpected argument "extra"' "$script" --seconds 1 extra
done
row 2 "--runs needs a value" bench/start_profile.sh --runs
row 2 '--runs takes a number of runs, 1 or more, not "depth_compare"' bench/start_profile.sh --runs depth_compare
row 2 "--build needs a value" bench/start_profile.sh --build --runs 3 depth_compare
row 2 '--runs takes a number of runs, 1 or more, not "0"' bench/start_profile.sh --runs 0 depth_compare
row 2 "no build folder \"$work/none\"" bench/start_profile.sh --build "$work/none" depth_compare
row 2 'unknown option "--bogus"' bench/start_profile.sh --bogus depth_compare
row 2 "no program named" bench/start_profile.sh --runs 3

# Each option sets what it names. scripts/bench.sh in its display (as it
# runs itself there), with stand-ins for the built programs: each program
# as many rounds as asked, measured for the seconds asked, in the build
# folder given.
bench_build=$work/bench_build
programs=$(sed -n '/^programs="/,/"$/p' "$source_dir/scripts/bench.sh" | sed 's/^programs="//' | cut -d' ' -f1)
for program in $programs; do
    stand_in "$bench_build/bin/$program" "exit 0"
done
stand_in "$bench_build/bin/frame_watch" 'echo "frame_watch $*" >&3' 'echo "fps=100 first_frame_ms=50 vm_hwm_kib=2048"'
stand_in "$bench_build/bin/layer_pass_cost" 'echo "idle_pass_us=1 message_pass_us=2"'
row_env="BENCH_IN_DISPLAY=1"
row 0 "(medians over 3 rounds;" scripts/bench.sh --rounds 3 --seconds 0.25 --build "$bench_build"
row 0 "frame_watch --warm-up 0.5 --measure 0.25 -- ./depth_compare" scripts/bench.sh --seconds 0.25 --rounds 3 \
    --build "$bench_build"
row 0 "(medians over 5 rounds;" scripts/bench.sh --build "$bench_build"
row 0 "frame_watch --warm-up 0.5 --measure 2 -- ./depth_compare" scripts/bench.sh --build "$bench_build"
row 1 "$empty/bin/frame_watch was not built" scripts/bench.sh --rounds 3 --build "$empty"

# scripts/bench-web.sh with pages of nothing and a browser that ends at
# once: it says what it is about to measure, then fails to measure it.
web_build=$work/web_build
pages=$(sed -n '/^pages="/,/"$/p' "$source_dir/scripts/bench-web.sh" | sed 's/^pages="//' | cut -d' ' -f1)
mkdir -p "$web_build/pages"
for page in $pages; do
    : >"$web_build/pages/$page.html"
done
stand_in "$work/path/chromium" 'echo "Chromium 1 (stand-in)"' 'exit 3'
row_env="PATH=$work/path:$PATH"
row 1 "bench-web: 3 rounds of 0.25 s a page" scripts/bench-web.sh --rounds 3 --seconds 0.25 --build "$web_build"
row 1 "bench-web: 5 rounds of 2 s a page" scripts/bench-web.sh --build "$web_build"
row 1 "bench-web: $empty/pages/" scripts/bench-web.sh --build "$empty"

# bench/start_profile.sh in its display, with a program that marks two
# frames: as many runs as asked, from the build folder given.
profile_build=$work/profile_build
mkdir -p "$profile_build/bench"
: >"$profile_build/bench/libstart_marks.so"
stand_in "$profile_build/bin/marks_two_frames" 'echo "start_marks 10.0 SwapBuffers begin" >&2' \
    'echo "start_marks 12.0 SwapBuffers end" >&2' 'echo "start_marks 20.0 SwapBuffers end" >&2' 'exec sleep 60'
row_env="START_PROFILE_IN_DISPLAY=1"
row 0 "== marks_two_frames (medians of 3 runs, ms since exec)" bench/start_profile.sh --runs 3 \
    --build "$profile_build" marks_two_frames
row 0 "12.0  SwapBuffers end" bench/start_profile.sh --build "$profile_build" --runs 2 marks_two_frames
row 1 "$empty/bench/libstart_marks.so was not built" bench/start_profile.sh --build "$empty" marks_two_frames

[ "$failures" = 0 ] || exit 1
echo "$rows command lines, each as expected"
