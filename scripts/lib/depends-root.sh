#!/bin/bash
# Checks that the .deb's Depends are enough: depth_compare from the package,
# run in a root that holds only what apt installs with the package on an
# empty system, shows its scene and its message boxes. Run by
# scripts/check-packages.sh.
#   the root "depends": the .deb's Depends as apt resolves them (apt reads
#     them from the .deb; no Recommends), downloaded into a cache of the check's own and unpacked
#     with dpkg -x beside the .deb's own files. There depth_compare shows
#     its scene (the centre of its window is lit) and Escape ends it with
#     27; --bogus ends it at once with 2, the usage on stderr; -f on a
#     display that has no 800 x 600 mode: with no SDL2 in the root, the
#     box's text "Error: Display mode failed" goes to stderr and the window
#     comes up without waiting for an answer;
#   the root "depends+SDL2": the same with libsdl2-2.0-0 (and what it needs)
#     added: -f shows the box "Error", Return answers it, then the window
#     comes up and Escape ends it with 27.
# The program runs under chroot, in a mount namespace of its own that binds
# the host's /proc, /dev, /sys and the X server's socket folder into the
# root (they go away with the program, and the host never sees them), with
# DISPLAY and PATH alone in its environment: no library, driver or setting
# of the host's can be used.
# Usage: scripts/lib/depends-root.sh DEB WORK
#   WORK: an empty scratch folder, which the caller removes
# Exits non-zero if a check failed; each failure is named on stderr.
set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
sdl_package=libsdl2-2.0-0

# Says what failed, for everything in this root; the cases set `where`.
where="a root with only the package's Depends"
say_failed() {
    echo "check-packages: in $where, $*" >&2
}

