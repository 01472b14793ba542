# The sanitizer options of every run of the sanitizer build: scripts/test.sh,
# scripts/soak.sh and tests/soak/soak.sh take them from here; the "sanitize"
# test preset of CMakePresets.json repeats them (JSON cannot source a file).
# Sourced (POSIX sh).
#   sanitizer_env SOURCE_DIR  exports ASAN_OPTIONS, UBSAN_OPTIONS and
#                             LSAN_OPTIONS (SOURCE_DIR: the repository's top)
#
# Mesa, X11 and SDL keep allocations of their own until exit; the
# suppressions name only those libraries and the dynamic loader.
# use_tls=0: on a freshly installed Debian 12 the leak check at exit now and
# then reads a dynamic-TLS range of garbage and dies ("Tracer caught signal
# 11"); none of this code keeps pointers in thread-local storage, so not
# scanning it can only add reports (the loader's), never hide a leak.
sanitizer_env() {
    export ASAN_OPTIONS="detect_leaks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$1/tests/lsan.supp:print_suppressions=0:use_tls=0"
}
