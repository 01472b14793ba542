# shellcheck shell=sh disable=SC2034 # the variables are the sourcing script's
# The options of the benchmarks (scripts/bench.sh, scripts/bench-web.sh),
# sourced by them with their arguments: sets rounds, seconds and build_dir
# (empty: the script builds its own folder); anything else, an option
# without its value, or a build folder that does not exist, prints why and
# exits 2.
rounds=5
seconds=2
build_dir=""
while [ $# -gt 0 ]; do
    case $1 in
    --rounds | --seconds | --build)
        [ $# -ge 2 ] || { echo "$0: $1 needs a value (usage: $0 [--rounds N] [--seconds S] [--build DIR])" >&2; exit 2; }
        case $1 in
        --rounds) rounds=$2 ;;
        --seconds) seconds=$2 ;;
        --build) build_dir=$(cd "$2" 2>/dev/null && pwd) || { echo "$0: no build folder $2" >&2; exit 2; } ;;
        esac
        shift 2
        ;;
    *)
        echo "usage: $0 [--rounds N] [--seconds S] [--build DIR]" >&2
        exit 2
        ;;
    esac
done