# Run inside a display: the cases in the roots made below.
if [ "${1:-}" = --in-display ]; then
    depends_root=$2
    sdl_root=$3
    shots=$4
    . "$source_dir/tests/e2e/lib.sh"
    e2e_setup
    title=$(sed -n 's/^const char window_title\[\] = "\(.*\)";$/\1/p' "$source_dir/depth_compare/main.cpp")
    chroot_command=$(command -v chroot)

    # lib.sh's helpers end the case with this: what failed, and what the
    # program wrote.
    fail() {
        say_failed "$run_name: $*"
        if [ -s "$app_log" ]; then
            echo "check-packages: its output:" >&2
            sed 's/^/    /' "$app_log" >&2
        fi
        exit 1
    }

    # in_root ROOT ARG...: starts ROOT's depth_compare with ARG... and sets
    # app_pid (the program itself: every step before it execs the next).
    in_root() {
        root=$1
        shift
        run_name="depth_compare${*:+ $*}"
        : >"$e2e_work/app.log"
        # shellcheck disable=SC2016
        app_launch / "$e2e_work/app.log" env -i DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
            unshare --mount --propagation private /bin/sh -c '
                root=$1
                shift
                mount --rbind /proc "$root/proc" && mount --rbind /dev "$root/dev" &&
                    mount --rbind /sys "$root/sys" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
                    exec "$0" "$root" /usr/bin/depth_compare "$@"' "$chroot_command" "$root" "$@"
    }

    # Ends the case's program if it is still there (each case runs in a
    # subshell of its own, which has no EXIT trap of lib.sh's).
    end_program() {
        if [ -n "$app_pid" ] && app_running; then
            kill -KILL "$app_pid" 2>/dev/null
            wait "$app_pid" 2>/dev/null
        fi
    }

    # Waits up to $1 seconds for the program's window, and fails at once
    # when the program says it cannot start (its box, from a process of its
    # own, is titled as the window would be); prints the window's id.
    wait_program_window() {
        tenths=$(($1 * 10))
        while [ "$tenths" -gt 0 ] && app_running && [ -z "$(app_windows "$(exact_title "$title")")" ]; do
            grep -q ': cannot start: ' "$app_log" && fail "it cannot start"
            sleep 0.1
            tenths=$((tenths - 1))
        done
        wait_window "$(exact_title "$title")" 10
    }

    # Ends the shown program with Escape: exit code 27.
    escape_ends() {
        send_keys "$1" Escape
        expect_exit 27 15 >/dev/null
    }

    # The scene: the cube and the sphere in the window's centre, lit pixels
    # on the black clear colour (as at its start, before any key).
    case_scene() {
        in_root "$depends_root"
        win=$(wait_program_window 30) || exit 1
        sleep 0.5
        shot=$e2e_work/scene.png
        app_pause
        capture "$win" "$shot"
        app_resume
        read -r width height < <(client_geometry "$win" | awk '{ print $3, $4 }')
        lit=$(count_pixels "$shot" $((width / 2 - 50)) $((height / 2 - 50)) 100 100 'r + g + b > 60')
        [ "$lit" -gt 2000 ] ||
            { (cd "$shots" && keep_image "$shot" check_packages_depends_scene.png); fail "the window's centre is blank ($lit of 10000 pixels lit)"; }
        escape_ends "$win"
        echo "check-packages: in $where, depth_compare shows its scene ($lit of the centre's 10000 pixels lit)"
    }

    # An unknown argument: the usage on stderr, exit code 2 at once.
    case_bogus() {
        in_root "$depends_root" --bogus
        app_wait_exit 15 || fail "still running 15 s later (expected exit code 2)"
        [ "$app_status" -eq 2 ] || fail "exit code $app_status, expected 2"
        for wanted in 'depth_compare: unknown argument "--bogus"' 'Usage: depth_compare'; do
            grep -qF -- "$wanted" "$app_log" || fail "stderr lacks \"$wanted\""
        done
        echo "check-packages: in $where, depth_compare --bogus: the usage on stderr, exit code 2"
    }

    # No SDL2: the box's title and text on stderr, and the program goes on.
    case_box_without_sdl() {
        run_name="depth_compare -f"
        if [ -e "$depends_root/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0" ] ||
            grep -qx "$sdl_package" "$depends_root.packages"; then
            fail "SDL2 is there ($sdl_package comes with the Depends), so the box without SDL2 cannot be tried"
        fi
        in_root "$depends_root" -f
        win=$(wait_program_window 30) || exit 1
        [ -z "$(windows_titled Error)" ] || fail "a box is shown without SDL2"
        grep -qx 'Error: Display mode failed' "$app_log" || fail "stderr lacks the box's text \"Error: Display mode failed\""
        escape_ends "$win"
        echo "check-packages: in $where, depth_compare -f: no SDL2, the box's text on stderr, then its window"
    }

    # With SDL2: the box, answered with Return, then the window.
    case_box_with_sdl() {
        in_root "$sdl_root" -f
        box=$(wait_titled Error 30) || exit 1
        send_keys "$box" Return
        tenths=100
        while [ -n "$(windows_titled Error)" ]; do
            [ "$tenths" -gt 0 ] || fail "the box is still there 10 s after Return"
            sleep 0.1
            tenths=$((tenths - 1))
        done
        echo "check-packages: in $where, depth_compare -f: the box \"Error\" was shown, Return answered it"
        win=$(wait_program_window 30) || exit 1
        escape_ends "$win"
        echo "check-packages: in $where, depth_compare -f: its window after the box"
    }

    status=0
    for step in scene bogus box_without_sdl; do
        (trap end_program EXIT; "case_$step") || status=1
    done
    where="a root with only the package's Depends and $sdl_package"
    (trap end_program EXIT; case_box_with_sdl) || status=1
    exit $status
fi

