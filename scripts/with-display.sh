#!/bin/sh
# Runs a command in a display of its own: a fresh Xvfb with openbox managing
# its windows (scripts/lib/display.sh), with the project's openbox settings
# (scripts/lib/openbox-rc.xml) and none of the user's. Both are stopped
# afterwards, however the command ends.
# Usage: scripts/with-display.sh CMD [ARG...]; the exit code is CMD's, or 2
# when the display does not come up.
# The screen is 1280x1024x24 unless WITH_DISPLAY_SCREEN says otherwise;
# WITH_DISPLAY_XVFB_ARGS adds arguments to Xvfb's (such as -extension GLX);
# WITH_DISPLAY_DEFAULT_SCREEN=N names screen N of a server given more screens.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARG...]" >&2
    exit 2
fi

display_lib_dir=$(cd "$(dirname "$0")/lib" && pwd)
. "$display_lib_dir/display.sh"
trap display_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

display_start || exit 2

"$@"
status=$?
exit $status
