# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

# Sourced by desktop.sh: a Wayland session as GNOME and KDE start one,
# headless, with its own compositor (kwin_wayland, mutter or gnome-shell),
# with XWayland for X programs or without it. Uses desktop.sh's wm, display,
# socket, size, wm_command, x_manager, session_dir, start_group and
# waiting.sh's wait_for; exports what a program of the session sees
# (WAYLAND_DISPLAY, XDG_SESSION_TYPE, and DISPLAY and XAUTHORITY where there
# is X).

# Says in one line why the session could not start; where the part that
# failed is not known, what the compositor said follows. Ends desktop.sh
# with status 2.
session_failed() {
    echo "desktop.sh: the $wm session did not start: $1" >&2
    [ -n "$xwayland_fault" ] || tail -n 40 "$session_dir/desktop.log" >&2 || true
    exit 2
}

# The compositor's X server goes with it; every wait from here on ends once
# the compositor has.
start_compositor() {
    start_group "$@"
    wait_while_pid=${groups[-1]}
}

# KWin's packaged binary carries the cap_sys_resource file capability, for
# its real-time scheduling; where the bounding set lacks it (a container),
# exec fails with EPERM. A copy carries no capability and runs without it.
runnable_kwin() {
    local packaged
    packaged=$(command -v kwin_wayland)
    local status=0
    "$packaged" --help >/dev/null 2>&1 || status=$?
    if [ "$status" = 0 ]; then
        echo "$packaged"
        return
    fi
    echo "desktop.sh: $packaged cannot be run here (status $status; its file capability" \
        "is refused), so a copy without the capability runs instead" >>"$session_dir/desktop.log"
    cp "$packaged" "$session_dir/kwin_wayland"
    local copied=0
    "$session_dir/kwin_wayland" --help >/dev/null 2>&1 || copied=$?
    [ "$copied" = 0 ] || session_failed "kwin_wayland cannot be run (status $status, and $copied for a copy without its file capability)"
    echo "$session_dir/kwin_wayland"
}

# How long XWayland may take to answer once the compositor's Wayland
# display is up, where it takes a second or two. It is not tried again
# when it fails: what keeps it from starting (a root without /sys and /run
# mounted, as in many containers) keeps it from starting the next time too.
xwayland_limit=20
# Set once the session's failure is XWayland's.
xwayland_fault=""
# Where in the desktop's log the present try began.
try_log_start=0

# What the compositors say when their XWayland fails: mutter and
# gnome-shell, then KWin.
xwayland_failures='Failed to init(ialize)? X11 display|Failed to start X Wayland|X Wayland crashed'
xwayland_failures+='|Xwayland disappeared|Failed to lock X11 display|Failed to finish waiting for Xwayland'
xwayland_failures+='|Xwayland process (failed to start|crashed|has quit)|Xwayland has crashed'
xwayland_failures+='|error occurred while communicating with Xwayland|Failed to (create pipe to start|open socket for) Xwayland'

# XWayland's failure, from $1 or from the compositor's own line in the log
# of the present try.
blame_xwayland() {
    local said
    said=$(tail -c "+$((try_log_start + 1))" "$session_dir/desktop.log" |
        grep -m 1 -E "$xwayland_failures" | tr -d '\r' | cut -c 1-300) || true
    if [ -n "$said" ]; then
        failure="its XWayland did not start (the compositor said: $said)"
    elif [ -n "${1:-}" ]; then
        failure=$1
    else
        return 1
    fi
    xwayland_fault=1
}

# XWayland's failure, as $1 says, when the wait for it ran out while the
# compositor still runs.
blame_xwayland_for_waiting() {
    [ -z "$xwayland_fault" ] && kill -0 "$wait_while_pid" 2>/dev/null && blame_xwayland "$1"
    return 0
}

# Waits for the session's XWayland, its DISPLAY known, to answer.
wait_for_xwayland() {
    wait_for "XWayland on $DISPLAY to answer" "$xwayland_limit" \
        xprop -root _NET_SUPPORTING_WM_CHECK && return 0
    blame_xwayland_for_waiting "its XWayland did not answer on $DISPLAY within $xwayland_limit s"
    return 1
}

# A bus of the session's own stands in for the system bus, which
# gnome-shell will not start without; what it looks for there (logind,
# accounts, colord) is simply not found.
start_system_bus() {
    # The daemon writes its address once it listens.
    start_group sh -c 'exec dbus-daemon --session --nofork \
        --address="unix:path=$1-socket" --print-address=3 3>"$1.part"' sh "$session_dir/system-bus"
    wait_while_pid=${groups[-1]}
    wait_for "its system bus" 20 grep -q unix: "$session_dir/system-bus.part" || return 1
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$session_dir/system-bus.part")
    export DBUS_SYSTEM_BUS_ADDRESS
}

shell_eval() {
    gdbus call --timeout 10 --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1"
}

