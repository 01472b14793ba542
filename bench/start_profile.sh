#!/bin/bash
# The start-up phases of programs, from inside: runs each program several
# times, interleaved, in a display of its own, with bench/start_marks.cpp
# preloaded, and prints per program the median time since exec at which each
# step began and ended (the first time it ran), up to the second frame.
# Usage: bench/start_profile.sh [--runs N] [--build DIR] PROGRAM...
#   e.g. bench/start_profile.sh --build build depth_compare glut_depth_compare sdl_clear_swap
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=7
build_dir=$source_dir/build
usage="usage: $0 [--runs N] [--build DIR] PROGRAM..."
while [ $# -gt 0 ]; do
    case $1 in
    --runs | --build)
        case ${2:---} in
        -*) echo "$0: $1 needs a value ($usage)" >&2; exit 2 ;;
        esac
        case $1 in
        --runs)
            case $2 in
            *[!0-9]* | 0*) echo "$0: --runs takes a number of runs, 1 or more, not \"$2\"" >&2; exit 2 ;;
            esac
            runs=$2
            ;;
        --build) build_dir=$(cd "$2" 2>/dev/null && pwd) || { echo "$0: no build folder \"$2\"" >&2; exit 2; } ;;
        esac
        shift 2
        ;;
    --) shift; break ;;
    -*) echo "$0: unknown option \"$1\" ($usage)" >&2; exit 2 ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "$0: no program named ($usage)" >&2
    exit 2
fi
if [ -z "${START_PROFILE_IN_DISPLAY:-}" ]; then
    START_PROFILE_IN_DISPLAY=1 exec "$source_dir/scripts/with-display.sh" "$0" --runs "$runs" --build "$build_dir" "$@"
fi

bin=$build_dir/bin
marks_library=$build_dir/bench/libstart_marks.so
if [ ! -f "$marks_library" ]; then
    echo "start_profile: $marks_library was not built" >&2
    exit 1
fi
cd "$bin" || exit 1
marks=$(mktemp)
trap 'rm -f "$marks"' EXIT

# One run: the marks until the second frame's swap has ended (5 s at most),
# then the program is ended.
run_once() {
    local program=$1 out
    out=$(mktemp)
    (START_MARKS_EXEC=$EPOCHREALTIME LD_PRELOAD=$marks_library exec "./$program" >/dev/null 2>"$out") &
    local pid=$! waited=0
    while [ "$(grep -c 'Swap.* end' "$out")" -lt 2 ] && [ $waited -lt 500 ] && kill -0 $pid 2>/dev/null; do
        sleep 0.01
        waited=$((waited + 1))
    done
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    [ $waited -lt 500 ] || echo "start_profile: $program showed no second frame in 5 s" >&2
    grep '^start_marks ' "$out"
    rm -f "$out"
}

for round in $(seq "$runs"); do
    for program in "$@"; do
        run_once "$program" | awk -v p="$program" -v r="$round" '!seen[$3 " " $4]++ { print p, r, $3, $4, $2 }'
    done
done >"$marks"

for program in "$@"; do
    echo "== $program (medians of $runs runs, ms since exec)"
    # Steps in the order of their first run's marks.
    awk -v p="$program" '$1 == p && $2 == 1 { print $3, $4 }' "$marks" | while read -r step edge; do
        awk -v p="$program" -v s="$step" -v e="$edge" '$1 == p && $3 == s && $4 == e { print $5 }' "$marks" |
            sort -n | awk -v s="$step" -v e="$edge" '{ v[NR] = $1 }
                END { printf "  %8.1f  %s %s\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, s, e }'
    done
done
