# What a test does when it cannot run here (no display, no gdb, a program
# not built). Sourced (POSIX sh) by the test scripts.
#   skip_is_failure  true in CI (CI set, and not empty, 0, false, no or off),
#                    where a test that cannot run must not pass for one that
#                    did: the run would shrink without anyone seeing it
#   skip_test [WHY]  ends the test: skipped (exit code 77, the tests'
#                    SKIP_RETURN_CODE) outside CI; in CI a failure (exit
#                    code 1) that says why
# The caller's EXIT traps still run.

skip_is_failure() {
    case $(printf '%s' "${CI:-}" | tr 'A-Z' 'a-z') in
    "" | 0 | false | no | off) return 1 ;;
    esac
    return 0
}

skip_test() {
    if skip_is_failure; then
        echo "FAIL: ${1:+$1: }the test cannot run here, and with CI=$CI a test that would be skipped fails instead"
        exit 1
    fi
    [ -n "${1:-}" ] && echo "$1: skipped"
    exit 77
}
