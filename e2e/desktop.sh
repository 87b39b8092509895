#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# Runs a command on a private desktop, as a user's session would have it:
# an X server or a Wayland compositor, a D-Bus session bus, a window manager
# and the accessibility bus, with Qt's accessibility switched on. Everything
# started here is stopped again when the command ends, however it ends.
#
# Usage: e2e/desktop.sh [--wm SESSION] <command> [arguments...]
# SESSION is one of the common desktops':
# - on Xvfb, a window manager: openbox (the default), mutter (GNOME), kwin
#   (KDE Plasma) or xfwm4 (Xfce);
# - a Wayland session with XWayland, headless, as GNOME and KDE start by
#   default: kwin-wayland, mutter-wayland, or gnome-shell (mutter with the
#   shell's top bar); mutter-two-screens, mutter's with two screens side by
#   side;
# - Wayland alone, without X: kwin-native or mutter-native.
# The command sees the X window manager's name (openbox, mutter, kwin or
# xfwm4, none for Wayland alone) in VANTREL_WM, the session's in
# VANTREL_SESSION, and the desktop's log in VANTREL_DESKTOP_LOG. The command's
# exit status is this script's exit status; a command still running after
# VANTREL_DESKTOP_TIMEOUT seconds (default 500) is stopped. A session that
# cannot start says why and ends with status 2.
set -euo pipefail

usage() {
    echo "usage: $0 [--wm openbox|mutter|kwin|xfwm4|kwin-wayland|mutter-wayland|gnome-shell|mutter-two-screens|kwin-native|mutter-native] <command> [arguments...]" >&2
    exit 2
}

wm=openbox
if [ "${1:-}" = "--wm" ]; then
    [ $# -ge 2 ] || usage
    wm=$2
    shift 2
fi
[ $# -gt 0 ] || usage

# What kind of display the session has: Xvfb with a window manager, a
# Wayland compositor with XWayland, or a Wayland compositor alone.
socket=vantrel-e2e-$$
size=(1024 768)
case "$wm" in
openbox) display=x11 wm_command=(openbox --sm-disable) ;;
mutter) display=x11 wm_command=(mutter --x11 --replace --sm-disable) ;;
kwin) display=x11 wm_command=(kwin_x11 --replace) ;;
xfwm4) display=x11 wm_command=(xfwm4 --replace --compositor=off) ;;
kwin-wayland | kwin-native)
    display=xwayland x_manager=kwin
    wm_command=(kwin_wayland --virtual --width "${size[0]}" --height "${size[1]}" --socket "$socket"
        --no-lockscreen --no-global-shortcuts --no-kactivities)
    if [ "$wm" = kwin-native ]; then
        display=wayland
    else
        wm_command+=(--xwayland)
    fi
    ;;
mutter-wayland | mutter-native | mutter-two-screens)
    display=xwayland x_manager=mutter
    wm_command=(mutter --wayland --headless --virtual-monitor "${size[0]}x${size[1]}"
        --wayland-display "$socket" --sm-disable)
    [ "$wm" = mutter-two-screens ] && wm_command+=(--virtual-monitor "${size[0]}x${size[1]}")
    if [ "$wm" = mutter-native ]; then
        display=wayland
        wm_command+=(--no-x11)
    fi
    ;;
gnome-shell)
    display=xwayland x_manager=mutter
    wm_command=(gnome-shell --wayland --headless --virtual-monitor "${size[0]}x${size[1]}"
        --wayland-display "$socket" --sm-disable --unsafe-mode)
    ;;
*) usage ;;
esac

# Which package brings each tool, for the one line that says what is missing.
declare -A package_of=([Xvfb]=xvfb [openbox]=openbox [mutter]=mutter [kwin_x11]=kwin-x11
    [xfwm4]=xfwm4 [kwin_wayland]=kwin-wayland [gnome-shell]=gnome-shell [Xwayland]=xwayland
    [dbus-daemon]=dbus [xprop]=x11-utils [gdbus]=libglib2.0-bin
    [setpriv]=util-linux [/usr/libexec/at-spi-bus-launcher]=at-spi2-core)
tools=("${wm_command[0]}" dbus-daemon setpriv)
case "$display" in
x11) tools+=(Xvfb xprop /usr/libexec/at-spi-bus-launcher) ;;
xwayland) tools+=(Xwayland xprop gdbus /usr/libexec/at-spi-bus-launcher) ;;
wayland) tools+=(gdbus /usr/libexec/at-spi-bus-launcher) ;;
esac
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "desktop.sh: $tool is missing (package ${package_of[$tool]:-?}; tools/setup test installs it)" >&2
        exit 2
    fi
done

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-desktop.XXXXXX")
chmod 700 "$session_dir"
# Each background process runs in a process group of its own, so that
# stopping it also stops whatever it started; and each is sent TERM should
# this script be killed outright (a test runner's time limit), so that it
# does not outlive the case.
groups=()
command_pid=""