# gnome-shell ignores a command to start after it; it says in its log when
# it is up, and the X server it started is in its environment.
start_gnome_shell() {
    start_system_bus || return 1
    start_compositor "$@"
    # In the log of this try: a try before may have said it too.
    wait_for "gnome-shell to say it started" 60 \
        sh -c 'tail -c "+$1" "$2" | grep -q "GNOME Shell started"' \
        sh "$((try_log_start + 1))" "$session_dir/desktop.log" || return 1
    local answer
    if ! answer=$(shell_eval "[imports.gi.GLib.getenv('DISPLAY'), imports.gi.GLib.getenv('XAUTHORITY')].join(' ')"); then
        failure="gnome-shell's Eval (unsafe mode) did not answer"
        return 1
    fi
    # (true, '":1 /path"')
    answer=${answer#*\"}
    answer=${answer%\"*}
    read -r DISPLAY XAUTHORITY <<<"$answer"
    if [ -z "$DISPLAY" ]; then
        blame_xwayland "gnome-shell started no XWayland: $answer"
        return 1
    fi
    export DISPLAY XAUTHORITY
    wait_for_xwayland || return 1
    # It starts in the overview, which takes the keys until it is gone.
    shell_eval "Main.overview.hide()" >/dev/null || true
    wait_for "the overview to be hidden" 20 \
        sh -c "gdbus call --timeout 4 --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.gnome.Shell.Eval \
            'Main.overview.visible || Main.overview.animationInProgress' | grep -q false"
}

# KWin and mutter start a command of their own once their displays are up
# and hand it DISPLAY, XAUTHORITY and WAYLAND_DISPLAY: this one writes them
# down, which tells that the session is ready.
start_with_ready_command() {
    local ready=$session_dir/ready
    cat >"$ready" <<EOF
#!/bin/sh
{ echo "DISPLAY=\${DISPLAY:-}"; echo "XAUTHORITY=\${XAUTHORITY:-}"
  echo "WAYLAND_DISPLAY=\${WAYLAND_DISPLAY:-}"; } >"$ready.part" && mv "$ready.part" "$ready.env"
EOF
    # mutter ends when its command does; KWin starts it detached, and it
    # would outlive a KWin killed outright.
    [ "$x_manager" = mutter ] && echo "exec setpriv --pdeathsig TERM -- sleep infinity" >>"$ready"
    chmod +x "$ready"
    if [ "$x_manager" = kwin ]; then
        start_compositor "$@" "$ready"
    else
        start_compositor "$@" -- "$ready"
    fi
    wait_for "its Wayland display" 60 test -S "$XDG_RUNTIME_DIR/$socket" || return 1
    # KWin runs the command only once its XWayland is up.
    if ! wait_for "the compositor's displays" "$xwayland_limit" test -e "$ready.env"; then
        [ "$display" = wayland ] ||
            blame_xwayland_for_waiting "its XWayland did not start within $xwayland_limit s of its Wayland display"
        return 1
    fi
    local line
    while IFS= read -r line; do
        export "${line%%=*}=${line#*=}"
    done <"$ready.env"
    if [ "$WAYLAND_DISPLAY" != "$socket" ]; then
        failure="its Wayland display is ${WAYLAND_DISPLAY:-not set}"
        return 1
    fi
    if [ "$display" = wayland ]; then
        unset DISPLAY XAUTHORITY
    elif [ -z "$DISPLAY" ]; then
        blame_xwayland "it started no XWayland"
        return 1
    else
        [ -n "$XAUTHORITY" ] || unset XAUTHORITY
        wait_for_xwayland || return 1
    fi
}

# Stops what a failed try started (the groups from $1 on) and forgets it.
stop_try() {
    local first=$1
    stop_groups "$first"
    groups=("${groups[@]:0:first}")
    rm -f "$session_dir"/ready* "$session_dir"/system-bus*
    unset DISPLAY XAUTHORITY WAYLAND_DISPLAY DBUS_SYSTEM_BUS_ADDRESS
}

try_wayland_session() {
    try_log_start=$(stat -c %s "$session_dir/desktop.log" 2>/dev/null || echo 0)
    if [ "$wm" = gnome-shell ]; then
        # The GTK helpers gnome-shell starts (ibus's) stay off the
        # accessibility bus: one registering while it starts can leave the
        # registry answering nobody for good, and every case then hangs.
        NO_AT_BRIDGE=1 start_gnome_shell "$@" || return 1
    else
        start_with_ready_command "$@" || return 1
    fi
    if [ "$display" = xwayland ]; then
        wait_for "the X window manager" 60 \
            sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || return 1
    fi
}

start_wayland_session() {
    local compositor=("${wm_command[@]}")
    if [ "$x_manager" = kwin ]; then
        compositor[0]=$(runnable_kwin)
        # Opens KWin's fake input to the cases' own client, the one way to
        # give a Wayland-only program keys there, and its screenshots.
        if [ "$display" = wayland ]; then
            export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
        fi
    fi
    # A compositor that crashes or hangs on its way up (gnome-shell did so
    # twice in about a hundred starts under load) is given one more try.
    local first=${#groups[@]}
    [ "$display" = xwayland ] && wait_unless=blame_xwayland
    if ! try_wayland_session "${compositor[@]}"; then
        [ -z "$xwayland_fault" ] || session_failed "$failure"
        echo "desktop.sh: the $wm session did not start ($failure); trying again" \
            >>"$session_dir/desktop.log"
        stop_try "$first"
        try_wayland_session "${compositor[@]}" || session_failed "$failure"
    fi
    wait_while_pid="" wait_unless=""
    export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
    if [ "$display" = xwayland ]; then
        export VANTREL_WM=$x_manager
    else
        export VANTREL_WM=""
    fi
}
