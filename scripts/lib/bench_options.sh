# shellcheck shell=sh disable=SC2034 # the variables are the sourcing script's
# The options of the benchmarks (scripts/bench.sh, scripts/bench-web.sh),
# sourced by them with their arguments: sets rounds, seconds and build_dir
# (empty: the script builds its own folder). An unknown option, an option
# without its value (or with another option in its place), a value that is
# not a count of rounds or a time, or a build folder that does not exist
# prints what is wrong and exits 2.
rounds=5
seconds=2
build_dir=""
bench_usage="usage: $0 [--rounds N] [--seconds S] [--build DIR]"
while [ $# -gt 0 ]; do
    case $1 in
    --rounds | --seconds | --build)
        case ${2:---} in
        -*) echo "$0: $1 needs a value ($bench_usage)" >&2; exit 2 ;;
        esac
        case $1 in
        --rounds)
            case $2 in
            '' | *[!0-9]* | 0*) echo "$0: --rounds takes a number of rounds, 1 or more, not \"$2\"" >&2; exit 2 ;;
            esac
            rounds=$2
            ;;
        --seconds)
            awk -v s="$2" 'BEGIN { exit !(s ~ /^([0-9]+\.?[0-9]*|\.[0-9]+)$/ && s + 0 > 0) }' || {
                echo "$0: --seconds takes a time in seconds above 0, not \"$2\"" >&2
                exit 2
            }
            seconds=$2
            ;;
        --build) build_dir=$(cd "$2" 2>/dev/null && pwd) || { echo "$0: no build folder \"$2\"" >&2; exit 2; } ;;
        esac
        shift 2
        ;;
    -*)
        echo "$0: unknown option \"$1\" ($bench_usage)" >&2
        exit 2
        ;;
    *)
        echo "$0: unexpected argument \"$1\" ($bench_usage)" >&2
        exit 2
        ;;
    esac
done