# Stops the groups from $1 on, the last started first: TERM to all, then
# five seconds for each before KILL.
stop_groups() {
    local first=$1 index
    for ((index = ${#groups[@]} - 1; index >= first; index--)); do
        kill -TERM -- "-${groups[index]}" 2>/dev/null || true
    done
    for ((index = ${#groups[@]} - 1; index >= first; index--)); do
        for _ in $(seq 50); do
            kill -0 -- "-${groups[index]}" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-${groups[index]}" 2>/dev/null || true
    done
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    # timeout leads a process group of its own, with the command in it.
    [ -n "$command_pid" ] && kill -TERM -- "-$command_pid" 2>/dev/null || true
    stop_groups 0
    rm -rf "$session_dir"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Disowned, so that bash does not report on standard error the ones that
# end by a signal (a compositor that crashes as it is stopped): whatever
# they say goes into the desktop's log.
start_group() {
    setsid setpriv --pdeathsig TERM -- "$@" </dev/null >>"$session_dir/desktop.log" 2>&1 &
    groups+=("$!")
    disown "$!"
}

# shellcheck source=e2e/waiting.sh
. "$(dirname "$0")/waiting.sh"

# Waits as wait_for does; a wait given up on ends the script with the log.
wait_until() {
    wait_for "$@" && return 0
    echo "desktop.sh: $failure" >&2
    cat "$session_dir/desktop.log" >&2 || true
    return 1
}

# The private session: nothing of the caller's desktop or home is used.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY
unset DBUS_SYSTEM_BUS_ADDRESS XDG_SESSION_TYPE QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$session_dir/runtime"
export XDG_CONFIG_HOME="$session_dir/config"
export XDG_CACHE_HOME="$session_dir/cache"
export XDG_DATA_HOME="$session_dir/data"
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
export VANTREL_DESKTOP_LOG=$session_dir/desktop.log
export VANTREL_SESSION=$wm
[ "$display" = x11 ] && VANTREL_SESSION=x11

# The bus daemon leads a process group of its own, which the services it
# starts on demand (configuration daemons of the desktops) join; stopping
# the group stops them too, before the session directory goes. It writes
# its address once it listens.
start_session_bus() {
    start_group sh -c 'exec dbus-daemon --session --nofork --print-address=3 3>"$1"' \
        sh "$session_dir/session-bus"
    wait_until "the session bus" 20 grep -q . "$session_dir/session-bus"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session_dir/session-bus")
    export DBUS_SESSION_BUS_ADDRESS
}

start_x_session() {
    # Xvfb picks a free display itself and writes its number once it accepts
    # connections.
    mkfifo "$session_dir/displayfd"
    setsid setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 "${size[0]}x${size[1]}x24" \
        -nolisten tcp -noreset 3>"$session_dir/displayfd" </dev/null >>"$session_dir/desktop.log" 2>&1 &
    groups+=("$!")
    disown "$!"
    local display_number=""
    if ! read -r -t 20 display_number <"$session_dir/displayfd" || [ -z "$display_number" ]; then
        echo "desktop.sh: Xvfb did not start" >&2
        cat "$session_dir/desktop.log" >&2 || true
        exit 2
    fi
    export DISPLAY=":$display_number"
    start_session_bus

    # The window manager is ready once it has claimed the screen; a first
    # start on a fresh machine, with caches still to fill, takes seconds.
    start_group "${wm_command[@]}"
    wait_until "the window manager" 60 \
        sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    export VANTREL_WM=$wm
    # On Xvfb alone the program is told its platform, as the suite's own
    # choice; a Wayland session leaves it to the program, as a user's does.
    export QT_QPA_PLATFORM=xcb
}

if [ "$display" = x11 ]; then
    start_x_session
else
    # shellcheck source=e2e/wayland-session.sh
    . "$(dirname "$0")/wayland-session.sh"
    start_session_bus
    start_wayland_session
fi

start_group /usr/libexec/at-spi-bus-launcher --launch-immediately
if [ "$display" = x11 ]; then
    wait_until "the accessibility bus" 10 xprop -root AT_SPI_BUS
    wait_until "the accessibility bus" 10 sh -c '! xprop -root AT_SPI_BUS | grep -q "no such atom"'
else
    # In a Wayland session the bus is found through the session bus alone;
    # asked of the bus daemon, so that asking starts no second launcher.
    wait_until "the accessibility bus" 10 sh -c 'gdbus call --session \
        --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus | grep -q true'
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0

# A limit of our own, below the test runner's, so that a hung command still
# leaves through the clean-up above rather than being killed with it.
# Waited for in the background, so that a signal to this script is handled
# at once and stops the command too, rather than once the command is done.
setpriv --pdeathsig TERM -- timeout --kill-after=10 "${VANTREL_DESKTOP_TIMEOUT:-500}" "$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