[ $# -eq 2 ] || { echo "usage: $0 DEB WORK" >&2; exit 2; }
# A path, not a name, for apt.
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
if [ "$(id -u)" -ne 0 ]; then
    . "$source_dir/tests/support/skip.sh"
    skip_is_failure && { say_failed "nothing was tried: chroot and mount need root"; exit 1; }
    echo "check-packages: the root of the Depends needs root (chroot and mount): skipped"
    exit 0
fi
for tool in apt-get dpkg-deb unshare mount chroot; do
    command -v "$tool" >/dev/null 2>&1 || { say_failed "no $tool (scripts/deps.sh installs it)"; exit 1; }
done

# apt as for an install on an empty system: no package installed, a cache
# of the check's own. The host's package lists serve unless they lack a
# package (apt-get update never run) or name a file the mirror no longer
# has; then lists of the check's own are fetched once.
mkdir -p "$work/apt/cache/archives/partial" "$work/apt/lists/partial"
: >"$work/apt/status"
apt_options=(-q -o Dir::State::status="$work/apt/status" -o Dir::State::extended_states="$work/apt/extended_states"
    -o Dir::Cache="$work/apt/cache" -o APT::Install-Recommends=false)
own_lists=""

# apt_try PACKAGE...: resolves and downloads what apt installs for the .deb
# and PACKAGE...; its findings in resolve.log.
apt_try() {
    rm -f "$work/apt/download.log"
    apt-get "${apt_options[@]}" -s install "$deb" "$@" >"$work/apt/resolve.log" 2>&1 &&
        apt-get "${apt_options[@]}" -y --download-only install "$deb" "$@" >"$work/apt/download.log" 2>&1
}

# apt_resolve PACKAGE...: the packages apt installs for the .deb and
# PACKAGE..., one "name version architecture" a line; downloads them.
apt_resolve() {
    if ! apt_try "$@"; then
        if [ -z "$own_lists" ]; then
            own_lists=yes
            apt_options+=(-o Dir::State::Lists="$work/apt/lists")
            apt-get "${apt_options[@]}" update >"$work/apt/update.log" 2>&1 ||
                { cat "$work/apt/update.log" >&2; return 1; }
        fi
        apt_try "$@" || { cat "$work/apt/resolve.log" "$work/apt/download.log" >&2 2>/dev/null; return 1; }
    fi
    sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*\[\([^]]*\)\]).*$/\1 \2 \3/p' "$work/apt/resolve.log"
}

# unpack ROOT LIST [BASE]: unpacks the packages of LIST (apt_resolve's
# lines) into ROOT, all but the .deb itself and those of root BASE.
unpack() {
    while read -r name version architecture; do
        [ "$name" = "$package" ] && continue
        [ -n "${3:-}" ] && grep -qx -- "$name" "$3.packages" && continue
        file=$work/apt/cache/archives/${name}_${version//:/%3a}_$architecture.deb
        dpkg-deb -x "$file" "$1" || { say_failed "could not unpack $name ($file)"; return 1; }
    done <"$2"
}

# make_root ROOT [BASE [PACKAGE...]]: ROOT holds the .deb and what apt
# installs with it and with PACKAGE...; their names are in ROOT.packages. A
# copy of root BASE, made for the .deb alone, saves unpacking most of them
# again.
make_root() {
    root=$1
    base=${2:-}
    shift
    [ $# -gt 0 ] && shift
    apt_resolve "$@" >"$root.list" || { say_failed "apt could not resolve or download the Depends${*:+ with $*}"; return 1; }
    if [ -n "$base" ]; then
        cp -a "$base" "$root" || return 1
    else
        mkdir -p "$root"
        dpkg-deb -x "$deb" "$root" || return 1
        # Where the host's file systems are bound; a real system has them.
        mkdir -p "$root/proc" "$root/dev" "$root/sys" "$root/tmp/.X11-unix"
    fi
    unpack "$root" "$root.list" "$base" || return 1
    cut -d ' ' -f 1 "$root.list" >"$root.packages"
}

started=$(date +%s)
package=$(dpkg-deb -f "$deb" Package)
depends=$work/depends
with_sdl=$work/depends+SDL2
make_root "$depends" || exit 1
make_root "$with_sdl" "$depends" "$sdl_package" || exit 1
echo "check-packages: roots made in $(($(date +%s) - started)) s: the Depends bring" \
    "$(grep -cvx -- "$package" "$depends.packages") packages, with $sdl_package" \
    "$(grep -cvx -- "$package" "$with_sdl.packages")"
# A blank scene's screenshot is kept beside the .deb.
"$source_dir/scripts/with-display.sh" bash "$0" --in-display "$depends" "$with_sdl" "$(dirname "$deb")"
status=$?
echo "check-packages: the checks in the roots took $(($(date +%s) - started)) s"
exit $status
