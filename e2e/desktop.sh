#!/usr/bin/env bash
# Runs a command on a private X desktop, as a user's session would have it:
# Xvfb on a free display, a D-Bus session bus, a window manager and the
# accessibility bus, with Qt's accessibility switched on. Everything started
# here is stopped again when the command ends, however it ends.
#
# Usage: e2e/desktop.sh [--wm openbox|mutter|kwin|xfwm4] <command> [arguments...]
# The window manager is that of a common desktop: openbox (the default),
# mutter (GNOME), kwin (KDE Plasma) or xfwm4 (Xfce); the command sees its
# name in VANTREL_WM, and the desktop's log in VANTREL_DESKTOP_LOG. The command's exit status is this script's exit
# status; a command still running after VANTREL_DESKTOP_TIMEOUT seconds
# (default 500) is stopped.
set -euo pipefail

usage() {
    echo "usage: $0 [--wm openbox|mutter|kwin|xfwm4] <command> [arguments...]" >&2
    exit 2
}

wm=openbox
if [ "${1:-}" = "--wm" ]; then
    [ $# -ge 2 ] || usage
    wm=$2
    shift 2
fi
[ $# -gt 0 ] || usage

case "$wm" in
openbox) wm_command=(openbox --sm-disable) ;;
mutter) wm_command=(mutter --x11 --replace --sm-disable) ;;
kwin) wm_command=(kwin_x11 --replace) ;;
xfwm4) wm_command=(xfwm4 --replace --compositor=off) ;;
*) usage ;;
esac

for tool in Xvfb "${wm_command[0]}" dbus-launch xprop /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktop.sh: $tool is missing (tools/setup test installs it)" >&2
        exit 2
    fi
done

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-desktop.XXXXXX")
chmod 700 "$session_dir"
# Each background process runs in a process group of its own, so that
# stopping it also stops whatever it started.
groups=()
dbus_pid=""

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local index
    for ((index = ${#groups[@]} - 1; index >= 0; index--)); do
        kill -TERM -- "-${groups[index]}" 2>/dev/null || true
    done
    [ -n "$dbus_pid" ] && kill -TERM "$dbus_pid" 2>/dev/null || true
    for ((index = ${#groups[@]} - 1; index >= 0; index--)); do
        for _ in $(seq 50); do
            kill -0 -- "-${groups[index]}" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-${groups[index]}" 2>/dev/null || true
    done
    rm -rf "$session_dir"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

start_group() {
    setsid "$@" </dev/null >>"$session_dir/desktop.log" 2>&1 &
    groups+=("$!")
}

# Waits up to $2 seconds for the command after it to succeed.
wait_until() {
    local what=$1 seconds=$2
    shift 2
    for _ in $(seq $((seconds * 20))); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.05
    done
    echo "desktop.sh: timed out waiting for $what" >&2
    cat "$session_dir/desktop.log" >&2 || true
    return 1
}

# The private session: nothing of the caller's desktop or home is used.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY
export XDG_RUNTIME_DIR="$session_dir/runtime"
export XDG_CONFIG_HOME="$session_dir/config"
export XDG_CACHE_HOME="$session_dir/cache"
export XDG_DATA_HOME="$session_dir/data"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

# Xvfb picks a free display itself and writes its number once it accepts
# connections.
mkfifo "$session_dir/displayfd"
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$session_dir/displayfd" </dev/null >>"$session_dir/desktop.log" 2>&1 &
groups+=("$!")
display_number=""
if ! read -r -t 20 display_number <"$session_dir/displayfd" || [ -z "$display_number" ]; then
    echo "desktop.sh: Xvfb did not start" >&2
    cat "$session_dir/desktop.log" >&2 || true
    exit 2
fi
export DISPLAY=":$display_number"

eval "$(dbus-launch --sh-syntax)"
export DBUS_SESSION_BUS_ADDRESS
# The bus daemon leads a process group of its own, which the services it
# starts on demand (configuration daemons of the desktops) join; stopping
# the group stops them too, before the session directory goes.
dbus_group=$(ps -o pgid= -p "$DBUS_SESSION_BUS_PID" | tr -d ' ')
if [ "$dbus_group" = "$DBUS_SESSION_BUS_PID" ]; then
    groups+=("$dbus_group")
else
    dbus_pid=$DBUS_SESSION_BUS_PID
fi

# The window manager is ready once it has claimed the screen; a first start
# on a fresh machine, with caches still to fill, takes seconds.
start_group "${wm_command[@]}"
wait_until "the window manager" 60 \
    sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
export VANTREL_WM=$wm
# What the desktop's programs say, for a case that looks for a manager's word.
export VANTREL_DESKTOP_LOG=$session_dir/desktop.log

start_group /usr/libexec/at-spi-bus-launcher --launch-immediately
wait_until "the accessibility bus" 10 xprop -root AT_SPI_BUS
wait_until "the accessibility bus" 10 sh -c '! xprop -root AT_SPI_BUS | grep -q "no such atom"'

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0

# A limit of our own, below the test runner's, so that a hung command still
# leaves through the clean-up above rather than being killed with it.
status=0
timeout --kill-after=10 "${VANTREL_DESKTOP_TIMEOUT:-500}" "$@" || status=$?
exit "$status"
